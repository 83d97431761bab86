/*
 * Lists the companies that hold loaded balances on the first tab and, on the second tab, the
 * worker accounts of the selected company, queried only when that company changes. The same dialog
 * also runs in a selection mode. That mode hides the second tab and the delete and search buttons,
 * and the first button then records the chosen company and closes. Both grids sit over sort
 * proxies. FEmpresas and FContas are indexed with the row numbers that LinhaAtual and Procurar
 * return, so each list must stay in step with its table model through every load and removal.
 */
#include "ui/TfrmConsultaSaldoCarregadoIS.h"

#include "app/ComandosConsulta.h"
#include "app/TContexto.h"
#include "db/EBancoDados.h"
#include "model/ExclusaoSaldos.h"
#include "model/TModeloTabela.h"
#include "model/TTextoLocalizar.h"
#include "reports/TRelSaldos.h"
#include "ui/GradesConsulta.h"
#include "ui/RecarregarArvore.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "util/TUtilitarios.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using U = TUtilitarios;

namespace {

// Column indexes of the two grids, in the order of the headers given in Montar; the widths,
// searches and OrdemImpressao rely on this order.
enum ColunaEmpresa { EmpInscricao, EmpRazao, EmpSaldo };
enum ColunaConta { CtaPIS, CtaNome, CtaAdmissao, CtaCategoria, CtaJuros, CtaSaldo };

QList<TCelula> LinhaEmpresa(const TEmpresaSaldo& e)
{
    return {CelulaInscricao(e.Tipo, e.Inscricao), {e.RazaoSocial, e.RazaoSocial}, CelulaValor(e.Saldo)};
}

QList<TCelula> LinhaConta(const TValoresConta& c)
{
    // The category cell shows zero-padded text and keeps the plain number as its second member,
    // e.g. category 5 shows as "05".
    return {CelulaPIS(c.PIS),
            {c.NomeEmpregado, c.NomeEmpregado},
            CelulaData(c.DataAdmissao),
            {QString::number(c.Categoria).rightJustified(2, u'0'), c.Categoria},
            CelulaData(c.DataCreditoJuros),
            CelulaValor(c.Saldo)};
}

// The default button is Não; only a Sim answer returns true, and any other result counts as a
// refusal.
bool Confirmar()
{
    return U::MostrarMensagem(QStringLiteral("SR0036"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Nao)
        == TResultadoMensagem::Sim;
}

void Informar(const char* codigo)
{
    U::MostrarMensagem(QLatin1String(codigo), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

} // namespace

TfrmConsultaSaldoCarregadoIS::TfrmConsultaSaldoCarregadoIS(TContexto& contexto, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FSelecao(false)
{
    setWindowTitle(QStringLiteral("Consulta Saldo Rescisório"));
    Montar();
}

// Selection mode: the caller supplies the companies, so nothing is read from the database here.
TfrmConsultaSaldoCarregadoIS::TfrmConsultaSaldoCarregadoIS(TContexto& contexto, const QList<TEmpresaSaldo>& empresas,
                                                           QWidget* pai)
    : QDialog(pai), FContexto(contexto), FSelecao(true)
{
    setWindowTitle(QStringLiteral("Seleção de Conta Saldo"));
    // Montar creates the models and grids, so it must run before MostrarEmpresas fills them.
    Montar();
    MostrarEmpresas(empresas);
}

void TfrmConsultaSaldoCarregadoIS::Montar()
{
    setObjectName(FSelecao ? QStringLiteral("frmSelecaoConsultaSaldo") : QStringLiteral("frmConsultaSaldoCarregadoIS"));
    FModeloEmpresas = new TModeloTabela(
        {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Saldo Empresa")}, this);
    FModeloContas = new TModeloTabela({QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                                       QStringLiteral("Categoria"), QStringLiteral("Dt. Créd. Juros"),
                                       QStringLiteral("Saldo Rescisório")},
                                      this);
    // Each grid views its model through a sort proxy, and the helpers below are given both the
    // grid and its proxy.
    FOrdemEmpresas = OrdemConsulta(FModeloEmpresas);
    FOrdemContas = OrdemConsulta(FModeloContas);
    FAbas = new QTabWidget(this);
    FGradeEmpresas = GradeConsulta(FOrdemEmpresas, this);
    FGradeEmpresas->setColumnWidth(EmpInscricao, 140); // a whole masked CNPJ
    FGradeEmpresas->setColumnWidth(EmpRazao, 320);
    FAbas->addTab(FGradeEmpresas, QStringLiteral("Empresa"));

    auto* trabalhador = new QWidget(this);
    QGroupBox* dados = GrupoDadosEmpresa(trabalhador, FInscricao, FRazao);
    FGradeContas = GradeConsulta(FOrdemContas, trabalhador);
    FGradeContas->setColumnWidth(CtaNome, 240);
    auto* colunaTrabalhador = new QVBoxLayout(trabalhador);
    colunaTrabalhador->addWidget(dados);
    colunaTrabalhador->addWidget(FGradeContas);
    FAbas->addTab(trabalhador, QStringLiteral("Trabalhador"));
    // Tab 1 holds the worker accounts; in selection mode it stays hidden, so only a company can be
    // chosen.
    FAbas->setTabVisible(1, !FSelecao);

    // In selection mode this button still calls Imprimir, which then records the choice and
    // accepts instead of printing.
    FImprimir = new QPushButton(FSelecao ? QStringLiteral("&Selecionar") : QStringLiteral("&Imprimir"), this);
    FExcluir = new QPushButton(QStringLiteral("Excl&uir"), this);
    FLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    FExcluir->setVisible(!FSelecao);
    FLocalizar->setVisible(!FSelecao);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAbas);
    layout->addLayout(LinhaBotoes({FImprimir, FExcluir, FLocalizar, fechar}));
    resize(720, 440);

    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FExcluir, &QPushButton::clicked, this, &TfrmConsultaSaldoCarregadoIS::Excluir);
    connect(FLocalizar, &QPushButton::clicked, this, &TfrmConsultaSaldoCarregadoIS::Localizar);
    connect(FImprimir, &QPushButton::clicked, this, &TfrmConsultaSaldoCarregadoIS::Imprimir);
    connect(FAbas, &QTabWidget::currentChanged, this, &TfrmConsultaSaldoCarregadoIS::AbaMudou);
    // A double-click confirms the choice in selection mode; otherwise it opens the selected
    // company's accounts through AbaMudou.
    connect(FGradeEmpresas, &QTableView::doubleClicked, this, [this] {
        if (FSelecao)
            Imprimir();
        else
            FAbas->setCurrentIndex(1);
    });
}

bool TfrmConsultaSaldoCarregadoIS::Preencher()
{
    MostrarEmpresas(ConsultaSaldos::Empresas(FContexto.Banco()));
    return !FEmpresas.isEmpty();
}

void TfrmConsultaSaldoCarregadoIS::MostrarEmpresas(const QList<TEmpresaSaldo>& empresas)
{
    FEmpresas = empresas;
    QList<QList<TCelula>> linhas;
    for (const TEmpresaSaldo& e : empresas)
        linhas << LinhaEmpresa(e);
    FModeloEmpresas->Definir(linhas);
    // sort(-1) drops any column sort, so the loaded order is shown before the first row is
    // selected.
    FOrdemEmpresas->sort(-1);
    if (!FEmpresas.isEmpty())
        SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, 0);
    AtualizarBotoes();
}

void TfrmConsultaSaldoCarregadoIS::MostrarContas(const TEmpresaSaldo& empresa)
{
    FInscricao->setText(InscricaoExibida(empresa.Tipo, empresa.Inscricao));
    FRazao->setText(empresa.RazaoSocial);
    // FCarregada holds the company whose accounts fill the grid. A matching type and inscription
    // skips the query, and the delete paths reset it to force a reload.
    if (FCarregada && FCarregada->Tipo == empresa.Tipo && FCarregada->Inscricao == empresa.Inscricao)
        return;
    FContas = ConsultaSaldos::Contas(FContexto.Banco(), empresa.Tipo, empresa.Inscricao);
    QList<QList<TCelula>> linhas;
    for (const TValoresConta& c : FContas)
        linhas << LinhaConta(c);
    FModeloContas->Definir(linhas);
    FCarregada = empresa;
    if (!FContas.isEmpty())
        SelecionarLinha(FGradeContas, FOrdemContas, 0);
}

void TfrmConsultaSaldoCarregadoIS::AbaMudou(int aba)
{
    // -1 means no company row is selected.
    const int linha = LinhaAtual(FGradeEmpresas, FOrdemEmpresas);
    if (aba == 1) {
        // Entering the worker tab with no company selected sends the user back; setCurrentIndex(0)
        // re-enters this slot with aba 0.
        if (linha < 0) {
            FAbas->setCurrentIndex(0);
            return;
        }
        MostrarContas(FEmpresas[linha]);
    } else if (FCarregada) {
        const int carregada = FModeloEmpresas->Procurar(EmpInscricao, QString::number(FCarregada->Inscricao), false);
        if (carregada >= 0)
            SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, carregada);
    }
}

void TfrmConsultaSaldoCarregadoIS::AtualizarBotoes()
{
    const bool haLinhas = !FEmpresas.isEmpty();
    for (QPushButton* b : {FImprimir, FExcluir, FLocalizar})
        b->setEnabled(haLinhas);
}

void TfrmConsultaSaldoCarregadoIS::Abrir(TContexto& contexto, QWidget* pai)
{
    // The dialog lives on the stack; with no companies, only the message is shown and the dialog
    // never opens.
    TfrmConsultaSaldoCarregadoIS janela(contexto, pai);
    if (!janela.Preencher()) {
        U::MostrarMensagem(QStringLiteral("SR0178"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    janela.exec();
    if (janela.Excluiu())
        RecarregarArvore(contexto, 0);
}

void TfrmConsultaSaldoCarregadoIS::Excluir()
{
    // The active tab decides the target: tab 0 deletes the selected company's balances, tab 1 the
    // selected account.
    const bool empresa = FAbas->currentIndex() == 0;
    const int linha = empresa ? LinhaAtual(FGradeEmpresas, FOrdemEmpresas) : LinhaAtual(FGradeContas, FOrdemContas);
    // Ask before any transaction opens: "Não" leaves nothing pending.
    if (linha < 0 || !Confirmar())
        return;
    if (empresa)
        ExcluirEmpresa(linha);
    else
        ExcluirConta(linha);
    // FExcluiu makes Abrir rebuild the navigation tree once the dialog closes.
    FExcluiu = true;
    AtualizarBotoes();
}

void TfrmConsultaSaldoCarregadoIS::ExcluirEmpresa(int linha)
{
    // A reference, because the balance update below writes back into FEmpresas.
    TEmpresaSaldo& e = FEmpresas[linha];
    ExclusaoSaldos::TResultadoEmpresa r;
    try {
        r = ComandosConsulta::ExcluirSaldosEmpresa(FContexto.Banco(), e.Tipo, e.Inscricao);
    } catch (const EBancoDados& falha) {
        // With closed bonds' accounts the user is told the delete of the
        // company's balances failed; the failure itself goes to the log.
        if (!ExclusaoSaldos::ContasDeVinculosFechados(FContexto.Banco(), e.Tipo, e.Inscricao))
            throw;
        U::RegistrarErro(falha);
        U::MostrarMensagem(QStringLiteral("SR0381"), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    // If this company's accounts were loaded, the cache is dropped so the worker tab reloads what
    // remains.
    if (FCarregada && FCarregada->Tipo == e.Tipo && FCarregada->Inscricao == e.Inscricao)
        FCarregada.reset();
    // When accounts remain after the delete, the company stays listed with the balance returned by
    // the command instead of being removed.
    if (r.RestamContas) {
        e.Saldo = r.SaldoRestante;
        FModeloEmpresas->DefinirCelula(linha, EmpSaldo, CelulaValor(e.Saldo));
        Informar("SR0362");
        return;
    }
    // List and model rows are removed at the same index to keep them aligned.
    FEmpresas.removeAt(linha);
    FModeloEmpresas->RemoverLinha(linha);
    Informar("SR0068");
}

void TfrmConsultaSaldoCarregadoIS::ExcluirConta(int linha)
{
    // Copied, since the row leaves FContas before its inscription and balance are used below.
    const TValoresConta conta = FContas[linha];
    ComandosConsulta::ExcluirContaSaldo(FContexto.Banco(), conta.Chave(), conta.NumeroContaVorna);
    FContas.removeAt(linha);
    FModeloContas->RemoverLinha(linha);
    // The company's balance is lowered by the deleted account's balance, e.g. 1500,00 less 400,00
    // shows 1100,00 in the company grid.
    const int empresa = FModeloEmpresas->Procurar(EmpInscricao, QString::number(conta.Inscricao), false);
    if (empresa >= 0) {
        FEmpresas[empresa].Saldo = FEmpresas[empresa].Saldo - conta.Saldo;
        FModeloEmpresas->DefinirCelula(empresa, EmpSaldo, CelulaValor(FEmpresas[empresa].Saldo));
    }
    // With the last account gone, the cache is cleared, the company list is reloaded from the
    // database and the company tab is shown.
    if (FContas.isEmpty()) {
        FCarregada.reset();
        Preencher();
        FAbas->setCurrentIndex(0);
    }
    Informar("SR0068");
}

void TfrmConsultaSaldoCarregadoIS::Localizar()
{
    if (FAbas->currentIndex() == 0) {
        LocalizarNasEmpresas();
        return;
    }
    // Worker tab search: the dialog's text is split into a key and a value, and an empty key means
    // nothing was asked.
    const TTextoLocalizar t = TTextoLocalizar::Dividir(LocalizarTrabalhador(this));
    if (t.Chave.isEmpty())
        return;
    // The key plus a trailing hyphen is compared with ChaveLocalizar::PIS. Any other key searches
    // by name, and Procurar's third argument is true only for name searches.
    const bool pis = t.Chave + u'-' == ChaveLocalizar::PIS;
    const int linha = FModeloContas->Procurar(pis ? CtaPIS : CtaNome, t.Valor, !pis);
    if (linha < 0)
        Informar("SR0092");
    else
        SelecionarLinha(FGradeContas, FOrdemContas, linha);
}

void TfrmConsultaSaldoCarregadoIS::LocalizarNasEmpresas()
{
    // A result of type "F" is a worker's PIS, reduced to digits, which leads to a company; other
    // results search the company grid.
    const TRegLocalizar r = LocalizarEmpresaTrabalhador(this);
    if (!r.Encontrado)
        return;
    if (r.Tipo == QLatin1String("F")) {
        LocalizarPIS(U::TextoParaInt64(U::SomenteDigitos(r.Valor)));
        return;
    }
    // The text's prefix picks the inscription column; otherwise razão social is searched, with
    // Procurar's third argument true.
    const bool inscricao = r.Texto.startsWith(ChaveLocalizar::Inscricao);
    const int linha = FModeloEmpresas->Procurar(inscricao ? EmpInscricao : EmpRazao, r.Valor, !inscricao);
    if (linha < 0)
        Informar("SR0092");
    else
        SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, linha);
}

void TfrmConsultaSaldoCarregadoIS::LocalizarPIS(qint64 pis)
{
    // Distinct (type, inscription) pairs of the PIS's accounts decide the company: none reports
    // not found, one is used directly, more open a second dialog in selection mode.
    const QList<TValoresConta> contas = ConsultaSaldos::ContasDoPIS(FContexto.Banco(), pis);
    QSet<QPair<int, qint64>> empresas;
    for (const TValoresConta& c : contas)
        empresas.insert({c.TipoInscricao, c.Inscricao});
    if (empresas.isEmpty()) {
        Informar("SR0092");
        return;
    }
    std::optional<TEmpresaSaldo> alvo;
    if (empresas.size() == 1) {
        // Only type and inscription are filled, as AbrirContasCom uses nothing else.
        alvo = TEmpresaSaldo{contas[0].TipoInscricao, contas[0].Inscricao, {}, {}};
    } else {
        TfrmConsultaSaldoCarregadoIS selecao(FContexto, ConsultaSaldos::Empresas(FContexto.Banco(), pis), this);
        selecao.exec();
        // Empty when the selection dialog closes without a choice, since only Imprimir sets
        // FSelecionada.
        alvo = selecao.Selecionada();
    }
    if (alvo)
        AbrirContasCom(*alvo, pis);
}

void TfrmConsultaSaldoCarregadoIS::AbrirContasCom(const TEmpresaSaldo& empresa, qint64 pis)
{
    // The company must also be in this dialog's own grid; otherwise the search reports not found.
    const int linha = FModeloEmpresas->Procurar(EmpInscricao, QString::number(empresa.Inscricao), false);
    if (linha < 0) {
        Informar("SR0092");
        return;
    }
    SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, linha);
    // setCurrentIndex emits no currentChanged when tab 1 is already current, so AbaMudou is called
    // directly to load the accounts.
    if (FAbas->currentIndex() == 1)
        AbaMudou(1);
    else
        FAbas->setCurrentIndex(1);
    // Once the accounts are loaded, the worker's row is selected by PIS when present.
    const int conta = FModeloContas->Procurar(CtaPIS, QString::number(pis), false);
    if (conta >= 0)
        SelecionarLinha(FGradeContas, FOrdemContas, conta);
}

TOrdemSaldos TfrmConsultaSaldoCarregadoIS::OrdemImpressao() const
{
    // Maps the accounts grid's sort to the report order. Category, interest credit date, PIS and
    // no sort (-1) all print by PIS. For example, Nome sorted descending gives Nome, Decrescente,
    // and -1 gives PIS, Crescente.
    const int coluna = FOrdemContas->sortColumn();
    const TColunaSaldos campo = coluna == CtaNome ? TColunaSaldos::Nome
        : coluna == CtaAdmissao                   ? TColunaSaldos::Admissao
        : coluna == CtaSaldo                      ? TColunaSaldos::Saldo
                                                  : TColunaSaldos::PIS;
    const bool desc = coluna >= 0 && FOrdemContas->sortOrder() == Qt::DescendingOrder;
    return {campo, desc ? TSentidoOrdem::Decrescente : TSentidoOrdem::Crescente};
}

void TfrmConsultaSaldoCarregadoIS::Imprimir()
{
    const int linha = LinhaAtual(FGradeEmpresas, FOrdemEmpresas);
    // In selection mode the company is recorded only when a row is selected, but the dialog
    // accepts either way.
    if (FSelecao) {
        if (linha >= 0)
            FSelecionada = FEmpresas[linha];
        accept();
        return;
    }
    TIbxUtils& banco = FContexto.Banco();
    if (FAbas->currentIndex() == 0) {
        if (linha < 0)
            return;
        const TEmpresaSaldo e = FEmpresas[linha];
        // The company report follows the accounts grid's current sort even while the company tab
        // is shown.
        const TOrdemSaldos ordem = OrdemImpressao();
        // The viewer receives a function that builds the report: company and order are copied into
        // it, and the database is held by reference.
        TVisualizacaoRelatorio::Imprimir(
            [&banco, e, ordem] { return TRelSaldos(banco).SaldoEmpresa(e.Tipo, e.Inscricao, ordem); }, this,
            QStringLiteral("SR"));
        return;
    }
    const int conta = LinhaAtual(FGradeContas, FOrdemContas);
    if (conta < 0)
        return;
    // Worker tab: the report is built for the selected account's bond key, and nothing happens
    // with no account selected.
    const TChaveVinculo chave = FContas[conta].Chave();
    TVisualizacaoRelatorio::Imprimir([&banco, chave] { return TRelSaldos(banco).SaldoTrabalhador(chave); }, this,
                                     QStringLiteral("SR"));
}
