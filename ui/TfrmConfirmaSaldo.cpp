/*
 * Lets the user pick which waiting rescission balances are stored. The model keeps one row per
 * bond key, taken from the first pending account with that key, plus a parallel list of check
 * flags that every edit and sort keeps aligned with the rows. The "&Selecionar Todas" box drives
 * MarcarTodas, and the model's MarcacaoMudou signal sets the box back. Salvar passes the checked
 * accounts to ConfirmarSaldos and keeps its outcome in FDesfecho. ConcluirCargaSaldo opens the
 * dialog after a load that left pending accounts. It turns the outcome into the task's result,
 * rebuilds the tree when anything changed and reports through ConcluirTarefa.
 */
#include "ui/TfrmConfirmaSaldo.h"

#include "ui/TfrmConsultaSaldoCarregadoIS.h"

#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "ui/ConcluirTarefa.h"
#include "ui/ImagensArvore.h"
#include "ui/RecarregarArvore.h"
#include "ui/TfrmConsultaSaldoCarregadoIS.h"
#include "util/TUtilitarios.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

// Colunas is the column count. The order here fixes the column positions used by data, the headers
// and sort.
enum Coluna { ColMarca, ColEstado, ColInscricao, ColPIS, ColNome, ColAdmissao, ColCategoria, Colunas };

// Type 1 is padded to 14 digits and masked as a CNPJ; any other type is padded to 12 digits with
// no mask. For example, type 2 with 123 gives "000000000123".
QString Inscricao(const TChaveVinculo& k)
{
    const QString digitos = QString::number(k.Inscricao).rightJustified(k.TipoInscricao == 1 ? 14 : 12, u'0');
    return k.TipoInscricao == 1 ? TUtilitarios::AplicarMascara(digitos, QStringLiteral("CNPJ")) : digitos;
}

// ColMarca and ColEstado have no text: one shows the check box and the other an icon.
QString Texto(const TContaCarregada& c, int coluna)
{
    switch (coluna) {
    case ColInscricao:
        return Inscricao(c.Chave());
    case ColPIS:
        return TUtilitarios::FormatarPIS(QString::number(c.Chave().PIS).rightJustified(11, u'0'));
    case ColNome:
        return c.NomeCadastrado.toUpper();
    case ColAdmissao:
        return FormatDateTime(QStringLiteral("dd/mm/yyyy"), c.Chave().DataAdmissao);
    case ColCategoria:
        return QString::number(c.Chave().Categoria).rightJustified(2, u'0');
    default:
        return {};
    }
}

// The space bar toggles the current row, as a click on its box does.
class TGradeMarcavel : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_Space && currentIndex().isValid()) {
            // The cast relies on the grid's model being a TModeloConfirmaSaldo, which is the model
            // the dialog gives it.
            static_cast<TModeloConfirmaSaldo*>(model())->Alternar(currentIndex().row());
            return;
        }
        QTableView::keyPressEvent(evento);
    }
};

} // namespace

TModeloConfirmaSaldo::TModeloConfirmaSaldo(const QList<TContaCarregada>& pendentes, QObject* pai)
    : QAbstractTableModel(pai)
{
    // One row per bond: its first waiting account.
    for (const TContaCarregada& c : pendentes)
        if (std::none_of(FLinhas.begin(), FLinhas.end(), [&c](const auto& l) { return l.Chave() == c.Chave(); }))
            FLinhas << c;
    // Every row starts unchecked; FMarcadas[i] always belongs to FLinhas[i].
    FMarcadas = QList<bool>(FLinhas.size(), false);
}

QList<TContaCarregada> TModeloConfirmaSaldo::Marcadas() const
{
    QList<TContaCarregada> marcadas;
    for (int i = 0; i < FLinhas.size(); ++i)
        if (FMarcadas[i])
            marcadas << FLinhas[i];
    return marcadas;
}

int TModeloConfirmaSaldo::QuantidadeMarcadas() const { return static_cast<int>(FMarcadas.count(true)); }

// Sends one dataChanged for the whole check column. It is skipped on an empty table, where the
// last row index would be -1. MarcacaoMudou is sent in every case.
void TModeloConfirmaSaldo::MarcarTodas(bool marcar)
{
    FMarcadas.fill(marcar);
    if (!FLinhas.isEmpty())
        emit dataChanged(index(0, ColMarca), index(rowCount() - 1, ColMarca), {Qt::CheckStateRole});
    emit MarcacaoMudou();
}

void TModeloConfirmaSaldo::Alternar(int linha)
{
    // Goes through setData so the same signals follow as for a click on the box. An out-of-range
    // row reads as unchecked, and setData then refuses the invalid index.
    setData(index(linha, ColMarca), FMarcadas.value(linha) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

int TModeloConfirmaSaldo::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(FLinhas.size());
}

int TModeloConfirmaSaldo::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : Colunas; }

QVariant TModeloConfirmaSaldo::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= FLinhas.size())
        return {};
    const TContaCarregada& c = FLinhas[indice.row()];
    if (papel == Qt::CheckStateRole && indice.column() == ColMarca)
        return FMarcadas[indice.row()] ? Qt::Checked : Qt::Unchecked;
    // Estado values 1 to 3 pick the three images that follow ImgTrabalhador0 in the tree; any
    // other value shows no icon.
    if (papel == Qt::DecorationRole && indice.column() == ColEstado && c.Estado >= 1 && c.Estado <= 3)
        return ImagemArvore(TArvore::ImgTrabalhador0 + c.Estado);
    if (papel == Qt::DisplayRole)
        return Texto(c, indice.column());
    return {};
}

bool TModeloConfirmaSaldo::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    // Only the check state of the check column can be edited; any other edit is refused.
    if (!indice.isValid() || indice.column() != ColMarca || papel != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, such as partially checked, clears the mark.
    FMarcadas[indice.row()] = valor.toInt() == Qt::Checked;
    emit dataChanged(indice, indice, {Qt::CheckStateRole});
    emit MarcacaoMudou();
    return true;
}

QVariant TModeloConfirmaSaldo::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // The check and status columns have blank titles.
    static const char* const titulos[] = {"", "", "Inscrição", "PIS/PASEP", "Nome", "Admissão", "Categoria"};
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= Colunas)
        return {};
    return QString::fromUtf8(titulos[secao]);
}

Qt::ItemFlags TModeloConfirmaSaldo::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    return indice.column() == ColMarca ? f | Qt::ItemIsUserCheckable : f;
}

// A click on the check column leaves the order as it is. Other columns sort a list of row
// positions, and the rows and their flags are then rebuilt in that order, so the marks stay with
// their rows.
void TModeloConfirmaSaldo::sort(int coluna, Qt::SortOrder ordem)
{
    if (coluna == ColMarca)
        return;
    QList<int> ordemLinhas(FLinhas.size());
    std::iota(ordemLinhas.begin(), ordemLinhas.end(), 0);
    const auto chave = [this, coluna](int i) {
        const TContaCarregada& c = FLinhas[i];
        switch (coluna) {
        case ColEstado:
            return QString::number(c.Estado);
        case ColInscricao:
            // The type comes first and the number is padded to 14 digits, so text order follows
            // number order. For example, type 1 with 5 gives "100000000000005".
            return QString::number(c.Chave().TipoInscricao)
                + QString::number(c.Chave().Inscricao).rightJustified(14, u'0');
        case ColAdmissao:
            // Year, month and day order sorts the dates in time order as text.
            return FormatDateTime(QStringLiteral("yyyymmdd"), c.Chave().DataAdmissao);
        default:
            // Name, PIS and category compare by TArvore::ChaveOrdenacao of the shown text.
            return TArvore::ChaveOrdenacao(Texto(c, coluna));
        }
    };
    std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), [&](int a, int b) {
        // Descending order swaps the arguments instead of reversing the list, so std::stable_sort
        // keeps tied rows in their earlier order in both directions.
        return ordem == Qt::AscendingOrder ? chave(a) < chave(b) : chave(b) < chave(a);
    });
    // A reset, because any row may move; the views drop their current index and selection.
    beginResetModel();
    QList<TContaCarregada> linhas;
    QList<bool> marcadas;
    for (int i : ordemLinhas) {
        linhas << FLinhas[i];
        marcadas << FMarcadas[i];
    }
    FLinhas = linhas;
    FMarcadas = marcadas;
    endResetModel();
}

TfrmConfirmaSaldo::TfrmConfirmaSaldo(TContexto& contexto, const QList<TContaCarregada>& pendentes,
                                     const QString& retornoPendente, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FRetornoPendente(retornoPendente),
      FModelo(new TModeloConfirmaSaldo(pendentes, this)), FGrade(new TGradeMarcavel(this)),
      FTodas(new QCheckBox(QStringLiteral("&Selecionar Todas"), this)),
      FSalvar(new QPushButton(QStringLiteral("&Salvar"), this)),
      FCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(QStringLiteral("frmConfirmaSaldo"));
    setWindowTitle(QStringLiteral("Confirmação de Atualização de Saldo Rescisório"));
    auto* atencao = new QLabel(QStringLiteral("Atenção:"), this);
    QFont negrito = atencao->font();
    negrito.setBold(true);
    atencao->setFont(negrito);
    FGrade->setModel(FModelo);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSortingEnabled(true);
    // Sorting by a header click stays on, but no arrow is drawn.
    FGrade->horizontalHeader()->setSortIndicatorShown(false);
    FGrade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FGrade->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    FGrade->verticalHeader()->hide();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(FTodas);
    botoes->addStretch();
    botoes->addWidget(FSalvar);
    botoes->addWidget(FCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(atencao);
    layout->addWidget(new QLabel(
        QStringLiteral("Os trabalhadores relacionados abaixo encontram-se com movimento Fechado ou Participando."),
        this));
    layout->addWidget(
        new QLabel(QStringLiteral("Selecione o(s) trabalhador(es) para atualizar o saldo rescisório."), this));
    layout->addWidget(FGrade);
    layout->addLayout(botoes);
    resize(760, 380);

    // Connected to clicked, not toggled, so only a user's click marks or clears all rows; the
    // setChecked below does not.
    connect(FTodas, &QCheckBox::clicked, FModelo, &TModeloConfirmaSaldo::MarcarTodas);
    connect(FModelo, &TModeloConfirmaSaldo::MarcacaoMudou, this, [this] {
        // The box's own signals stay quiet while it mirrors the model. It is checked only when the
        // table has rows and every row is checked.
        const QSignalBlocker bloqueio(FTodas);
        FTodas->setChecked(FModelo->rowCount() > 0 && FModelo->QuantidadeMarcadas() == FModelo->rowCount());
    });
    connect(FSalvar, &QPushButton::clicked, this, &TfrmConfirmaSaldo::Salvar);
    connect(FCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConfirmaSaldo::Salvar()
{
    // With nothing checked an error is shown and the dialog stays open.
    if (FModelo->QuantidadeMarcadas() == 0) {
        TUtilitarios::MostrarMensagem(QStringLiteral("CT0230"), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    if (TUtilitarios::MostrarMensagem(QStringLiteral("0000"), TTipoMensagem::Confirmacao, BotoesSimNao,
                                      TBotaoMensagem::Sim, QStringList(), QStringLiteral("Confirmar dados?"))
        != TResultadoMensagem::Sim)
        return;
    try {
        // FDesfecho changes only when ConfirmarSaldos returns. After an error it keeps its earlier
        // value, Cancelado unless a save has succeeded before, and the dialog stays open.
        FDesfecho = ConfirmarSaldos(FContexto.Banco(), FRetornoPendente, FModelo->Marcadas());
        accept();
    } catch (const std::exception& e) {
        // Nothing was kept; the tree shows the database again.
        RecarregarArvore(FContexto, 0);
        TUtilitarios::TratarExcecao(objectName(), e);
    }
}

// An empty list stores no balance but still goes through ConfirmarSaldos, and its outcome replaces
// FDesfecho.
void TfrmConfirmaSaldo::Recusar() { FDesfecho = ConfirmarSaldos(FContexto.Banco(), FRetornoPendente, {}); }

void ConcluirCargaSaldo(TContexto& contexto, const TArqCargaSaldo& carga, TResultadoTarefa resultado, QWidget* pai)
{
    // The tree needs rebuilding when accounts were written or a name differed, even if no
    // confirmation follows.
    bool mudou = carga.ContasGravadas() > 0 || carga.DivergenciaNome();
    // The dialog opens only when accounts are waiting and the job neither raised an exception nor
    // was cancelled.
    if (!carga.Pendentes().isEmpty() && !resultado.Excecao && !resultado.Cancelada()) {
        TfrmConfirmaSaldo janela(contexto, carga.Pendentes(), RetornoPendente(carga), pai);
        // Any close other than Salvar's accept, such as Cancel, Escape or the title bar, goes
        // through Recusar.
        if (janela.exec() != QDialog::Accepted)
            janela.Recusar();
        const auto desfecho = janela.Desfecho();
        // Every outcome except Cancelado counts as a change to the database.
        mudou = mudou || desfecho != TfrmConfirmaSaldo::TDesfecho::Cancelado;
        // Cancelado turns the result into a failure with no code, and SalvoComRessalva into a
        // failure with code "0253"; any other outcome leaves the result as the load left it.
        if (desfecho == TfrmConfirmaSaldo::TDesfecho::Cancelado) {
            resultado.Situacao = TResultadoTarefa::TSituacao::Falha;
            resultado.Codigo.clear();
        } else if (desfecho == TfrmConfirmaSaldo::TDesfecho::SalvoComRessalva) {
            resultado.Situacao = TResultadoTarefa::TSituacao::Falha;
            resultado.Codigo = QStringLiteral("0253");
        }
    }
    if (mudou)
        RecarregarArvore(contexto, 2);
    // Passes an action that opens the loaded-balance query window; whether and when it runs is
    // decided inside ConcluirTarefa.
    ConcluirTarefa(TModoTarefa::Saldo, resultado, {},
                   [&contexto, pai] { TfrmConsultaSaldoCarregadoIS::Abrir(contexto, pai); });
}
