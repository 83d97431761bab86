/*
 * Shows a list of accounts in a read-only grid, one row per TValoresConta in the order received,
 * and turns the rows the clerk selects into a total through SaldoBase::Escolher. The constructor
 * builds each row with Linha, fills the model and lays out the grid, the notes and the buttons.
 * Selecionar reads the grid's selected row numbers, which index FContas directly because the grid
 * never re-sorts, and then either shows a message or accepts the dialog.
 */
#include "ui/TfrmSaldoRecisorio.h"

#include "model/SaldoBaseRescisorio.h"
#include "model/TModeloTabela.h"
#include "ui/GradesConsulta.h"
#include "util/TUtilitarios.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The account's state and number read centred, the amount to the right.
class TModeloContas : public TModeloTabela {
public:
    using TModeloTabela::TModeloTabela;
    // Columns 0 and 1 (state and account number) are centred. Every other role and column falls
    // through to the base model.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (papel == Qt::TextAlignmentRole && indice.column() < 2)
            return int(Qt::AlignCenter);
        return TModeloTabela::data(indice, papel);
    }
};

// Builds one row per account. The state shows as SIM or NÃO with the boolean as its value. The
// number is zero-padded to 11 digits with the integer as its value, so 12345 shows as 00000012345.
// The balance cell comes last.
QList<TCelula> Linha(const TValoresConta& c)
{
    const bool batida = SaldoBase::Batida(c);
    return {{batida ? QStringLiteral("SIM") : QStringLiteral("NÃO"), batida},
            {QString::number(c.NumeroContaVorna).rightJustified(11, u'0'), QVariant(qlonglong(c.NumeroContaVorna))},
            CelulaValor(c.Saldo)};
}

// Labels wrap, so the long notes follow the dialog's width.
QLabel* Texto(const QString& texto, QWidget* pai)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setWordWrap(true);
    return rotulo;
}

} // namespace

TfrmSaldoRecisorio::TfrmSaldoRecisorio(QList<TValoresConta> contas, QWidget* pai)
    : QDialog(pai), FContas(std::move(contas))
{
    setObjectName(QStringLiteral("frmSaldoRecisorio"));
    setWindowTitle(QStringLiteral("Saldo Base para Fins Rescisórios"));
    FModelo = new TModeloContas(
        {QStringLiteral("Batida"), QStringLiteral("Código do Trabalhador na Vorna"), QStringLiteral("Valor")}, this);
    QList<QList<TCelula>> linhas;
    for (const TValoresConta& c : FContas)
        linhas << Linha(c);
    FModelo->Definir(linhas);
    grdContas = GradeConsulta(FModelo, this, true);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    grdContas->setSortingEnabled(false); // rows stay in the accounts' order
    grdContas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmSaldoRecisorio::Selecionar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Texto(QStringLiteral("Para selecionar mais de um item pressione CTRL\ne clique sobre os ítens."), this));
    layout->addWidget(grdContas, 1);
    layout->addWidget(
        Texto(QStringLiteral("As contas batidas já compõem o Saldo Base para Fins Rescisório e não permitem seleção."),
              this));
    layout->addWidget(Texto(QStringLiteral("As contas não batidas permitem seleção e poderão ser acrescentadas ao "
                                           "Saldo Base para Fins Rescisórios."),
                            this));
    layout->addLayout(LinhaBotoes({btnSelecionar, btnFechar}));
    resize(480, 340);
}

void TfrmSaldoRecisorio::Selecionar()
{
    QList<int> escolhidas;
    // Selected row numbers index FContas directly. This holds only because the model was filled in
    // FContas order and sorting is off.
    for (const QModelIndex& linha : grdContas->selectionModel()->selectedRows())
        escolhidas << linha.row();
    const SaldoBase::TEscolhaSaldo escolha = SaldoBase::Escolher(FContas, escolhidas);
    FTotal = escolha.Total;
    // A non-empty code from Escolher is shown prefixed with 40, and the dialog stays open. A zero
    // total also leaves it open, so only a non-zero choice without a code accepts.
    if (!escolha.Codigo.isEmpty()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("40") + escolha.Codigo, TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
        return;
    }
    if (!FTotal.EhZero())
        accept();
}
