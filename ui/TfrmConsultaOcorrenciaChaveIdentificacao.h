#pragma once

#include "model/OcorrenciasChave.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;
class TContexto;
class TModeloTabela;
struct TSelecaoOcorrencia;

// "Consulta Ocorrência Chave Identificação": the loaded identification key
// occurrence files (one per responsible party's answer), their companies and
// workers; deletes files or companies and prints the occurrence report.
class TfrmConsultaOcorrenciaChaveIdentificacao : public QDialog {
    Q_OBJECT
public:
    enum TAba { AbaResponsavel, AbaEmpresa, AbaTrabalhador };

    explicit TfrmConsultaOcorrenciaChaveIdentificacao(TContexto& contexto, QWidget* pai = nullptr);

    // Loads every stored file; false when there is none.
    bool Preencher();

    QTabWidget* Abas() const { return FAbas; }
    QTableView* GradeResponsaveis() const { return FGradeResponsaveis; }
    QTableView* GradeEmpresas() const { return FGradeEmpresas; }
    QTableView* GradeTrabalhadores() const { return FGradeTrabalhadores; }
    QCheckBox* TodasEmpresas() const { return FTodasEmpresas; }
    QPushButton* BotaoExcluir() const { return FExcluir; }
    QPushButton* BotaoImprimir() const { return FImprimir; }
    QPushButton* BotaoLocalizar() const { return FLocalizar; }

    void Excluir();
    void Localizar();
    void Imprimir();
    // What "&Imprimir" prints on the current tab.
    TSelecaoOcorrencia Selecao() const;

private:
    TContexto& FContexto;
    QList<TResponsavelHmlgo> FResponsaveis;
    QList<TEmpresaHmlgo> FEmpresas;
    QList<TEmpregadoHmlgo> FTrabalhadores;
    QString FArquivoCarregado;  // the file whose companies are shown
    int FEmpresaCarregada = -1; // the company line whose workers are shown
    int FAbaAnterior = AbaResponsavel;
    TModeloTabela* FModeloResponsaveis;
    TModeloTabela* FModeloEmpresas;
    TModeloTabela* FModeloTrabalhadores;
    QSortFilterProxyModel* FOrdemResponsaveis;
    QSortFilterProxyModel* FOrdemEmpresas;
    QSortFilterProxyModel* FOrdemTrabalhadores;
    QTabWidget* FAbas;
    QTableView* FGradeResponsaveis;
    QTableView* FGradeEmpresas;
    QTableView* FGradeTrabalhadores;
    QCheckBox* FTodosResponsaveis;
    QCheckBox* FTodasEmpresas;
    QCheckBox* FTodosTrabalhadores;
    QLineEdit* FResponsavelEmpresa[2];
    QLineEdit* FResponsavelTrabalhador[2];
    QLineEdit* FEmpresaTrabalhador[2];
    QPushButton* FLocalizar;
    QPushButton* FExcluir;
    QPushButton* FImprimir;

    void Montar();
    QWidget* MontarAbaEmpresa();
    QWidget* MontarAbaTrabalhador();
    void MostrarResponsaveis();
    void MostrarEmpresas(const TResponsavelHmlgo& r);
    void MostrarTrabalhadores(const TEmpresaHmlgo& e);
    void AbaMudou(int aba);
    bool AbrirEmpresas();
    bool AbrirTrabalhadores();
    void Voltar(int aba);
    void AtualizarBotoes();
    void ExcluirResponsaveis(const QList<int>& linhas);
    void ExcluirEmpresas(const QList<int>& linhas);
    void LocalizarEmpresa();
    void LocalizarTrabalhador();
    bool LocalizarPIS(qint64 pis);
    // The one responsible row selected; -1 when none or several.
    int ResponsavelUnico() const;
};
