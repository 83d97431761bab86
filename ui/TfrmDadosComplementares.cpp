/*
 * Shows a worker bond's balance complements in three grids, one per complement number, with
 * read-only totals below. The user adds a competence through TdlgCompetencia or deletes the
 * selected one. Carregar stores the bond key and state, and Exibir reloads every grid and total
 * from the database; adding and deleting both rerun Exibir, so the grids show the stored rows.
 * States 0 and 1 allow adding and deleting, while states 2 and 3 read as closed and show the
 * collection total. The active page sets a message prefix that the dialog also places before its
 * error codes.
 */
#include "ui/TfrmDadosComplementares.h"

#include "app/ComandosCadastro.h"
#include "app/TContexto.h"
#include "model/CadastroComplemento.h"
#include "model/TArvore.h"
#include "model/TComplementoSaldo.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

using U = TUtilitarios;

namespace {

// Page titles and the prefix each page sets, indexed by page; page i holds complement number i +
// 1.
const char* const Paginas[] = {"Não Recolhidos", "Recolhidos e Não Processados", "Recolhidos e Não Individualizados"};
const char* const Prefixos[] = {"43", "44", "45"};

QString Moeda(const Decimal& valor) { return U::FormatarMoeda(valor); }

// A read-only, unfocusable, right-aligned total field with the given object name.
QLineEdit* Total(QWidget* pai, const char* nome)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TfrmDadosComplementares::TfrmDadosComplementares(TContexto& contexto, QWidget* parent)
    : TFramePadrao(parent), FContexto(contexto)
{
    setObjectName(QStringLiteral("frmDadosComplementares"));
    DefinirTitulo(QStringLiteral("Complemento de Saldo do Trabalhador"));
    // "&Simulação" is the alteration button of this form: complements are never altered.
    BotaoAlterar()->setText(QStringLiteral("&Simulação"));
    BotaoAlterar()->setEnabled(false);
    // Every connection from the alteration button to this frame is removed, so a click only emits
    // SimulacaoPedida.
    disconnect(BotaoAlterar(), nullptr, this, nullptr);
    connect(BotaoAlterar(), &QPushButton::clicked, this, &TfrmDadosComplementares::SimulacaoPedida);

    auto* id = new QGroupBox(QStringLiteral("Identificação"), this);
    lblEmpresa = new QLabel(id);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblTrabalhador = new QLabel(id);
    lblTrabalhador->setObjectName(QStringLiteral("lblTrabalhador"));
    auto* gi = new QFormLayout(id);
    gi->addRow(QStringLiteral("Empresa:"), lblEmpresa);
    gi->addRow(QStringLiteral("Trabalhador:"), lblTrabalhador);

    auto* externo = new QTabWidget(this);
    auto* pagina = new QWidget(externo);
    externo->addTab(pagina, QStringLiteral("Com&plemento Saldo"));
    pgcComplemento = new QTabWidget(pagina);
    pgcComplemento->setObjectName(QStringLiteral("pgcComplemento"));
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < 3; ++i) {
        // Each page gets its own three-column model; FModelos[i] is the model of page i.
        FModelos[i] = new QStandardItemModel(0, 3, this);
        FModelos[i]->setHorizontalHeaderLabels({QStringLiteral("Mês da Competência"),
                                                QStringLiteral("Valor da Remuneração"),
                                                QStringLiteral("Valor FGTS Trabalhador")});
        auto* grade = new QTableView(pgcComplemento);
        grade->setObjectName(QStringLiteral("grdComplemento%1").arg(i + 1));
        grade->setModel(FModelos[i]);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->verticalHeader()->hide();
        grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grade->setFont(fixa);
        pgcComplemento->addTab(grade, QString::fromUtf8(Paginas[i]));
    }
    btnAdicionar = new QPushButton(QStringLiteral("&Novo Complemento"), pagina);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(pgcComplemento, 1);

    auto* totais = new QWidget(pagina);
    auto* gt = new QFormLayout(totais);
    edtSaldo = Total(totais, "edtSaldo");
    gt->addRow(QStringLiteral("Saldo Base para Fins Rescisórios + JAM atualizado:"), edtSaldo);
    static const char* const legendas[] = {
        "Total de Depósitos + JAM não Recolhidos:", "Total de Depósitos + JAM Recolhidos e não Processados:",
        "Total de Depósitos + JAM Recolhidos e não Individualizados:"};
    for (int i = 0; i < 3; ++i) {
        edtTotal[i] = Total(totais, qPrintable(QStringLiteral("edtTotal%1").arg(i + 1)));
        gt->addRow(QString::fromUtf8(legendas[i]), edtTotal[i]);
    }
    edtRecolhimento = Total(totais, "edtRecolhimento");
    FRotuloRecolhimento = new QLabel(QStringLiteral("Total Depósito + JAM da DRAV:"), totais);
    gt->addRow(FRotuloRecolhimento, edtRecolhimento);
    edtSaldoTotal = Total(totais, "edtSaldoTotal");
    gt->addRow(QStringLiteral("Total do Saldo Base para Fins Rescisórios :"), edtSaldoTotal);
    lp->addWidget(totais);
    lblInformacao = new QLabel(QStringLiteral("Para o fechamento o valor do saldo base para fins rescisórios será "
                                              "corrigido até a data de recolhimento e acrescido dos depósitos + JAM "
                                              "da DRAV"),
                               pagina);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    lblInformacao->setWordWrap(true);
    lp->addWidget(lblInformacao);

    Corpo()->addWidget(id);
    Corpo()->addWidget(externo, 1);
    AdicionarBotao(btnAdicionar);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmDadosComplementares::Adicionar);
    connect(pgcComplemento, &QTabWidget::currentChanged, this, &TfrmDadosComplementares::MudarPagina);
    // Save and cancel are shown explicitly; Carregar enables them only for an open bond.
    for (QPushButton* b : {BotaoSalvar(), BotaoCancelar()})
        b->show();
    // Page 0 is current at construction, so its prefix is set before any page change.
    DefinirPrefixo(QLatin1String(Prefixos[0]));
}

int TfrmDadosComplementares::PaginaAtiva() const { return pgcComplemento->currentIndex(); }

QTableView* TfrmDadosComplementares::Grade(int pagina) const
{
    return qobject_cast<QTableView*>(pgcComplemento->widget(pagina));
}

void TfrmDadosComplementares::Carregar(const TRecArvore& registro, const QString& empresa, const QString& trabalhador)
{
    FChave = registro.ChaveVinculo();
    FEstado = registro.Estado;
    lblEmpresa->setText(empresa);
    lblTrabalhador->setText(U::FormatarPIS(QString::number(registro.PIS)) + QStringLiteral(" - ") + trabalhador);
    Exibir();
    // States 0 and 1 count as open: adding, saving and cancelling are enabled only there, and
    // simulation only in state 1.
    const bool aberto = FEstado == 0 || FEstado == 1;
    for (QPushButton* b : {btnAdicionar, BotaoSalvar(), BotaoCancelar()})
        b->setEnabled(aberto);
    BotaoAlterar()->setEnabled(FEstado == 1);
}

void TfrmDadosComplementares::Salvar() { emit SimulacaoPedida(); }

void TfrmDadosComplementares::Exibir()
{
    // The current page's prefix is set again, because Exibir also runs after each add and delete.
    DefinirPrefixo(QLatin1String(Prefixos[PaginaAtiva()]));
    const bool fechado = FEstado == 2 || FEstado == 3;
    // States 2 and 3 read the complements as closed; the same flag shows the collection total and
    // hides the information label.
    const TTotaisComplemento t = LerComplementos(FContexto.Banco(), FChave, fechado);
    for (QStandardItemModel* m : FModelos)
        m->setRowCount(0);
    for (const TLinhaComplemento& l : t.Linhas) {
        // The competence reads as zero-padded month over year, e.g. month "3" and year "2020" give
        // "03/2020"; Excluir parses this text back.
        QList<QStandardItem*> linha{new QStandardItem(l.Mes.rightJustified(2, u'0') + u'/' + l.Ano),
                                    new QStandardItem(Moeda(l.Remuneracao)), new QStandardItem(Moeda(l.Deposito))};
        for (QStandardItem* item : linha)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FModelos[l.Numero - 1]->appendRow(linha);
    }
    edtSaldo->setText(Moeda(t.Saldo));
    for (int i = 0; i < 3; ++i)
        edtTotal[i]->setText(Moeda(t.Complemento[i]));
    edtRecolhimento->setText(Moeda(t.Recolhimento));
    edtRecolhimento->setVisible(fechado);
    FRotuloRecolhimento->setVisible(fechado);
    lblInformacao->setVisible(!fechado);
    edtSaldoTotal->setText(Moeda(t.SaldoTotal));
    // The first row of each non-empty grid is selected, so Excluir finds a current row.
    for (QTableView* g : {Grade(0), Grade(1), Grade(2)})
        if (g->model()->rowCount() > 0)
            g->selectRow(0);
    AplicarRegraExclusao();
}

void TfrmDadosComplementares::MudarPagina()
{
    DefinirPrefixo(QLatin1String(Prefixos[PaginaAtiva()]));
    AplicarRegraExclusao();
}

// A bond whose collection was closed or sent keeps its complements.
bool TfrmDadosComplementares::ComplementoSelecionado() const
{
    // Requires an open bond and at least one row on the active page.
    return (FEstado == 0 || FEstado == 1) && FModelos[PaginaAtiva()]->rowCount() > 0;
}

void TfrmDadosComplementares::AplicarRegraExclusao()
{
    BotaoExcluir()->setEnabled(ComplementoSelecionado());
    emit ComandosAlterados(); // F9 follows the button
}

void TfrmDadosComplementares::Adicionar()
{
    // Without a payment date later than DataNula, the add stops before any other check.
    if (FContexto.DataPagamento <= DataNula) {
        Mensagem(QStringLiteral("0062"), TTipoMensagem::Confirmacao, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    TComplementoSaldo complemento(FContexto.Banco());
    complemento.Chave = FChave;
    // The model checks whether this bond may receive complements; on refusal its error code is
    // shown.
    if (!complemento.ValidarPermissao()) {
        Mensagem(complemento.CodigoErro, TTipoMensagem::Confirmacao, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    // The dialog gets the active page's complement number as text and its message prefix.
    TdlgCompetencia dialogo(FContexto, FChave, QString::number(PaginaAtiva() + 1), Prefixo(), this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Only an accepted dialog, whose values the model has already validated, is stored.
    IncluirValor(dialogo.cmbMes->currentText(), dialogo.cmbAno->currentText(), dialogo.edtRemuneracao->text());
}

void TfrmDadosComplementares::IncluirValor(const QString& mes, const QString& ano, const QString& remuneracao)
{
    // The record carries the bond key, the page's complement number, month, year and the
    // remuneration converted from the typed text.
    const ComandosCadastro::TDadosComplemento dados{
        FChave, PaginaAtiva() + 1, mes, ano, U::TextoParaNumero(remuneracao), {}};
    try {
        ComandosCadastro::IncluirComplemento(FContexto.Banco(), FContexto.DataPagamento, FContexto.DataEditalProrata,
                                             dados);
    } catch (const ENegocio& erro) {
        // A business error without a code is passed on; one with a code is shown by its last four
        // characters, with its parameters.
        if (erro.Codigo().isEmpty())
            throw;
        Mensagem(erro.Codigo().right(4), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK, erro.Parametros());
        return;
    }
    Exibir(); // the grids show the stored rows, in order
    Mensagem(QStringLiteral("0078"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

void TfrmDadosComplementares::Excluir()
{
    QTableView* grade = Grade(PaginaAtiva());
    // With no current index row 0 is tried; the check below rejects it when the page is empty or
    // the bond is not open.
    const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    QStandardItemModel* m = FModelos[PaginaAtiva()];
    if (!ComplementoSelecionado() || linha >= m->rowCount()) {
        Mensagem(QStringLiteral("0290"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    if (!Confirmar(QStringLiteral("0036"), false))
        return;
    // The competence text is split back: "03/2020" gives month "03" through left(2) and year
    // "2020" through mid(3, 4).
    const QString competencia = m->item(linha, 0)->text();
    ComandosCadastro::ExcluirComplemento(
        FContexto.Banco(), {FChave, PaginaAtiva() + 1, competencia.left(2), competencia.mid(3, 4), {}, {}});
    Exibir();
    Mensagem(QStringLiteral("0068"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

TdlgCompetencia::TdlgCompetencia(TContexto& contexto, const TChaveVinculo& chave, const QString& numero,
                                 const QString& prefixo, QWidget* parent)
    : QDialog(parent), FContexto(contexto), FChave(chave), FNumero(numero), FPrefixo(prefixo)
{
    setObjectName(QStringLiteral("dlgCompetencia"));
    setWindowTitle(QStringLiteral("Adicionar Competência"));
    // Wide enough for the whole title beside the window's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
    cmbMes = ListaCadastro(this, "cmbMes", 2);
    // Months 01 to 12, zero-padded to two digits.
    for (int m = 1; m <= 12; ++m)
        cmbMes->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    cmbAno = ListaCadastro(this, "cmbAno", 4);
    // Years from 1967 through the current year.
    for (int a = 1967; a <= QDate::currentDate().year(); ++a)
        cmbAno->addItem(QString::number(a));
    for (QComboBox* l : {cmbMes, cmbAno}) {
        // Both lists start with no item chosen, and their edit fields accept only digits, up to
        // their maximum length.
        l->setCurrentIndex(-1);
        SomenteDigitos(l->lineEdit(), l->lineEdit()->maxLength());
    }
    edtRemuneracao = new TEditValor(this);
    edtRemuneracao->setObjectName(QStringLiteral("edtRemuneracao"));
    edtRemuneracao->setText(QStringLiteral("0,00"));
    auto* campos = new QFormLayout;
    campos->addRow(Rotulo(QStringLiteral("&Mês:"), cmbMes), cmbMes);
    campos->addRow(Rotulo(QStringLiteral("&Ano:"), cmbAno), cmbAno);
    campos->addRow(Rotulo(QStringLiteral("&Remuneração:"), edtRemuneracao), edtRemuneracao);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&Salvar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(botoes);
    // Saving goes through Salvar, which closes the dialog only after validation passes.
    connect(botoes, &QDialogButtonBox::accepted, this, &TdlgCompetencia::Salvar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TdlgCompetencia::Salvar()
{
    TComplementoSaldo complemento(FContexto.Banco());
    complemento.Chave = FChave;
    complemento.NumeroComplemento = FNumero;
    // The model validates month, year and remuneration for this bond and complement number; on
    // success the dialog is accepted.
    if (complemento.ValidarNovaCompetencia(cmbMes->currentText(), cmbAno->currentText(), edtRemuneracao->text())) {
        accept();
        return;
    }
    // The page's prefix goes before the model's code when the error is shown.
    U::MostrarMensagem(FPrefixo + complemento.CodigoErro, TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
    // Focus goes to the field the code points to: 0278 to the month, 0274 to the remuneration, any
    // other code to the year.
    QWidget* campo = complemento.CodigoErro == QLatin1String("0278") ? static_cast<QWidget*>(cmbMes)
        : complemento.CodigoErro == QLatin1String("0274")            ? static_cast<QWidget*>(edtRemuneracao)
                                                                     : cmbAno;
    campo->setFocus();
}
