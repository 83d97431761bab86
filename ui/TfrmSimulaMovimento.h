#pragma once

#include "exchange/TSimulacao.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;
class TContexto;
class TModeloTabela;

// "Simulação de Cálculo DRAV": the totals of a simulation per company and,
// on the second tab, per worker of the selected company; "&Detalhes" opens
// the four lines of the selected worker, walking the workers in the order
// the grid shows.
class TfrmSimulaMovimento : public QDialog {
    Q_OBJECT
public:
    TfrmSimulaMovimento(TContexto& contexto, TSimulacao simulacao, QWidget* pai = nullptr);

    QTabWidget* Abas() const { return FAbas; }
    QTableView* GradeEmpresas() const { return FGradeEmpresas; }
    QTableView* GradeTrabalhadores() const { return FGradeTrabalhadores; }
    QLineEdit* Inscricao() const { return FInscricao; }
    QLineEdit* RazaoSocial() const { return FRazao; }
    QPushButton* BotaoDetalhes() const { return FDetalhes; }

    // The workers of the company shown, in the grid's order, and the selected one.
    QList<TChaveVinculo> TrabalhadoresNaOrdem() const;
    int TrabalhadorSelecionado() const;
    void Detalhes();

private:
    TContexto& FContexto;
    TSimulacao FSimulacao;
    const TEmpresaSimulada* FEmpresa = nullptr; // the company of the worker tab
    TModeloTabela* FModeloEmpresas;
    TModeloTabela* FModeloTrabalhadores;
    QSortFilterProxyModel* FOrdemEmpresas;
    QSortFilterProxyModel* FOrdemTrabalhadores;
    QTabWidget* FAbas;
    QTableView* FGradeEmpresas;
    QTableView* FGradeTrabalhadores;
    QLineEdit* FInscricao;
    QLineEdit* FRazao;
    QPushButton* FDetalhes;

    void Montar();
    void MostrarEmpresas();
    void MostrarTrabalhadores(const TEmpresaSimulada& empresa);
    void AbaMudou(int aba);
};
