#pragma once

#include "model/TContaSaldoTrabalhador.h"
#include "util/Decimal.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableView;
class TModeloTabela;

// "Saldo Base para Fins Rescisórios": the bond's accounts, those already
// counted in the balance ("SIM") and those the clerk may add. "&Selecionar"
// hands back the counted ones plus the chosen others; "&Fechar" hands back 0.
class TfrmSaldoRecisorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSaldoRecisorio(QList<TValoresConta> contas, QWidget* pai = nullptr);

    // The total chosen; 0 until "&Selecionar" accepts a choice.
    const Decimal& Total() const { return FTotal; }
    void Selecionar();

    QTableView* grdContas;
    QPushButton* btnSelecionar;
    QPushButton* btnFechar;

private:
    QList<TValoresConta> FContas;
    TModeloTabela* FModelo;
    Decimal FTotal;
};
