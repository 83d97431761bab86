#pragma once

#include "exchange/ConsultaEnviados.h"
#include "reports/OrdensRelatorio.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;
class TContexto;
class TModeloTabela;

// "Consulta de Arquivos Enviados à VORNA": the sent-files register with the
// companies and workers of each file; prints, deletes protocols and sends a
// rescission file again ("Nova Transmissão").
class TfrmConsultaArquivosEnviados : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultaArquivosEnviados(TContexto& contexto, QWidget* pai = nullptr);

    // Loads the register; false when no file was sent.
    bool Preencher();

    QTabWidget* Abas() const { return FAbas; }
    QTabWidget* AbasDetalhe() const { return FAbasDetalhe; }
    QTableView* GradeArquivos() const { return FGradeArquivos; }
    QTableView* GradeEmpresas() const { return FGradeEmpresas; }
    QTableView* GradeTrabalhadores() const { return FGradeTrabalhadores; }
    QPushButton* BotaoNovaTransmissao() const { return FNovaTransmissao; }
    QPushButton* BotaoExcluir() const { return FExcluir; }
    QPushButton* BotaoImprimir() const { return FImprimir; }
    QPushButton* BotaoLocalizar() const { return FLocalizar; }
    // The caption of the protocol field: "Protocolo:" or, on the worker tab, "Empresa:".
    QString RotuloProtocolo() const;
    QString TextoProtocolo() const;

    void Excluir();
    void Localizar();
    void Imprimir();
    void Retransmitir();

private:
    TContexto& FContexto;
    QList<TArquivoEnviado> FArquivos;
    QList<TEmpresaEnviadaListada> FEmpresas;
    QList<TTrabalhadorEnviadoListado> FTrabalhadores;
    QString FCarregado;         // "protocol|send time" whose companies are shown
    int FEmpresaCarregada = -1; // the company whose workers are shown
    TModeloTabela* FModeloArquivos;
    TModeloTabela* FModeloEmpresas;
    TModeloTabela* FModeloTrabalhadores;
    QSortFilterProxyModel* FOrdemArquivos;
    QSortFilterProxyModel* FOrdemEmpresas;
    QSortFilterProxyModel* FOrdemTrabalhadores;
    QTabWidget* FAbas;
    QTabWidget* FAbasDetalhe;
    QTableView* FGradeArquivos;
    QTableView* FGradeEmpresas;
    QTableView* FGradeTrabalhadores;
    QLineEdit* FArquivo;
    QLineEdit* FCertificado;
    QLineEdit* FDataEnvio;
    QLabel* FRotuloProtocolo;
    QLineEdit* FProtocolo;
    QLabel* FRotuloData;
    QLineEdit* FData;
    QLabel* FRotuloCodigo;
    QLineEdit* FCodigo;
    QPushButton* FLocalizar;
    QPushButton* FNovaTransmissao;
    QPushButton* FExcluir;
    QPushButton* FImprimir;

    void Montar();
    QWidget* MontarDetalhes();
    void MostrarArquivos();
    const TArquivoEnviado* Atual() const;
    void AbaMudou(int aba);
    void AbaDetalheMudou(int aba);
    bool CarregarEmpresas(const TArquivoEnviado& arquivo);
    void EmpresaMudou();
    void AtualizarBotoes();
    bool SelecionarArquivo(const TArquivoEnviado& arquivo);
    void LocalizarEmOutros(TChaveEnviados chave, const QString& valor);
    TOrdemEnvios OrdemImpressao() const;
};

// Opens the window from the main menu; tells "AE0310" when no file was sent.
void AbrirConsultaEnviados(TContexto& contexto, QWidget* pai);
