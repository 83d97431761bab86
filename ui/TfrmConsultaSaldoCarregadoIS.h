#pragma once

#include "model/ConsultaSaldos.h"
#include "reports/OrdensRelatorio.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;
class TContexto;
class TModeloTabela;

// "Consulta Saldo Rescisório": the loaded balances per company and per
// worker account; deletes them and prints their reports. In selection mode
// ("Seleção de Conta Saldo") it only lists the given companies and hands back
// the one chosen.
class TfrmConsultaSaldoCarregadoIS : public QDialog {
    Q_OBJECT
public:
    TfrmConsultaSaldoCarregadoIS(TContexto& contexto, QWidget* pai = nullptr);
    // The selection window over the given companies.
    TfrmConsultaSaldoCarregadoIS(TContexto& contexto, const QList<TEmpresaSaldo>& empresas, QWidget* pai);

    // Loads every company with balances; false when there is none.
    bool Preencher();
    // The company chosen in selection mode.
    std::optional<TEmpresaSaldo> Selecionada() const { return FSelecionada; }
    // Whether balances were deleted (the navigation tree is then rebuilt).
    bool Excluiu() const { return FExcluiu; }

    QTabWidget* Abas() const { return FAbas; }
    QTableView* GradeEmpresas() const { return FGradeEmpresas; }
    QTableView* GradeContas() const { return FGradeContas; }
    QPushButton* BotaoExcluir() const { return FExcluir; }
    QPushButton* BotaoImprimir() const { return FImprimir; }
    QPushButton* BotaoLocalizar() const { return FLocalizar; }

    void Excluir();
    void Localizar();
    void Imprimir();

    // Every company with balances, modally, or "SR0178" when there is none;
    // a delete rebuilds the navigation tree.
    static void Abrir(TContexto& contexto, QWidget* pai);

private:
    TContexto& FContexto;
    bool FSelecao;
    bool FExcluiu = false;
    QList<TEmpresaSaldo> FEmpresas;
    QList<TValoresConta> FContas;
    std::optional<TEmpresaSaldo> FCarregada; // the company whose accounts are shown
    std::optional<TEmpresaSaldo> FSelecionada;
    TModeloTabela* FModeloEmpresas;
    TModeloTabela* FModeloContas;
    QSortFilterProxyModel* FOrdemEmpresas;
    QSortFilterProxyModel* FOrdemContas;
    QTabWidget* FAbas;
    QTableView* FGradeEmpresas;
    QTableView* FGradeContas;
    QLineEdit* FInscricao;
    QLineEdit* FRazao;
    QPushButton* FImprimir;
    QPushButton* FExcluir;
    QPushButton* FLocalizar;

    void Montar();
    void MostrarEmpresas(const QList<TEmpresaSaldo>& empresas);
    void MostrarContas(const TEmpresaSaldo& empresa);
    void AbaMudou(int aba);
    void ExcluirEmpresa(int linha);
    void ExcluirConta(int linha);
    void LocalizarNasEmpresas();
    void LocalizarPIS(qint64 pis);
    void AbrirContasCom(const TEmpresaSaldo& empresa, qint64 pis);
    void AtualizarBotoes();
    TOrdemSaldos OrdemImpressao() const;
};
