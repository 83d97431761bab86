#pragma once

#include "guides/ConsultaGuias.h"
#include "reports/OrdensRelatorio.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;
class TContexto;
class TModeloTabela;

// "Consulta de Guias": the company guides of a filter and their workers;
// deletes and prints them. In selection mode ("Seleção de Consulta de Guias")
// it lists the given guides and hands back the typeable line chosen.
class TfrmConsultaGuiasTotal : public QDialog {
    Q_OBJECT
public:
    TfrmConsultaGuiasTotal(TContexto& contexto, TFiltroGuias filtro, QWidget* pai = nullptr);
    TfrmConsultaGuiasTotal(TContexto& contexto, TFiltroGuias filtro, const QList<TGuiaListada>& guias, QWidget* pai);

    // Loads the filter's guides; false when there is none.
    bool Preencher();
    QString Selecionada() const { return FSelecionada; }
    bool Excluiu() const { return FExcluiu; }

    QTabWidget* Abas() const { return FAbas; }
    QTableView* GradeGuias() const { return FGradeGuias; }
    QTableView* GradeTrabalhadores() const { return FGradeTrabalhadores; }

    void Excluir();
    void Localizar();
    void Imprimir();

private:
    TContexto& FContexto;
    TFiltroGuias FFiltro;
    bool FSelecao;
    bool FExcluiu = false;
    QString FSelecionada;
    QString FCarregada; // the guide whose workers are shown
    QList<TGuiaListada> FGuias;
    QList<TTrabalhadorGuia> FTrabalhadores;
    TModeloTabela* FModeloGuias;
    TModeloTabela* FModeloTrabalhadores;
    QSortFilterProxyModel* FOrdemGuias;
    QSortFilterProxyModel* FOrdemTrabalhadores;
    QTabWidget* FAbas;
    QTableView* FGradeGuias;
    QTableView* FGradeTrabalhadores;
    QCheckBox* FTodasGuias;
    QCheckBox* FTodosTrabalhadores;
    QLineEdit* FInscricao;
    QLineEdit* FRazao;
    QPushButton* FImprimir;
    QPushButton* FExcluir;
    QPushButton* FLocalizar;

    void Montar();
    void MostrarGuias(const QList<TGuiaListada>& guias);
    void AbaMudou(int aba);
    QList<int> LinhasSelecionadas(QTableView* grade, QSortFilterProxyModel* ordem) const;
    void Selecionar(QTableView* grade, QSortFilterProxyModel* ordem, int linha);
    void LocalizarPIS(qint64 pis);
    void AtualizarBotoes();
    TOrdemGuias OrdemGuias() const;
    TOrdemTrabalhadoresGuia OrdemTrabalhadores() const;
};

// "Filtro de Pesquisa de Guia": chooses the filter and opens the consultation.
// True when guides were deleted.
bool AbrirConsultaGuias(TContexto& contexto, QWidget* pai);
