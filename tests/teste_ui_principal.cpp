/*
 * Drives the main window through GoogleTest fixtures and then checks both the widgets and the rows
 * stored in the test database. Each JanelaPrincipal test gets a fresh BancoTeste loaded with the
 * tree scripts and a scripted user interface that records every dialog and answers from a queue.
 * It also gets a TfrmPrincipal built, shown and made active on that context. Divergencia and
 * Abertura extend the fixture with helpers for the name-divergence node and the opening panel.
 * FormTeste and the plain TEST cases check TFramePadrao, the import file filter and
 * CalcularEstadoComandos without a main window. ModoCadastro is a global mode shared by the window
 * and the forms, so SetUp resets it and the FramePadrao tests put it back.
 */
#include "app/TContexto.h"
#include "db/EBancoDados.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "model/TModeloArvore.h"
#include "model/TPesquisaLocalizar.h"
#include "support/ArvoreTeste.h"
#include "support/BancoTeste.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/RecarregarArvore.h"
#include "ui/RegrasComandos.h"
#include "ui/TComandosPrincipal.h"
#include "ui/TDialogoImportacao.h"
#include "ui/TEditData.h"
#include "ui/TFramePadrao.h"
#include "ui/TfrmAbreMovimento.h"
#include "ui/TfrmEmpresas.h"
#include "ui/TfrmFuncionarios.h"
#include "ui/TfrmPrincipal.h"
#include "util/Credenciais.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Corporate names of the two companies in the tree fixture; tests find their nodes by these names,
// so they must match the script data exactly.
const QString Padaria = QStringLiteral("PADARIA BOM PAO LTDA");
const QString Metalurgica = QStringLiteral("METALURGICA ZETA S A");

// Turns UTF-8 C strings into a QStringList so expected captions with accents can be written as
// plain literals; an empty vector gives an empty list.
QStringList L(const std::vector<const char*>& textos)
{
    QStringList t;
    for (const char* x : textos)
        t << QString::fromUtf8(x);
    return t;
}

// Texts of a menu: items, "-" for separators, submenus by title.
QStringList Itens(const QMenu* menu)
{
    // Built in menu order, so a comparison with an expected list also checks the order and the
    // place of each separator.
    QStringList t;
    for (const QAction* a : menu->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

// Collects the text of each recorded dialog in the order shown, for filtering and for readable
// failure output.
QStringList Textos(const QList<TDialogoMensagem>& dialogos)
{
    QStringList t;
    for (const auto& d : dialogos)
        t << d.Texto;
    return t;
}

// The main window on the fixture of the tree tests, dialogs answered by script.
class JanelaPrincipal : public ::testing::Test {
protected:
    // The order matters. The scripted interface is installed before anything can raise a dialog,
    // and the data is loaded before the context and the window read it. The window is made active
    // so that synthesized key clicks reach it.
    void SetUp() override
    {
        // Every dialog from here on goes to roteiro, which records it in Mostrados and answers
        // from Respostas instead of waiting for a person.
        DefinirInterfaceUsuario(&roteiro);
        // Runs the tree fixture scripts on the fresh database; Inicializar below reads the tree
        // from these rows, so this has to come first.
        TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
        // Loads the payment date into the context, which the opening panel and the DataPagamento
        // checks rely on.
        b.Contexto().LerDataEditalProrata();
        janela = std::make_unique<TfrmPrincipal>(b.Contexto());
        janela->Inicializar();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        // ModoCadastro is global, so a test that ended in inclusion or alteration would otherwise
        // leak its mode into the next one.
        ModoCadastro = mcNavegacao;
    }
    // The window is destroyed before the scripted interface is removed, so a dialog raised while
    // the window closes still has somewhere to go.
    void TearDown() override
    {
        janela.reset();
        DefinirInterfaceUsuario(nullptr);
    }

    // Tests pass empty names to reach the root and a worker name to reach a bond under its
    // company. A name not in the tree makes the lookup throw std::runtime_error, which one test
    // relies on.
    const TNoArvore* No(const QString& empresa, const QString& trabalhador = QString()) const
    {
        return NoDaArvore(arvore, empresa, trabalhador);
    }
    // Tab 1 is movement and tab 0 is registration. The tab is switched before the node is chosen,
    // because both the form shown and the command states depend on the pair of tab and node.
    void Selecionar(bool movimento, const TNoArvore* no)
    {
        janela->Abas()->setCurrentIndex(movimento ? 1 : 0);
        janela->SelecionarNo(no);
    }
    // Dereferences the command set without a check, so it is only usable while the window exists,
    // between SetUp and TearDown.
    TComandosPrincipal& C() const { return *janela->Comandos(); }
    // True only if every top-level menu action, the tabs, the tree view and the tool bar are all
    // enabled.
    bool JanelaHabilitada() const
    {
        bool menus = true;
        for (QAction* m : janela->menuBar()->actions())
            menus = menus && m->isEnabled();
        return janela->Abas()->isEnabled() && janela->VistaArvore()->isEnabled() && menus
            && janela->BarraFerramentas()->isEnabled();
    }
    // True only if every one of the same widgets is disabled. A half-disabled window fails both
    // this and JanelaHabilitada, so tests assert the state they expect rather than the negation of
    // the other.
    bool JanelaDesabilitada() const
    {
        bool menus = false;
        for (QAction* m : janela->menuBar()->actions())
            menus = menus || m->isEnabled();
        return !janela->Abas()->isEnabled() && !janela->VistaArvore()->isEnabled() && !menus
            && !janela->BarraFerramentas()->isEnabled();
    }
    // Reads the stored worker name for a PIS straight from the table, bypassing the tree, so the
    // test sees what was really saved.
    QString Nome(qint64 pis) const
    {
        return b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = %1").arg(pis));
    }

    // Declared first because arvore is a reference bound from its context during construction, and
    // the window is built on the same context.
    BancoTeste b;
    TInterfaceRoteirizada roteiro;
    TArvore& arvore = b.Contexto().Arvore();
    // Last member, so even without TearDown it would be destroyed before the database and the
    // scripted interface it uses.
    std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(JanelaPrincipal, AbasMenusEBarraComAsLegendasDoSistema)
{
    EXPECT_EQ(janela->Abas()->tabText(0), QStringLiteral("&Cadastro"));
    EXPECT_EQ(janela->Abas()->tabText(1), QStringLiteral("&Movimento"));
    EXPECT_EQ(janela->VistaArvore()->objectName(), QStringLiteral("tvCadastro"));

    QStringList menus;
    for (QAction* m : janela->menuBar()->actions())
        menus << m->text();
    // Top-level menu captions with their mnemonic ampersands, in menu bar order.
    EXPECT_EQ(menus,
              L({"&Arquivo", "&Editar", "E&xibir", "&Relatórios", "&Ferramentas", "Rece&ber Arquivos", "A&juda"}));

    // Each row names a menu by object name and lists its items as Itens renders them. Submenus
    // appear by title and separators as "-".
    const struct {
        const char* menu;
        std::vector<const char*> itens;
    } esperados[] = {
        {"mnuArquivo", {"&Novo", "Al&terar", "Excl&uir", "&Importar Folha", "&Sair"}},
        {"mnuNovo", {"&Empresa", "&Trabalhador"}},
        {"mnuEditar", {"Marcar Participação", "Desmarcar Participação", "&Retirar Fechamento", "-", "&Localizar"}},
        {"mnuExibir", {"Arquivos &Enviados à VORNA", "&Saldo Rescisório", "Arquivo &Reenvio Rejeitado"}},
        {"mnuRelatorios",
         {"&Cadastro", "&Inconsistência", "&Ocorrência Arquivo Saldo Rescisório", "Oco&rrência Chave Identificação",
          "&Guias"}},
        {"mnuRelCadastro", {"&Empresa", "&Trabalhador", "&Alteração Cadastral"}},
        {"mnuRelInconsistencia",
         {"&Folha de Pagamento", "Fe&chamento", "&Arquivo de Saldo &Rescisório", "Arquivo Guias &Processadas na VORNA",
          "Arquivo &Ocorrência Chave Identificação"}},
        {"mnuFerramentas",
         {"&Carga", "&Solicitar", "&Fazer Backup", "&Restaurar Backup", "Restaurar Backup versão 1.3.3"}},
        {"mnuCarga",
         {"Guias &Processadas na VORNA", "&Saldo Rescisório", "Ocorrência Chave Identificação", "-",
          "&Índices do FGTS"}},
        {"mnuSolicitar", {"&Arquivo de Saldo &Rescisório", "&Reenvio de Guias &Processadas na VORNA"}},
        {"mnuAjuda", {"&Ajuda", "Site da &VORNA", "-", "&Sobre ..."}},
        {"pmResponsavel", {"Novo", "Al&terar", "Excl&uir", "&Localizar"}},
        {"pmEmpresa", {"Novo", "Al&terar", "Excl&uir", "&Localizar"}},
        {"pmTrabalhador", {"Novo", "Al&terar", "Excl&uir", "Imprimir Guia Processada", "&Localizar"}},
        {"pmDesmarcar",
         {"Desmarcar Participação", "Desmarcar Participação", "Retirar Fechamento", "Simulação", "&Localizar"}},
        {"pmMarcar",
         {"Marcar Participação", "Marcar Participação", "Desmarcar Participação", "Retirar Fechamento", "Simulação",
          "&Localizar"}},
    };
    for (const auto& e : esperados) {
        // Looked up by object name among all descendants, so a renamed menu fails here instead of
        // silently skipping its check.
        const auto* menu = janela->findChild<QMenu*>(QString::fromLatin1(e.menu));
        // ASSERT inside the loop ends the whole test at the first missing menu, since the next
        // line would dereference null.
        ASSERT_NE(menu, nullptr) << e.menu;
        EXPECT_EQ(Itens(menu), L(e.itens)) << e.menu;
    }

    QStringList barra;
    for (QAction* a : janela->BarraFerramentas()->actions()) {
        auto* botao = qobject_cast<QToolButton*>(janela->BarraFerramentas()->widgetForAction(a));
        // The && binds tighter than ?:, so the button's text is used only when the action has no
        // text and the widget is a QToolButton. Separators become "-" and every other entry takes
        // the action's text.
        barra << (a->isSeparator() ? QStringLiteral("-") : a->text().isEmpty() && botao ? botao->text() : a->text());
    }
    EXPECT_EQ(barra,
              L({"Novo", "Al&terar", "Excl&uir", "-", "Importar Folha", "Relatórios", "-", "&Localizar", "-", "Ajuda",
                 "-", "Sair"}));
    // The tool bar's report popup is checked by containment only, so other items and their order
    // are free.
    const QStringList relatorios = Itens(janela->findChild<QMenu*>(QStringLiteral("pmRelatorios")));
    EXPECT_TRUE(relatorios.contains(QStringLiteral("Arquivos Enviados à Vorna")));
    EXPECT_TRUE(relatorios.contains(QStringLiteral("Saldo Rescisório")));
    EXPECT_TRUE(relatorios.contains(QStringLiteral("&Guias")));

    // F8 alters and F9 deletes; the key tests below press these shortcuts on the window.
    EXPECT_EQ(C().actAlterar->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(C().actExcluir->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(C().actAlterar->toolTip(), QStringLiteral("Alterar"));
    EXPECT_EQ(C().actExcluir->toolTip(), QStringLiteral("Excluir"));
    EXPECT_EQ(C().actRetirarParticipaodeMovimento->text(), QStringLiteral("Retirar Fechamento"));
}

// Right after Inicializar, the root at level 0 is selected and expanded, and the responsible
// party's form and data are shown.
TEST_F(JanelaPrincipal, CriacaoSelecionaARaizExpandida)
{
    ASSERT_NE(janela->NoSelecionado(), nullptr);
    EXPECT_EQ(janela->NoSelecionado()->Nivel, 0);
    EXPECT_TRUE(janela->VistaArvore()->isExpanded(janela->Modelo()->index(0, 0)));
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmResponsavel"));
    EXPECT_EQ(janela->NomeResponsavel(), QStringLiteral("ESCRITORIO CONTABIL ALFA LTDA"));
    EXPECT_EQ(janela->InscricaoResponsavel(), QStringLiteral("11222333000181"));
    EXPECT_FALSE(janela->VersaoBanco().isEmpty());
    // The context date read in SetUp, unchanged by building the window.
    EXPECT_EQ(b.Contexto().DataPagamento, EncodeDate(2024, 5, 20));
}

// The window opens with the companies only; a company's workers are read
// when the clerk opens it, by mouse or keyboard, and appear in order.
TEST_F(JanelaPrincipal, TrabalhadoresAparecemAoAbrirAEmpresa)
{
    QTreeView* vista = janela->VistaArvore();
    const TNoArvore* padaria = NoDaArvore(arvore, Padaria);
    const TNoArvore* metalurgica = NoDaArvore(arvore, Metalurgica);
    // Companies start unread: the tree is loaded lazily and holds no worker nodes yet.
    ASSERT_FALSE(padaria->Lido());
    ASSERT_FALSE(metalurgica->Lido());
    const QModelIndex p = janela->Modelo()->IndiceDoNo(padaria);
    // The model must report children for an unread company, or the view would draw no expand mark
    // and the clerk could never open it.
    EXPECT_TRUE(janela->Modelo()->hasChildren(p)) << "the expand mark shows before the read";

    vista->expand(p);
    // qWaitFor lets the event loop run in case the read happens after expand() returns; it gives
    // up after its default timeout.
    EXPECT_TRUE(QTest::qWaitFor([padaria] { return padaria->Lido(); }));
    // The fixture company has four bonds, and the first row is the one expected first in the
    // tree's order.
    ASSERT_EQ(janela->Modelo()->rowCount(p), 4);
    EXPECT_EQ(janela->Modelo()->index(0, 0, p).data().toString(), QStringLiteral("ÁLVARO SOUZA"));
    // A valid visual rect means the row was laid out under its parent, not just added to the
    // model.
    EXPECT_TRUE(vista->visualRect(janela->Modelo()->index(3, 0, p)).isValid()) << "painted under its company";
    EXPECT_FALSE(metalurgica->Lido()) << "only the opened company is read";

    // The right arrow on a company opens it as well.
    Selecionar(false, metalurgica);
    // Key clicks go to the focused widget, so the view needs focus for the arrow keys to act on
    // the tree.
    vista->setFocus();
    QTest::keyClick(vista, Qt::Key_Right);
    EXPECT_TRUE(vista->isExpanded(janela->Modelo()->IndiceDoNo(metalurgica)));
    EXPECT_EQ(janela->Modelo()->rowCount(janela->Modelo()->IndiceDoNo(metalurgica)), 4);
    // Down from an open company moves to its first worker and swaps in the worker form.
    QTest::keyClick(vista, Qt::Key_Down);
    ASSERT_NE(janela->NoSelecionado(), nullptr);
    EXPECT_EQ(janela->NoSelecionado()->Texto, QStringLiteral("ÁLVARO SOUZA"));
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmFuncionarios"));
}

// F5, like every command that rebuilds the tree, opens again, read anew,
// what the clerk had open, and selects the first node.
TEST_F(JanelaPrincipal, ReconstruirReabreOQueEstavaAberto)
{
    QTreeView* vista = janela->VistaArvore();
    TModeloArvore* m = janela->Modelo();
    // Answers through the view, so it checks what the clerk sees, not a flag in the model.
    auto aberto = [&](const TNoArvore* no) { return vista->isExpanded(m->IndiceDoNo(no)); };
    QAction* atualizar = janela->findChild<QAction*>(QStringLiteral("actAtualizar"));
    ASSERT_NE(atualizar, nullptr);
    const QString alvaro = QStringLiteral("ÁLVARO SOUZA"), eduardo = QStringLiteral("EDUARDO PIRES");
    // Reading and closing this company again checks that a rebuild reopens only what is open now,
    // not what was once read.
    vista->expand(m->IndiceDoNo(No(Padaria)));
    vista->collapse(m->IndiceDoNo(No(Padaria))); // read, then closed again
    Selecionar(false, No(Metalurgica, alvaro));
    // A worker node can have its own child, a pending name change, and its open state must also
    // survive the rebuild.
    vista->expand(m->IndiceDoNo(No(Metalurgica, eduardo)));

    // The same action as F5, triggered directly so no focus or shortcut is involved.
    atualizar->trigger();
    EXPECT_TRUE(aberto(No(Metalurgica)));
    EXPECT_TRUE(aberto(No(Metalurgica, eduardo))) << "its name divergence shows";
    EXPECT_FALSE(aberto(No(Padaria)));
    // After the rebuild a closed company is not read again, even though it had been read before.
    EXPECT_FALSE(No(Padaria)->Lido()) << "a closed company is not read";
    ASSERT_NE(janela->NoSelecionado(), nullptr);
    EXPECT_EQ(janela->NoSelecionado()->Nivel, 0);
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmResponsavel"));
    // A rebuild must raise no dialog; on failure the joined texts show which ones appeared.
    EXPECT_TRUE(roteiro.Mostrados.isEmpty()) << Textos(roteiro.Mostrados).join(u'|').toStdString();

    // Another workstation deleted a bond: the company opens without it.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = "
                                        "98765432000198 AND NU_PIS = 12034567899"));
    atualizar->trigger();
    EXPECT_TRUE(aberto(No(Metalurgica)));
    // The bond is gone from the reopened company, so the node lookup throws.
    EXPECT_THROW(No(Metalurgica, alvaro), std::runtime_error);
}

// A search result in a company never opened: the company is read and
// opened, the bond selected and its form shown.
TEST_F(JanelaPrincipal, LocalizarVinculoEmEmpresaFechadaAbreESeleciona)
{
    // Searches workers by PIS through the same search object the find dialog uses, then asks for
    // the first rows of the result.
    TPesquisaLocalizar pesquisa(b.Banco(), TAlvoLocalizar::Trabalhador, TChaveLocalizar::PIS,
                                QStringLiteral("12034567937"));
    const std::vector<TLinhaLocalizar> achados = pesquisa.Linhas(0, 10);
    ASSERT_EQ(achados.size(), 1u);
    ASSERT_FALSE(NoDaArvore(arvore, Metalurgica)->Lido());
    // IrParaResultado returns false when it cannot reach the result; here it must read the unread
    // company, open it and select the bond.
    ASSERT_TRUE(janela->IrParaResultado(achados[0].Resultado));
    const TNoArvore* no = janela->NoSelecionado();
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->Texto, QStringLiteral("EDUARDO PIRES"));
    EXPECT_EQ(no->Pai->Texto, Metalurgica);
    EXPECT_TRUE(janela->VistaArvore()->isExpanded(janela->Modelo()->IndiceDoNo(no->Pai)));
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmFuncionarios"));
    // Selecting through a search result also makes that bond's record current in the tree.
    EXPECT_EQ(arvore.Atual().PIS, 12034567937LL);
    // Only the company holding the result is read.
    EXPECT_FALSE(NoDaArvore(arvore, Padaria)->Lido());
}

TEST_F(JanelaPrincipal, FormMostradoPorNivelEAba)
{
    // Each case gives the tab, the node, the form object name expected and the expected state of
    // the form's own alter and delete buttons.
    struct Caso {
        bool movimento;
        QString empresa, trabalhador;
        const char* form;
        bool alterar, excluir; // the form's own buttons
    } casos[] = {
        {false, {}, {}, "frmResponsavel", true, false},
        {false, Padaria, {}, "frmEmpresas", true, true},
        {true, Padaria, {}, "frmEmpresas", false, false},
        {false, Padaria, QStringLiteral("ÁLVARO SOUZA"), "frmFuncionarios", true, true},
        {false, Padaria, QStringLiteral("CARLOS LIMA"), "frmFuncionarios", false, true},   // closed
        {false, Padaria, QStringLiteral("DANIELA ROCHA"), "frmFuncionarios", false, true}, // processed
        // The complement form's alteration button is "&Simulação": a participating worker's.
        {true, Padaria, QStringLiteral("BRUNO COSTA"), "frmDadosComplementares", true, false},
        {true, {}, {}, "frmAbreMovimento", false, false},
    };
    for (const Caso& c : casos) {
        Selecionar(c.movimento, No(c.empresa, c.trabalhador));
        const QWidget* form = janela->FormAtual();
        // A label naming the case, since a loop failure would otherwise not say which row broke.
        const std::string caso = (QString::fromLatin1(c.form) + u' ' + c.empresa + u' ' + c.trabalhador).toStdString();
        ASSERT_EQ(form->objectName().toStdString(), c.form) << caso;
        // Only forms built on TFramePadrao have alter and delete buttons. Other forms, such as the
        // opening panel, skip the button checks.
        if (auto* frame = qobject_cast<const TFramePadrao*>(form)) {
            EXPECT_EQ(frame->BotaoAlterar()->isEnabled(), c.alterar) << caso;
            // A delete button counts as offered only when it is both enabled and not hidden.
            EXPECT_EQ(frame->BotaoExcluir()->isEnabled() && !frame->BotaoExcluir()->isHidden(), c.excluir) << caso;
        }
        // Selecting a node never leaves navigation mode.
        EXPECT_EQ(ModoCadastro, mcNavegacao);
        // This invariant holds for every case: the current record always belongs to the selected
        // node.
        EXPECT_EQ(arvore.Atual().No, janela->NoSelecionado()) << "the selected node's record is current";
    }
    const auto* empresa = janela->FormEmpresas();
    // The company form still holds the last company shown, with its inscription displayed through
    // the mask.
    EXPECT_EQ(empresa->Campos->edtInscricao->text(), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(empresa->Campos->edtRazao->text(), Padaria);

    // The opening panel shows the open movement.
    TfrmAbreMovimento* painel = janela->PainelAbertura();
    EXPECT_EQ(painel->DataRecolhimento()->text(), QStringLiteral("20/05/2024"));
    EXPECT_FALSE(painel->DataRecolhimento()->isEnabled());
    EXPECT_TRUE(painel->BotaoSimulacao()->isEnabled());
    EXPECT_TRUE(painel->BotaoFechamento()->isEnabled());
    EXPECT_TRUE(painel->BotaoSalvar()->isHidden());
}

// The connection dies under the window (another attachment ends it): the next
// company clicked shows the error handler's message and a blank form, never a
// made-up "CEI / 000000000000".
TEST_F(JanelaPrincipal, EmpresaComConexaoPerdidaMostraOErroEFormVazio)
{
    Selecionar(false, No(Padaria));
    TfrmEmpresas* form = janela->FormEmpresas();
    ASSERT_EQ(form->Campos->edtRazao->text(), Padaria);

    // The window's own attachment id, read through the test helper, which shares the connection.
    const qint64 conexao = b.Valor(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    // A second connection on the same file; deleting the first attachment's monitoring row makes
    // the server end that connection.
    TIbxUtils outra;
    outra.DatabaseName = b.Arquivo();
    outra.UserName = Credenciais::Usuario;
    outra.Password = Credenciais::Senha;
    outra.Connect();
    outra.ExecuteSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {Sql::Numero(conexao)});

    // Cleared so that only the error from the next selection is counted.
    roteiro.Mostrados.clear();
    // Selecting the company must throw EBancoDados; reaching ADD_FAILURE means the load went on
    // without the database.
    try {
        Selecionar(false, No(Metalurgica));
        ADD_FAILURE() << "the load of a company on a lost connection must raise";
    } catch (const EBancoDados& e) {
        // Passes the error to the same handler the application uses, which shows exactly one error
        // dialog.
        TUtilitarios::TratarExcecao(QString(), e); // what the application's event handler does
    }
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Erro);
    // Every identifying field must be empty, so no stale or default values are left on screen
    // after the failed load.
    for (const QString& texto : {form->Campos->cmbTipo->currentText(), form->Campos->edtInscricao->Digitos(),
                                 form->Campos->edtRazao->text(), form->Campos->cmbUF->currentText()})
        EXPECT_TRUE(texto.isEmpty()) << texto.toStdString();
    EXPECT_FALSE(form->BotaoAlterar()->isEnabled());
    EXPECT_FALSE(form->BotaoExcluir()->isEnabled());
    // Exibir runs again on the failed company and still shows nothing, so the blank state is not
    // just left over from the first call.
    form->Exibir(); // shown again (as "&Cancelar" does), it stays blank
    EXPECT_TRUE(form->Campos->edtRazao->text().isEmpty());
}

TEST_F(JanelaPrincipal, EstadoDosComandosPorNoEAba)
{
    // Each case gives the tab, the node, the expected enabled state of five commands and the
    // object name of the context menu for that node.
    struct Caso {
        bool movimento;
        QString empresa, trabalhador;
        bool incluirEmpresa, incluirTrabalhador, alterar, excluir, retirar;
        const char* popup;
    } casos[] = {
        {false, {}, {}, true, false, true, false, false, "pmResponsavel"},
        {false, Padaria, {}, false, true, true, true, false, "pmEmpresa"},
        {false, Padaria, QStringLiteral("CARLOS LIMA"), false, false, false, true, false, "pmTrabalhador"},
        {false, Padaria, QStringLiteral("ÁLVARO SOUZA"), false, false, true, true, false, "pmTrabalhador"},
        {true, {}, {}, false, false, false, false, true, "pmMarcar"},
        {true, Padaria, {}, false, false, false, false, true, "pmDesmarcar"}, // participating, with closed
        {true, Padaria, QStringLiteral("BRUNO COSTA"), false, false, false, false, false, "pmDesmarcar"},
        {true, Padaria, QStringLiteral("DANIELA ROCHA"), false, false, false, false, true, "pmMarcar"},
        {true, Metalurgica, QStringLiteral("ÁLVARO SOUZA"), false, false, false, false, false, "pmMarcar"},
    };
    for (const Caso& c : casos) {
        Selecionar(c.movimento, No(c.empresa, c.trabalhador));
        // Names the tab as well, since the same node can expect different states on each tab.
        const std::string caso = ((c.movimento ? QStringLiteral("Movimento ") : QStringLiteral("Cadastro ")) + c.empresa
                                  + u' ' + c.trabalhador)
                                     .toStdString();
        EXPECT_EQ(C().actIncluirEmpresa->isEnabled(), c.incluirEmpresa) << caso;
        EXPECT_EQ(C().actIncluirTrabalhador->isEnabled(), c.incluirTrabalhador) << caso;
        EXPECT_EQ(C().actAlterar->isEnabled(), c.alterar) << caso;
        EXPECT_EQ(C().actExcluir->isEnabled(), c.excluir) << caso;
        EXPECT_EQ(C().actRetirarParticipaodeMovimento->isEnabled(), c.retirar) << caso;
        // PopupAtual must never be null for any of these nodes, or the right-click menu would have
        // nothing to show.
        ASSERT_NE(C().PopupAtual(), nullptr);
        EXPECT_EQ(C().PopupAtual()->objectName().toStdString(), c.popup) << caso;
    }

    // Only the worker in state 3 prints its processed guide.
    Selecionar(false, No(Padaria, QStringLiteral("DANIELA ROCHA")));
    // That worker is in state 3 in the fixture, which enables the guide printing action.
    EXPECT_TRUE(janela->findChild<QAction*>(QStringLiteral("actImprimirGuia"))->isEnabled());
    // The tool bar's "Novo" lives on the registration tab only.
    Selecionar(true, No(Padaria));
    EXPECT_FALSE(janela->findChild<QToolButton*>(QStringLiteral("tbNovo"))->isEnabled());
    // F8 on the movement tab does nothing.
    QTest::keyClick(janela.get(), Qt::Key_F8);
    EXPECT_FALSE(janela->FormEmpresas()->EmEdicao());
}

// "Novo" opens only a drop-down of the two inclusions: it is enabled exactly
// when one of them is, and out of the Tab order like "Relatórios".
TEST_F(JanelaPrincipal, NovoSegueOsItensDoSeuMenu)
{
    // The tool button and the File menu's "Novo" submenu share the same two inclusion items.
    auto* novo = janela->findChild<QToolButton*>(QStringLiteral("tbNovo"));
    auto* menuNovo = janela->findChild<QMenu*>(QStringLiteral("mnuNovo"));
    const struct {
        bool movimento;
        QString empresa, trabalhador;
        bool habilitado;
    } casos[] = {
        {false, {}, {}, true},
        {false, Padaria, {}, true},
        {false, Padaria, QStringLiteral("ÁLVARO SOUZA"), false},
        {false, Padaria, QStringLiteral("DANIELA ROCHA"), false},
        {true, {}, {}, false},
        {true, Padaria, {}, false},
        {true, Padaria, QStringLiteral("BRUNO COSTA"), false},
    };
    // In every case the button, the submenu and the any-item-enabled result must agree, which ties
    // the button to its items.
    for (const auto& c : casos) {
        Selecionar(c.movimento, No(c.empresa, c.trabalhador));
        const std::string caso = (c.empresa + u' ' + c.trabalhador).toStdString() + (c.movimento ? " M" : " C");
        EXPECT_EQ(novo->isEnabled(), c.habilitado) << caso;
        EXPECT_EQ(menuNovo->isEnabled(), c.habilitado) << caso;
        bool algumItem = false;
        for (QAction* a : novo->menu()->actions())
            algumItem = algumItem || a->isEnabled();
        EXPECT_EQ(algumItem, c.habilitado) << caso;
    }

    // Disabled, the picture is plainly faded, not the style's slight change.
    auto alfaMedio = [](const QImage& imagem) {
        qint64 soma = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                soma += qAlpha(imagem.pixel(x, y));
        return soma / std::max(1, imagem.width() * imagem.height());
    };
    const QIcon icone = novo->icon();
    // The disabled picture must average less than half the normal alpha. For example, a normal
    // average of 200 needs a disabled average below 100.
    EXPECT_LT(alfaMedio(icone.pixmap(24, QIcon::Disabled).toImage()) * 2,
              alfaMedio(icone.pixmap(24, QIcon::Normal).toImage()));

    // Neither drop-down button takes keyboard focus, so Tab skips them.
    for (const char* nome : {"tbNovo", "tbRelatorios"})
        EXPECT_EQ(janela->findChild<QToolButton*>(QString::fromLatin1(nome))->focusPolicy(), Qt::NoFocus) << nome;
}

// Long corporate names that differ only at their end stay whole: the column
// is as wide as the longest, the pane scrolls and the tooltip has the name.
TEST_F(JanelaPrincipal, NomesLongosNaoSaoCortados)
{
    // Two 40-character names that differ only in the last word, so a truncated column would show
    // them alike.
    const QString alfa = QStringLiteral("COMERCIO DE MATERIAIS DE CONSTRUCAO ALFA");
    const QString beta = QStringLiteral("COMERCIO DE MATERIAIS DE CONSTRUCAO BETA");
    ASSERT_EQ(alfa.size(), 40);
    int n = 0;
    // n++ gives the second company an inscription one above the first, so the two inserted rows
    // never collide.
    for (const QString& nome : {alfa, beta})
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                            "NO_RAZAO_SOCIAL, SG_UF, IC_ESTADO_EMPRESA) VALUES (2, ?, ?, 'SP', 'E')"),
                             {Sql::Numero(111111111110 + n++), Sql::TextoLiteral(nome)});
    // Rebuilds the tree from the database so the two new companies get nodes.
    RecarregarArvore(b.Contexto(), 0);
    // Mostrar shows the window maximized, which gives the splitter room to resize.
    janela->Mostrar();
    EXPECT_TRUE(janela->isMaximized());

    QTreeView* vista = janela->VistaArvore();
    auto* divisor = janela->findChild<QSplitter*>();
    // The tree pane gets 160 pixels and the rest goes to the form side, narrower than the long
    // names.
    divisor->setSizes({160, divisor->width() - 160}); // a pane narrower than the names
    // Lets the layout apply the new sizes before the view's geometry is measured.
    QApplication::processEvents();
    // A precondition: the pane must really be narrower than the name, or the checks below would
    // prove nothing.
    ASSERT_LT(vista->viewport()->width(), vista->fontMetrics().horizontalAdvance(alfa));
    const QModelIndex indice = janela->Modelo()->IndiceDoNo(No(alfa));
    EXPECT_EQ(indice.data(Qt::ToolTipRole).toString(), alfa);
    // The item rectangle spans at least the text width, so the column grew instead of cutting the
    // name.
    EXPECT_GE(vista->visualRect(indice).right() - vista->visualRect(indice).left(),
              vista->fontMetrics().horizontalAdvance(alfa));
    // A non-zero maximum means the pane can scroll sideways to the rest of the name.
    EXPECT_GT(vista->horizontalScrollBar()->maximum(), 0);
}

TEST_F(JanelaPrincipal, EditarDesabilitaTudoForaDoFormAteSalvarOuCancelar)
{
    Selecionar(false, No(Padaria));
    ASSERT_TRUE(JanelaHabilitada());
    // F8 is pressed on the window, not on the form, so it goes through the shortcut.
    janela->VistaArvore()->setFocus();
    QTest::keyClick(janela.get(), Qt::Key_F8);
    TfrmEmpresas* form = janela->FormEmpresas();
    ASSERT_TRUE(form->EmEdicao());
    EXPECT_EQ(ModoCadastro, mcAlteracao);
    // While editing, only the form remains usable; tabs, tree, menus and tool bar are all off.
    EXPECT_TRUE(JanelaDesabilitada());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->BotaoSalvar()->isVisible() && form->BotaoSalvar()->isEnabled());
    EXPECT_TRUE(form->BotaoCancelar()->isVisible());
    EXPECT_FALSE(form->BotaoAlterar()->isVisible());
    EXPECT_FALSE(form->BotaoExcluir()->isVisible());
    // F9 is disabled during editing, so no delete confirmation appears.
    QTest::keyClick(janela.get(), Qt::Key_F9); // no delete while editing
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());

    // Focus moves into the form on editing, so Escape below is delivered inside it.
    EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget())) << "the keyboard follows the edit";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape is handled as the cancel button; qWaitFor allows for handling after the key event
    // returns.
    EXPECT_TRUE(QTest::qWaitFor([form] { return !form->EmEdicao(); })) << "Escape is \"&Cancelar\"";
    EXPECT_EQ(ModoCadastro, mcNavegacao);
    EXPECT_TRUE(JanelaHabilitada());
    EXPECT_TRUE(form->BotaoAlterar()->isVisible());

    // "&Salvar" leaves the edit state as well, after the form's own saving.
    form->BotaoAlterar()->click();
    EXPECT_TRUE(JanelaDesabilitada());
    // Valid values, so saving gets past the form's checks and asks its confirmation question.
    form->Campos->edtDDD->setText(QStringLiteral("0011"));
    form->Campos->edtTelefone->setText(QStringLiteral("32224444"));
    form->BotaoSalvar()->click();
    EXPECT_FALSE(form->EmEdicao());
    EXPECT_TRUE(JanelaHabilitada());
    // The empty answer queue still answers the confirmation, and the saved message follows; both
    // are recorded.
    ASSERT_EQ(roteiro.Mostrados.size(), 2) << "the question, then the saved message";
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Confirmacao);

    // A command that opens another window disables the main window meanwhile.
    bool desabilitada = false;
    // Records the window state at the moment a dialog appears, then answers as the scripted
    // interface would.
    struct TEspia : TInterfaceRoteirizada {
        std::function<void()> aoMostrar;
        TResultadoMensagem MostrarDialogo(const TDialogoMensagem& d) override
        {
            aoMostrar();
            return TInterfaceRoteirizada::MostrarDialogo(d);
        }
    } espia;
    espia.aoMostrar = [&] { desabilitada = JanelaDesabilitada(); };
    // Replaces roteiro for the rest of the test, so later dialogs go to the spy.
    DefinirInterfaceUsuario(&espia);
    janela->findChild<QAction*>(QStringLiteral("actArquivosEnviados"))->trigger();
    // The window was disabled while the other window was open, and it is enabled again after it
    // closes.
    EXPECT_TRUE(desabilitada);
    EXPECT_TRUE(JanelaHabilitada());
}

TEST_F(JanelaPrincipal, ComandosAindaNaoDisponiveisAvisam)
{
    // Commands that work, and the report commands (they open the preview).
    const QStringList reais =
        QStringLiteral(
            "actIncluirEmpresa actIncluirTrabalhador actAlterar actExcluir actSair actAjuda actSiteVorna actSobre "
            "actImportarFolha actRetirarFechamento actLocalizar mnuReceberArquivos actCargaGuias actCargaSaldo "
            "actCargaOcorrencia actAtualizar actSolicitarSaldo actImportarIndices actSolicitarReenvio actMarcarNo "
            "actMarcarTodos actDesmarcarNo actMarcarParticipacao actDesmarcarParticipacao "
            "actRetirarParticipaodeMovimento actSaldoRescisorio actRelGuias actRelEmpresa "
            "actRelAlteracaoCadastral actIncFolha actIncFechamento actIncSaldo actIncGuias actIncChave "
            "actRelOcorrenciaSaldo actRelTrabalhador actImprimirGuia actFazerBackup actRestaurarBackup actRestaurarBackup133 "
            "actArquivosEnviados actReenvioRejeitado actRelOcorrenciaChave")
            .split(u' ');
    for (QAction* a : janela->findChildren<QAction*>()) {
        // Skips unnamed actions, tool bar entries, submenu actions, listed commands and names with
        // an underscore.
        if (a->objectName().isEmpty() || a->objectName().startsWith(QStringLiteral("tb")) || a->menu()
            || reais.contains(a->objectName()) || a->objectName().contains(u'_'))
            continue;
        roteiro.Mostrados.clear();
        // A disabled action ignores trigger(), so each one is enabled first to reach its handler.
        a->setEnabled(true);
        a->trigger();
        // Exactly one informational dialog, whose text ends with the not-yet-available sentence.
        ASSERT_EQ(roteiro.Mostrados.size(), 1) << a->objectName().toStdString();
        EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Informacao);
        EXPECT_TRUE(
            roteiro.Mostrados[0].Texto.endsWith(QStringLiteral(" ainda não está disponível nesta versão do sistema.")))
            << roteiro.Mostrados[0].Texto.toStdString();
        // The warning must not leave the window disabled.
        EXPECT_TRUE(JanelaHabilitada()) << a->objectName().toStdString();
    }
    // A name in the list that is no action would hide a command from this test.
    for (const QString& nome : reais)
        EXPECT_NE(janela->findChild<QAction*>(nome), nullptr) << nome.toStdString();
}

TEST_F(JanelaPrincipal, BotaoDireitoSelecionaONo)
{
    QTreeView* vista = janela->VistaArvore();
    const QModelIndex metalurgica = janela->Modelo()->IndiceDoNo(No(Metalurgica));
    // Clicked at the centre of the company's row, in viewport coordinates as the view's mouse
    // handling expects.
    QTest::mouseClick(vista->viewport(), Qt::RightButton, Qt::NoModifier, vista->visualRect(metalurgica).center());
    EXPECT_EQ(janela->NoSelecionado(), No(Metalurgica));
    // The right click both selects the node and picks the company context menu.
    EXPECT_EQ(C().PopupAtual()->objectName(), QStringLiteral("pmEmpresa"));
}

TEST_F(JanelaPrincipal, TecladoTrocaAbaEAbreMenu)
{
    // Alt plus the tab caption's mnemonic letter switches tabs; the movement tab shows the opening
    // panel at the root.
    QTest::keyClick(janela.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(janela->Abas()->currentIndex(), 1);
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmAbreMovimento"));
    QTest::keyClick(janela.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(janela->Abas()->currentIndex(), 0);

    // Down the tree with the arrows: the root, then the first company.
    janela->VistaArvore()->setFocus();
    // From the root, Down reaches the first company in the tree, which is the Metalurgica
    // constant.
    QTest::keyClick(janela->VistaArvore(), Qt::Key_Down);
    EXPECT_EQ(janela->NoSelecionado(), No(Metalurgica));
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmEmpresas"));
}

class Divergencia : public JanelaPrincipal {
protected:
    // PIS of the fixture worker with a pending name change; the queries below use the same number
    // written out.
    static constexpr qint64 PIS = 12034567937LL;
    // Looked up anew on each call, because answering the question can rename or rebuild the node.
    const TNoArvore* Eduardo() const { return No(Metalurgica, QStringLiteral("EDUARDO PIRES")); }
    // Counts change rows still awaiting confirmation for that worker.
    int Pendentes() const
    {
        return b.Contar(QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE NU_PIS = 12034567937 AND "
                                       "IC_CONFIRMACAO = 'N'"));
    }
    // Queues the single answer, then selects the change node, the worker's first child, which
    // raises the question.
    void SelecionarAlteracao(TResultadoMensagem resposta)
    {
        roteiro.Respostas = {resposta};
        Selecionar(false, Eduardo()->Filhos.front().get());
        QTest::qWait(20); // the question comes once the selection is over
    }
};

// Answering No adopts the stored alternative name, leaves nothing pending and drops the change
// child. The renamed worker stays selected with its form.
TEST_F(Divergencia, NaoAdotaONomeDaOperadora)
{
    SelecionarAlteracao(TResultadoMensagem::Nao);
    ASSERT_GE(roteiro.Mostrados.size(), 1);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QStringLiteral("990301 - ")));
    // No is the default button, so a plain Enter would not adopt the change.
    EXPECT_EQ(roteiro.Mostrados[0].BotaoPadrao, TBotaoMensagem::Nao);
    EXPECT_EQ(Nome(PIS), QStringLiteral("EDUARDO PIRES FILHO"));
    EXPECT_EQ(Pendentes(), 0);
    const TNoArvore* eduardo = No(Metalurgica, QStringLiteral("EDUARDO PIRES FILHO"));
    EXPECT_TRUE(eduardo->Filhos.empty());
    EXPECT_EQ(janela->NoSelecionado(), eduardo);
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmFuncionarios"));
}

TEST_F(Divergencia, SimConfirmaAAlteracaoCadastral)
{
    SelecionarAlteracao(TResultadoMensagem::Sim);
    // Yes shows a message with that code once, keeps the tree's name, marks the change as
    // confirmed, removes the child and keeps the worker selected.
    EXPECT_EQ(Textos(roteiro.Mostrados).filter(QStringLiteral("990302")).size(), 1);
    EXPECT_EQ(Nome(PIS), QStringLiteral("EDUARDO PIRES"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE IC_CONFIRMACAO = 'S'")), 1);
    EXPECT_TRUE(Eduardo()->Filhos.empty());
    EXPECT_EQ(janela->NoSelecionado(), Eduardo());
}

TEST_F(Divergencia, CancelarOuNomeInvalidoNaoMudaNada)
{
    // Cancel leaves the pending row, the child node and the name as they were, and moves the
    // selection to the worker.
    SelecionarAlteracao(TResultadoMensagem::Cancelar);
    EXPECT_EQ(Pendentes(), 1);
    EXPECT_EQ(Eduardo()->Filhos.size(), 1u);
    EXPECT_EQ(janela->NoSelecionado(), Eduardo());

    // The operator's name fails the worker-name rule: "99" + its number, nothing stored.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET NO_EMPREGADO = 'EDUARDO PIRES 2' "
                                        "WHERE NU_EMPREGADO_VORNA = 502"));
    // Rebuilds so the tree reads the changed row.
    RecarregarArvore(b.Contexto(), 0);
    roteiro.Mostrados.clear();
    SelecionarAlteracao(TResultadoMensagem::Nao);
    // The question, then the error whose text starts with the code; nothing is stored and the
    // selection returns to the worker.
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_TRUE(roteiro.Mostrados[1].Texto.startsWith(QStringLiteral("990093 - ")));
    EXPECT_EQ(roteiro.Mostrados[1].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(Pendentes(), 1);
    EXPECT_EQ(Nome(PIS), QStringLiteral("EDUARDO PIRES"));
    EXPECT_EQ(janela->NoSelecionado(), Eduardo());
}

// Cancelled after a click on the change node, the highlight is on the worker,
// not only the current row.
TEST_F(Divergencia, CancelarComOMouseDestacaOTrabalhador)
{
    QTreeView* vista = janela->VistaArvore();
    vista->expand(janela->Modelo()->IndiceDoNo(No(Metalurgica)));
    vista->expand(janela->Modelo()->IndiceDoNo(Eduardo()));
    const QModelIndex alteracao = janela->Modelo()->IndiceDoNo(Eduardo()->Filhos.front().get());
    const QModelIndex trabalhador = janela->Modelo()->IndiceDoNo(Eduardo());
    // Scrolled into view so the click's centre point lies inside the viewport.
    vista->scrollTo(alteracao);
    roteiro.Respostas = {TResultadoMensagem::Cancelar};
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, vista->visualRect(alteracao).center());
    // Waits for the question raised after the click, then waits again so the cancel is fully
    // handled before checking.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !roteiro.Mostrados.isEmpty(); }));
    QTest::qWait(20);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QStringLiteral("990301 - ")));
    EXPECT_EQ(vista->currentIndex(), trabalhador);
    // Both the current index and the selection are on the worker, so the highlight follows the
    // cancelled change.
    EXPECT_EQ(vista->selectionModel()->selectedIndexes(), QModelIndexList{trabalhador});
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmFuncionarios"));
    EXPECT_EQ(Pendentes(), 1);
}

class Abertura : public JanelaPrincipal {
protected:
    // Every Abertura test starts on the movement tab at the root, where the opening panel is
    // shown.
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        Selecionar(true, arvore.Raiz());
        painel = janela->PainelAbertura();
    }
    // The stored payment date as text, read from the database to prove a refusal wrote nothing.
    QString Gravada() const
    {
        return b.Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    }
    // Clearing first makes each case type into an empty field instead of appending to the last
    // one.
    void Digitar(const QString& texto)
    {
        painel->DataRecolhimento()->clear();
        QTest::keyClicks(painel->DataRecolhimento(), texto);
    }
    TfrmAbreMovimento* painel = nullptr;
};

TEST_F(Abertura, DatasRecusadasNaoGravamNada)
{
    // A new opening enters editing: the date becomes editable, the other buttons hide and the
    // window is disabled.
    painel->BotaoNovaAbertura()->click();
    ASSERT_TRUE(painel->Editando());
    EXPECT_TRUE(JanelaDesabilitada());
    EXPECT_TRUE(painel->DataRecolhimento()->isEnabled());
    EXPECT_TRUE(painel->BotaoNovaAbertura()->isHidden());
    EXPECT_TRUE(painel->BotaoSimulacao()->isHidden());

    // Each entry is typed and saved. Every case must keep editing and leave the stored date as it
    // was, showing either the message with that prefix or none.
    const struct {
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"31022024", "FE0063"}, // not a date
        {"", "FE0062"},         // empty
        {"10062024", "FE0201"}, // outside the window 10/05 to 09/06/2024
        {"26052024", "FE0397"}, // a Sunday inside the window
        {"22052024", nullptr},  // a business day missing from the table: refused without a message
    };
    for (const auto& c : casos) {
        roteiro.Mostrados.clear();
        Digitar(QString::fromLatin1(c.digitado));
        painel->BotaoSalvar()->click();
        EXPECT_TRUE(painel->Editando()) << c.digitado;
        if (c.mensagem) {
            ASSERT_EQ(roteiro.Mostrados.size(), 1) << c.digitado;
            EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QString::fromLatin1(c.mensagem))) << c.digitado;
        } else {
            EXPECT_TRUE(roteiro.Mostrados.isEmpty()) << c.digitado;
        }
        EXPECT_EQ(Gravada(), QStringLiteral("20/05/2024"));
    }
    // The last case shows no message, so the list is still empty here.
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    // Typed again to check that the refusal message quotes the accepted window.
    Digitar(QStringLiteral("10062024"));
    painel->BotaoSalvar()->click();
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.contains(QStringLiteral("10/05/2024 à 09/06/2024")));

    // "&Cancelar" (Alt+C, the tab "&Cadastro" being disabled) puts the remembered date back.
    QTest::keyClick(janela.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !painel->Editando(); }));
    EXPECT_EQ(janela->Abas()->currentIndex(), 1);
    EXPECT_EQ(painel->DataRecolhimento()->text(), QStringLiteral("20/05/2024"));
    // Cancelling restores both the field and the context date read from the database.
    EXPECT_EQ(b.Contexto().DataPagamento, EncodeDate(2024, 5, 20));
    EXPECT_TRUE(JanelaHabilitada());
}

TEST_F(Abertura, DataDaTabelaGravaEOfereceOComplemento)
{
    painel->BotaoNovaAbertura()->click();
    // A date the table accepts: saving writes it, updates the context and asks whether to add
    // complements.
    Digitar(QStringLiteral("21052024"));
    roteiro.Respostas = {TResultadoMensagem::Sim};
    painel->BotaoSalvar()->click();
    EXPECT_FALSE(painel->Editando());
    EXPECT_EQ(Gravada(), QStringLiteral("21/05/2024"));
    EXPECT_EQ(b.Contexto().DataPagamento, EncodeDate(2024, 5, 21));
    EXPECT_TRUE(painel->BotaoSimulacao()->isEnabled());
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("Deseja Incluir Complemento Saldo?"));
    // The first open worker's complements are shown.
    EXPECT_EQ(janela->Abas()->currentIndex(), 1);
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmDadosComplementares"));
    // Answering Yes shows the complements form of the first open worker, whose record state is 0.
    EXPECT_EQ(janela->NoSelecionado()->Registro->Estado, 0);
    EXPECT_TRUE(JanelaHabilitada());
}

TEST_F(Abertura, SemAberturaSimulacaoEFechamentoDesabilitados)
{
    // With the opening row deleted and the tree rebuilt, the context has no date and the masked
    // field shows only its separators.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    RecarregarArvore(b.Contexto(), 0);
    EXPECT_EQ(b.Contexto().DataPagamento, DataNula);
    EXPECT_EQ(painel->DataRecolhimento()->text(), QStringLiteral("//"));
    EXPECT_FALSE(painel->BotaoSimulacao()->isEnabled());
    EXPECT_FALSE(painel->BotaoFechamento()->isEnabled());
}

TEST_F(JanelaPrincipal, SairEncerraAConexaoEFecha)
{
    // A file placed in the temporary folder, which leaving the application must delete.
    QFile temporario(b.Pasta() + QStringLiteral("/KVTA/TEMP/lixo.txt"));
    QDir().mkpath(b.Pasta() + QStringLiteral("/KVTA/TEMP"));
    ASSERT_TRUE(temporario.open(QIODevice::WriteOnly));
    temporario.close();
    janela->findChild<QAction*>(QStringLiteral("actSair"))->trigger();
    // Sair disconnects the database, hides the window and empties the temporary folder.
    EXPECT_FALSE(b.Banco().Connected);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(temporario.exists());
}

// The registration form base, on a small form of its own.
class FormTeste : public TFramePadrao {
public:
    // A minimal TFramePadrao with one field of each kind, each given a non-default value so
    // clearing can be seen.
    FormTeste()
    {
        nome = new QLineEdit(this);
        // A maximum of five characters makes typing five letters fill the field, which is what
        // AvancarAoPreencher reacts to.
        nome->setMaxLength(5);
        data = new TEditData(this);
        lista = new QComboBox(this);
        lista->addItems({QStringLiteral("A"), QStringLiteral("B")});
        lista->setCurrentIndex(1);
        numero = new QSpinBox(this);
        numero->setValue(7);
        ultimo = new QLineEdit(this);
        for (QWidget* w : std::initializer_list<QWidget*>{nome, data, lista, numero, ultimo})
            Corpo()->addWidget(w);
    }
    // Counts calls instead of loading data, so the base class can be driven without a database.
    void Exibir() override { ++exibido; }
    QLineEdit* nome;
    TEditData* data;
    QComboBox* lista;
    QSpinBox* numero;
    QLineEdit* ultimo;
    int exibido = 0;
};

TEST(FramePadrao, AlterarEmInclusaoLimpaOsCampos)
{
    FormTeste form;
    form.nome->setText(QStringLiteral("ABC"));
    form.data->DefinirData(EncodeDate(2024, 5, 20));
    ModoCadastro = mcNavegacao;
    // In navigation mode, Alterar switches to alteration and keeps the field values.
    form.Alterar();
    EXPECT_EQ(ModoCadastro, mcAlteracao);
    EXPECT_EQ(form.nome->text(), QStringLiteral("ABC"));
    form.Cancelar();
    EXPECT_EQ(ModoCadastro, mcNavegacao);

    ModoCadastro = mcInclusao;
    // In inclusion mode, Alterar keeps the mode and clears every field: empty text, null date, no
    // combo item and a spin value of 0.
    form.Alterar();
    EXPECT_EQ(ModoCadastro, mcInclusao);
    EXPECT_TRUE(form.nome->text().isEmpty());
    EXPECT_TRUE(form.data->Vazia());
    EXPECT_EQ(form.data->Data(), DataNula);
    EXPECT_EQ(form.lista->currentIndex(), -1);
    EXPECT_EQ(form.numero->value(), 0);
    EXPECT_EQ(form.Titulo(), QStringLiteral("Cadastro de ..."));
    // Puts the global mode back for later tests.
    ModoCadastro = mcNavegacao;
}

TEST(FramePadrao, FiltrosDeTecla)
{
    const struct {
        TFramePadrao::TFiltro filtro;
        const char* digitado;
        const char* fica;
    } casos[] = {
        {TFramePadrao::TFiltro::Digitos, "a1 b2-3", "123"},
        {TFramePadrao::TFiltro::Letras, "Jo1ao da-Silva", "Joao daSilva"},
        {TFramePadrao::TFiltro::LetrasDigitos, "Rua 7, n.10", "Rua 7 n10"},
    };
    // Each case types a string through the filter and then presses Backspace. For example, "a1
    // b2-3" keeps "123", and Backspace leaves "12".
    for (const auto& c : casos) {
        QLineEdit campo;
        TFramePadrao::FiltrarTeclas(&campo, c.filtro);
        QTest::keyClicks(&campo, QString::fromLatin1(c.digitado));
        // Backspace must pass the filter, so the expected text loses its last kept character.
        QTest::keyClick(&campo, Qt::Key_Backspace);
        QString esperado = QString::fromLatin1(c.fica);
        esperado.chop(1);
        EXPECT_EQ(campo.text(), esperado) << c.digitado;
    }
}

TEST(FramePadrao, AvancaAoPreencher)
{
    FormTeste form;
    form.show();
    QApplication::setActiveWindow(&form);
    // Only the name and date fields move focus on when filled.
    for (QWidget* w : std::initializer_list<QWidget*>{form.nome, form.data})
        form.AvancarAoPreencher(w);
    form.nome->setFocus();
    // The fifth letter fills the five-character field, so focus goes to the next widget in order,
    // the date field.
    QTest::keyClicks(form.nome, QStringLiteral("ABCDE"));
    EXPECT_EQ(form.nome->text(), QStringLiteral("ABCDE"));
    EXPECT_TRUE(form.data->hasFocus());
    // Text placed at once (a paste, a correction) never moves on: only the
    // typed character that fills the field does.
    form.data->setText(QStringLiteral("31/02/2024"));
    EXPECT_TRUE(form.data->hasFocus());
    form.data->setText(QStringLiteral("20/05/2024"));
    EXPECT_TRUE(form.data->hasFocus());
    EXPECT_EQ(form.data->Data(), EncodeDate(2024, 5, 20));

    // Typed, the last character moves on at once.
    form.data->clear();
    form.data->setFocus();
    // Eight typed digits fill the date; the last key moves focus to the combo box.
    QTest::keyClicks(form.data, QStringLiteral("21052024"));
    EXPECT_EQ(form.data->Data(), EncodeDate(2024, 5, 21));
    EXPECT_TRUE(form.lista->hasFocus());
}

TEST(Importacao, SoAceitaDRAVRE)
{
    QTemporaryDir pasta;
    // Creates the candidate files so that existence is not what rejects the wrong names.
    for (const char* nome : {"DRAV.re", "drav.RE", "DRAV.txt", "XDRAV.re"}) {
        QFile f(pasta.path() + u'/' + QString::fromLatin1(nome));
        f.open(QIODevice::WriteOnly);
    }
    EXPECT_TRUE(ArquivoImportacaoAceito(pasta.path() + QStringLiteral("/DRAV.re")));
    EXPECT_TRUE(ArquivoImportacaoAceito(pasta.path() + QStringLiteral("/drav.RE")));
    EXPECT_FALSE(ArquivoImportacaoAceito(pasta.path() + QStringLiteral("/DRAV.txt")));
    EXPECT_FALSE(ArquivoImportacaoAceito(pasta.path() + QStringLiteral("/XDRAV.re")));
    // A missing file is refused even with the accepted name.
    EXPECT_FALSE(ArquivoImportacaoAceito(pasta.path() + QStringLiteral("/outra/DRAV.re"))) << "must exist";
    EXPECT_FALSE(ArquivoImportacaoAceito(pasta.path())) << "a folder is not the file";
}

// Rules that the fixture's nodes do not reach.
TEST(RegrasComandos, CasosDeBorda)
{
    // Built by aggregate initialization, with omitted fields taking their defaults, to reach
    // states the fixture's nodes never show.
    TSituacaoSelecao empresaFechada{false, 1, 2, true, true};
    TEstadoComandos e = CalcularEstadoComandos(empresaFechada);
    EXPECT_FALSE(e.Alterar) << "a closed company cannot be altered";
    EXPECT_TRUE(e.Excluir) << "but it can be deleted";

    // The same closed company on the movement tab: the marking popup, marking off, withdrawal of
    // closing on and no delete.
    empresaFechada.Movimento = true;
    e = CalcularEstadoComandos(empresaFechada);
    EXPECT_EQ(e.Popup, TPopup::Marcar);
    EXPECT_FALSE(e.MarcarNo.Habilitado);
    EXPECT_TRUE(e.RetirarFechamento);
    EXPECT_FALSE(e.Excluir) << "a closed bond's complements stay";

    // A change node allows neither marking nor searching.
    TSituacaoSelecao alteracao{true, 3, 0};
    e = CalcularEstadoComandos(alteracao);
    EXPECT_FALSE(e.MarcarNo.Habilitado);
    EXPECT_FALSE(e.Localizar);

    // The "&Editar" menu treats a processed worker like a closed one.
    TSituacaoSelecao processado{true, 2, 3};
    e = CalcularEstadoComandos(processado);
    EXPECT_TRUE(e.EditarRetirar.Habilitado);
    EXPECT_FALSE(e.EditarMarcar.Habilitado);
    EXPECT_TRUE(e.EditarMarcar.Visivel);
    EXPECT_FALSE(e.EditarDesmarcar.Visivel);

    // The root shows the "all" items; "Desmarcar" (all) only while someone takes part.
    TSituacaoSelecao raiz{true, 0, 0};
    raiz.AlgumNaoParticipante = true;
    e = CalcularEstadoComandos(raiz);
    EXPECT_FALSE(e.MarcarNo.Visivel);
    EXPECT_TRUE(e.MarcarTodos.Visivel && e.MarcarTodos.Habilitado);
    EXPECT_FALSE(e.Simulacao.Habilitado);
    EXPECT_FALSE(e.DesmarcarTodos.Visivel);
    raiz.AlgumParticipante = true;
    e = CalcularEstadoComandos(raiz);
    EXPECT_TRUE(e.DesmarcarTodos.Visivel);
    EXPECT_TRUE(e.EditarTodos);
    // On the registration tab, the Editar menu hides its marking entry.
    EXPECT_FALSE(CalcularEstadoComandos(TSituacaoSelecao{false, 0}).EditarMarcar.Visivel)
        << "participation lives on the movement tab";
}

} // namespace

// The participation commands keep the tree in step with the stored states;
// a closed worker is refused and stays as it was.
TEST_F(JanelaPrincipal, MarcarEDesmarcarMantemAArvoreComOBanco)
{
    // Bonds read and companies whether read or not.
    const auto emPasso = [&] {
        for (const auto& empresa : arvore.Raiz()->Filhos) {
            const TRecArvore& e = *empresa->Registro;
            EXPECT_EQ(e.Estado, arvore.SituacaoEmpresa(e.TipoInscricao, e.Inscricao)) << empresa->Texto.toStdString();
        }
        int trabalhadores = 0;
        for (const auto& r : arvore.Registros()) {
            if (!r->EhTrabalhador())
                continue;
            ++trabalhadores;
            // The WHERE clause comes from the bond key and is bound with the record's own
            // parameters, so each row reads exactly its bond.
            const int estado = b.Banco()
                                   .OpenQuery(QStringLiteral("SELECT COALESCE(IC_ESTADO_MOVIMENTO, 0) FROM "
                                                             "VTQTBG04_VINCULO_EMPREGATICIO WHERE ")
                                                  + TChaveVinculo::Condicao(),
                                              r->Parametros())
                                   ->Fields(0)
                                   .AsInteger();
            EXPECT_EQ(r->Estado, estado) << r->No->Texto.toStdString();
        }
        EXPECT_GT(trabalhadores, 0);
    };
    // Selects the node on the movement tab, queues the answers in the order the questions come,
    // triggers the action by name and checks the tree against the database.
    const auto disparar = [&](const char* acao, const TNoArvore* no, QList<TResultadoMensagem> respostas) {
        Selecionar(true, no);
        roteiro.Mostrados.clear();
        roteiro.Respostas = std::move(respostas);
        janela->findChild<QAction*>(QLatin1String(acao))->trigger();
        emPasso();
    };
    // Reached through a worker, which reads that company while the other one stays unread.
    const TNoArvore* zeta = No(QStringLiteral("METALURGICA ZETA S A"), QStringLiteral("EDUARDO PIRES"))->Pai;
    ASSERT_FALSE(No(Padaria)->Lido()) << "one company read, the other not";
    disparar("actMarcarNo", zeta,
             {TResultadoMensagem::Nao, TResultadoMensagem::Nao, TResultadoMensagem::OK, TResultadoMensagem::OK});
    disparar("actMarcarTodos", arvore.Raiz(),
             {TResultadoMensagem::Nao, TResultadoMensagem::Nao, TResultadoMensagem::OK, TResultadoMensagem::OK});

    // Keeps the last child in state 2; the assert stops the test if none exists.
    const TNoArvore* gabriel = nullptr;
    for (const auto& f : zeta->Filhos)
        if (f->Registro->Estado == 2)
            gabriel = f.get();
    ASSERT_NE(gabriel, nullptr);
    // Unmarking that worker is refused with a single message, and its state stays 2.
    disparar("actDesmarcarNo", gabriel, {});
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("O item selecionado não pode ser modificado."));
    EXPECT_EQ(gabriel->Registro->Estado, 2);

    // The popup's own copy of the unmark-all action resets the company to state 0.
    disparar("actDesmarcarTodos_pmMarcar", zeta, {});
    EXPECT_EQ(zeta->Registro->Estado, 0);
    // Withdrawing the closing with a Yes answer returns the worker to state 0.
    disparar("actRetirarParticipaodeMovimento", gabriel, {TResultadoMensagem::Sim});
    EXPECT_EQ(gabriel->Registro->Estado, 0);
}
