// The registration screens driven by key and mouse events on the real
// widgets of the main window: what the clerk types reaches the database whole
// or not at all, and the navigation tree follows.
#include "app/ComandosCadastro.h"
#include "app/TContexto.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "exchange/TSimulacao.h"
#include "model/TArvore.h"
#include "model/TModeloArvore.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"
#include "support/GeradorEscritorio.h"
#include "support/ValoresHostis.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/RecarregarArvore.h"
#include "ui/TComandosPrincipal.h"
#include "ui/TEditData.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmAbreMovimento.h"
#include "ui/TfrmDadosComplementares.h"
#include "ui/TfrmEmpresas.h"
#include "ui/TfrmFuncionarios.h"
#include "ui/TfrmPrincipal.h"
#include "ui/TfrmResponsavel.h"
#include "ui/TfrmSaldoRecisorio.h"
#include "util/Credenciais.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the main window's registration forms (responsible party, companies, workers, complements
// and balance base) with simulated keys and clicks over a test database seeded with the tree
// scenery, then checks stored rows, shown message codes, focus and the navigation tree. The
// Cadastro fixture builds the window and installs a scripted interface: its Mostrados list
// collects each dialog shown, and its Respostas supply answers to questions in order. Derived
// fixtures add the scenery's worker, a movement state, FGTS account rows or a second database
// connection. Modal dialogs are driven by zero-delay timers armed before the click that opens
// them, and a later timer rejects any dialog left open. The last test compares rows saved through
// the window with rows saved by the command line on two separate databases.
const QString Padaria = QStringLiteral("PADARIA BOM PAO LTDA");
const QString Metalurgica = QStringLiteral("METALURGICA ZETA S A");
// CNPJPadaria is the inscription of the stored company shown as Padaria, since the delete test
// counts that company's rows by it. CNPJNovo is the inscription typed for a new company, and it is
// expected to be absent until a save succeeds.
constexpr qint64 CNPJPadaria = 12345678000195LL;
constexpr qint64 CNPJNovo = 11444777000161LL;

// The code at the head of a shown message ("100177 - ...").
QString Codigo(const TDialogoMensagem& d) { return d.Texto.section(u' ', 0, 0); }

// The field is focused before typing so the key events reach it as they would for a clerk, along
// with any focus-in handling. An empty text sends no keys but still moves the focus, and one test
// uses it only for that.
void Digitar(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    QTest::keyClicks(campo, texto);
}

// A drop-down list walked with the arrow keys down to the item that starts with the text.
void Escolher(QComboBox* lista, const QString& inicio)
{
    // Home puts the list on its first item, so the search is the same whatever was selected
    // before.
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Home);
    // The loop is bounded by count()+1 presses, so a prefix that no item has ends the loop instead
    // of spinning. Because this is a void helper, the ASSERT below returns only from Escolher and
    // the calling test keeps running with the wrong item.
    for (int i = 0; i <= lista->count() && !lista->currentText().startsWith(inicio); ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_TRUE(lista->currentText().startsWith(inicio))
        << inicio.toStdString() << " " << lista->currentText().toStdString() << " " << lista->count();
}

// A button's accelerator clicks it after a short animation.
bool Esperar(const std::function<bool()>& condicao) { return QTest::qWaitFor(condicao, 2000); }

// Each test gets a fresh database, a fresh main window and a fresh scripted interface. Members are
// declared in the order b, roteiro, arvore, janela, so the window is destroyed before the
// interface it reports to and before the database it reads.
class Cadastro : public ::testing::Test {
protected:
    // The scripted interface is installed before the window exists, so any message raised while
    // the window initialises is recorded and never blocks. The tree scripts run and the edital
    // date is read before TfrmPrincipal is built, so the window's first tree already holds the
    // scenery. ModoCadastro lives outside the fixture and is reset here so one test's mode cannot
    // leak into the next.
    void SetUp() override
    {
        DefinirInterfaceUsuario(&roteiro);
        TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
        b.Contexto().LerDataEditalProrata();
        janela = std::make_unique<TfrmPrincipal>(b.Contexto());
        janela->Inicializar();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ModoCadastro = mcNavegacao;
    }
    // The window is released while roteiro is still alive. Clearing the interface afterwards
    // leaves no pointer to a roteiro that is about to be destroyed.
    void TearDown() override
    {
        janela.reset();
        DefinirInterfaceUsuario(nullptr);
    }

    // Walks from the root to a company node, then optionally to one of its worker nodes, comparing
    // the node text exactly. CarregarEmpresa is called on each node before its children are
    // scanned, the root included, so lazily loaded workers are present. With an empty company name
    // the root itself is returned. If a level has no match the result is nullptr, and when two
    // children share a text the last one wins. Example: No(Padaria, name) loads the root, finds
    // the company, loads it, then finds the worker.
    TNoArvore* No(const QString& empresa, const QString& trabalhador = QString()) const
    {
        TNoArvore* no = arvore.Raiz();
        for (const QString& texto : {empresa, trabalhador}) {
            if (texto.isEmpty())
                break;
            arvore.CarregarEmpresa(no);
            TNoArvore* achado = nullptr;
            for (const auto& f : no->Filhos)
                if (f->Texto == texto)
                    achado = f.get();
            if (!achado)
                return nullptr;
            no = achado;
        }
        return no;
    }
    // Tab 0 is the registration page and tab 1 is the movement page, as the Complementos fixture
    // shows. The tab is chosen before the node so that the form belonging to that tab is the one
    // shown for it.
    void Selecionar(bool movimento, const TNoArvore* no)
    {
        janela->Abas()->setCurrentIndex(movimento ? 1 : 0);
        janela->SelecionarNo(no);
    }
    int Empresas(qint64 inscricao)
    {
        return b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(inscricao));
    }
    // A new company form filled with a record that passes every check.
    TfrmEmpresas* NovaEmpresaValida()
    {
        // Starts a company inclusion from the root. The fields are then set through setters rather
        // than keys, so no exit-of-field check runs; each refusal case breaks exactly one field of
        // this otherwise accepted record.
        Selecionar(false, arvore.Raiz());
        janela->Comandos()->actIncluirEmpresa->trigger();
        TfrmEmpresas* f = janela->FormEmpresas();
        TCamposEstabelecimento* c = f->Campos;
        c->cmbTipo->setCurrentIndex(0);
        // DefinirDigitos sets the raw digits of a masked field without typing them, so the field
        // never moves focus on its own.
        c->edtInscricao->DefinirDigitos(QString::number(CNPJNovo));
        c->edtRazao->setText(QStringLiteral("MERCADO NOVO LTDA"));
        c->edtLogradouro->setText(QStringLiteral("RUA NOVA 10"));
        c->edtBairro->setText(QStringLiteral("CENTRO"));
        c->edtCEP->DefinirDigitos(QStringLiteral("01310100"));
        c->edtCidade->setText(QStringLiteral("SAO PAULO"));
        c->cmbUF->setCurrentText(QStringLiteral("SP"));
        c->edtDDD->setText(QStringLiteral("0011"));
        c->edtTelefone->setText(QStringLiteral("32221111"));
        f->cmbCNAE->setCurrentText(QStringLiteral("1091101"));
        f->cmbFPAS->setCurrentText(QStringLiteral("507"));
        f->cmbSimples->setCurrentIndex(0);
        return f;
    }

    BancoTeste b;
    TInterfaceRoteirizada roteiro;
    // This is a reference into the context owned by b, which is valid only because b is declared,
    // and so constructed, before it.
    TArvore& arvore = b.Contexto().Arvore();
    std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(Cadastro, EmpresaDigitadaDoZeroPeloTecladoChegaAoBancoEAArvore)
{
    Selecionar(false, arvore.Raiz());
    // The tree holds the focus so that the accelerator goes to the window itself and not to a form
    // field.
    janela->VistaArvore()->setFocus();
    // "&Nova Empresa" of the responsible party's form, by its accelerator.
    QTest::keyClick(janela.get(), Qt::Key_N, Qt::AltModifier);
    TfrmEmpresas* f = janela->FormEmpresas();
    // The accelerator's click is animated, so the test waits until the form actually enters edit
    // mode before it reads anything.
    ASSERT_TRUE(Esperar([f] { return f->EmEdicao(); }));
    ASSERT_EQ(janela->FormAtual(), f);
    ASSERT_TRUE(f->EmEdicao());
    EXPECT_EQ(ModoCadastro, mcInclusao);
    TCamposEstabelecimento* c = f->Campos;
    ASSERT_EQ(QApplication::focusWidget(), c->cmbTipo);

    // Types into whichever widget currently has the focus, then presses the given key on the
    // widget focused after typing. Key_unknown sends no key; it is used for masked fields that
    // move on by themselves once they are full, where a Tab would skip the following field.
    const auto teclar = [](const QString& texto, Qt::Key depois = Qt::Key_Tab) {
        QWidget* campo = QApplication::focusWidget();
        QTest::keyClicks(campo, texto);
        if (depois != Qt::Key_unknown)
            QTest::keyClick(QApplication::focusWidget(), depois);
    };
    // A Down press on the type list changes the selection but must not move the focus.
    QTest::keyClick(c->cmbTipo, Qt::Key_Down); // the arrows only browse the list
    ASSERT_EQ(QApplication::focusWidget(), c->cmbTipo);
    QTest::keyClick(c->cmbTipo, Qt::Key_Return); // Enter moves on as Tab does
    ASSERT_EQ(QApplication::focusWidget(), c->edtInscricao);
    // Full masked fields move on by themselves.
    teclar(QString::number(CNPJNovo), Qt::Key_unknown);
    ASSERT_EQ(QApplication::focusWidget(), c->edtRazao);
    teclar(QStringLiteral("MERCADO NOVO LTDA"), Qt::Key_Return); // Enter moves on as Tab does
    ASSERT_EQ(QApplication::focusWidget(), c->edtLogradouro);
    teclar(QStringLiteral("RUA NOVA 10"), Qt::Key_Return);
    teclar(QStringLiteral("CENTRO"));
    // The CEP is typed with no Tab, because the masked field moves on to the city once its eighth
    // digit arrives.
    teclar(QStringLiteral("01310100"), Qt::Key_unknown);
    ASSERT_EQ(QApplication::focusWidget(), c->edtCidade);
    teclar(QStringLiteral("SAO PAULO"));
    teclar(QStringLiteral("SP"));
    ASSERT_EQ(QApplication::focusWidget(), c->edtDDD);
    // Two digits are typed here, and the field is expected to hold four once the Tab leaves it:
    // "11" becomes "0011".
    teclar(QStringLiteral("11"));
    EXPECT_EQ(c->edtDDD->text(), QStringLiteral("0011")) << "the area code is rewritten on leaving";
    teclar(QStringLiteral("32221111"), Qt::Key_unknown);
    ASSERT_EQ(QApplication::focusWidget(), f->cmbCNAE);
    teclar(QStringLiteral("1091101"));
    teclar(QStringLiteral("507"));
    ASSERT_EQ(QApplication::focusWidget(), f->cmbSimples);
    // One Down press picks the SIMPLES option that is later stored as 1.
    QTest::keyClick(f->cmbSimples, Qt::Key_Down);
    QTest::keyClick(janela.get(), Qt::Key_S, Qt::AltModifier); // "&Salvar"

    // On a timeout, the first shown message is printed so that a refusal explains why the form
    // stayed in edit mode.
    ASSERT_TRUE(Esperar([f] { return !f->EmEdicao(); }))
        << (roteiro.Mostrados.isEmpty() ? "" : roteiro.Mostrados[0].Texto.toStdString());
    // A successful save shows exactly two dialogs, and the first one must carry 100035.
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("100035"));
    // The columns are read back as one pipe-joined string. The expectation shows numeric storage:
    // CEP "01310100" is stored as 1310100, the area code "0011" as 11, and the chosen SIMPLES
    // option as 1. The new row has state E.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL || '|' || NU_CEP || '|' || NU_DDD || '|' || NU_TELEFONE "
                                     "|| '|' || NU_IBGE || '|' || NU_INSS || '|' || NU_SIMPLES || '|' || SG_UF || '|' "
                                     "|| IC_ESTADO_EMPRESA FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                          .arg(CNPJNovo)),
              QStringLiteral("MERCADO NOVO LTDA|1310100|11|32221111|1091101|507|1|SP|E"));
    const TNoArvore* no = No(QStringLiteral("MERCADO NOVO LTDA"));
    ASSERT_NE(no, nullptr) << "the tree has the new company";
    EXPECT_EQ(no->Registro->Inscricao, CNPJNovo);
    // After the save the selection goes back to the root where the inclusion started, and the
    // global mode returns to navigation.
    EXPECT_EQ(janela->NoSelecionado(), arvore.Raiz());
    EXPECT_EQ(ModoCadastro, mcNavegacao);
}

// Each field refuses what its rule refuses: its message, the cursor on it,
// the edit still on screen and nothing stored.
TEST_F(Cadastro, CadaCampoDaEmpresaRecusaComSuaMensagem)
{
    // estragar breaks one field of a valid form, codigo is the error expected first, and campo
    // returns the widget that must receive the focus after the refusal.
    struct Caso {
        const char* nome;
        std::function<void(TfrmEmpresas*)> estragar;
        const char* codigo;
        std::function<QWidget*(TfrmEmpresas*)> campo;
    };
    using F = TfrmEmpresas*;
    const QList<Caso> casos{
        {"sem tipo", [](F f) { f->Campos->cmbTipo->setCurrentIndex(-1); }, "100129",
         [](F f) { return f->Campos->cmbTipo; }},
        {"CNPJ com dígito errado",
         [](F f) { f->Campos->edtInscricao->DefinirDigitos(QStringLiteral("11444777000162")); }, "100021",
         [](F f) { return f->Campos->edtInscricao; }},
        {"razão vazia", [](F f) { f->Campos->edtRazao->clear(); }, "100177", [](F f) { return f->Campos->edtRazao; }},
        {"aspas", [](F f) { f->Campos->edtRazao->setText(QStringLiteral("D'AVILA ''X''")); }, "100177",
         [](F f) { return f->Campos->edtRazao; }},
        {"comando SQL",
         [](F f) { f->Campos->edtRazao->setText(QStringLiteral("'; DELETE FROM VTQTBG02_EMPRESA; --")); }, "100177",
         [](F f) { return f->Campos->edtRazao; }},
        {"cirílico fora do Windows-1252", [](F f) { f->Campos->edtRazao->setText(QStringLiteral("ЖУК ООО")); },
         "100177", [](F f) { return f->Campos->edtRazao; }},
        {"logradouro vazio", [](F f) { f->Campos->edtLogradouro->clear(); }, "100096",
         [](F f) { return f->Campos->edtLogradouro; }},
        {"bairro com ideograma", [](F f) { f->Campos->edtBairro->setText(QStringLiteral("中心")); }, "100095",
         [](F f) { return f->Campos->edtBairro; }},
        {"CEP incompleto", [](F f) { f->Campos->edtCEP->DefinirDigitos(QStringLiteral("0131")); }, "100101",
         [](F f) { return f->Campos->edtCEP; }},
        {"cidade vazia", [](F f) { f->Campos->edtCidade->clear(); }, "100094",
         [](F f) { return f->Campos->edtCidade; }},
        {"UF inexistente", [](F f) { f->Campos->cmbUF->setCurrentText(QStringLiteral("XX")); }, "100133",
         [](F f) { return f->Campos->cmbUF; }},
        {"DDD zero", [](F f) { f->Campos->edtDDD->setText(QStringLiteral("0")); }, "100024",
         [](F f) { return f->Campos->edtDDD; }},
        {"telefone curto", [](F f) { f->Campos->edtTelefone->setText(QStringLiteral("123")); }, "100128",
         [](F f) { return f->Campos->edtTelefone; }},
        {"CNAE vazio", [](F f) { f->cmbCNAE->setCurrentText(QString()); }, "100019", [](F f) { return f->cmbCNAE; }},
        {"CNAE inexistente", [](F f) { f->cmbCNAE->setCurrentText(QStringLiteral("9999999")); }, "100140",
         [](F f) { return f->cmbCNAE; }},
        {"FPAS vazio", [](F f) { f->cmbFPAS->setCurrentText(QString()); }, "100070", [](F f) { return f->cmbFPAS; }},
        {"FPAS inexistente", [](F f) { f->cmbFPAS->setCurrentText(QStringLiteral("999")); }, "100244",
         [](F f) { return f->cmbFPAS; }},
        {"sem opção do SIMPLES", [](F f) { f->cmbSimples->setCurrentIndex(-1); }, "100125",
         [](F f) { return f->cmbSimples; }},
    };
    // The count is taken once; no case may add a row, so every case compares against the same
    // number.
    const int antes = b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA"));
    // Every case starts from a new valid form, so only its own field is wrong. Mostrados is
    // cleared after the form is filled, so only the save's messages are counted. Cancelling at the
    // end puts the window back in navigation for the next case's inclusion.
    for (const Caso& c : casos) {
        TfrmEmpresas* f = NovaEmpresaValida();
        c.estragar(f);
        roteiro.Mostrados.clear();
        f->BotaoSalvar()->click();
        ASSERT_FALSE(roteiro.Mostrados.isEmpty()) << c.nome;
        EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QLatin1String(c.codigo)) << c.nome;
        EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Erro) << c.nome;
        // A refusal must end the save, so a confirmation question after an error is counted as a
        // failure.
        EXPECT_EQ(roteiro.Mostrados.size(), 1) << c.nome << ": no question after a refusal";
        EXPECT_EQ(QApplication::focusWidget(), c.campo(f)) << c.nome;
        EXPECT_TRUE(f->EmEdicao()) << c.nome;
        EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), antes) << c.nome;
        f->BotaoCancelar()->click();
        ASSERT_FALSE(f->EmEdicao());
    }
}

TEST_F(Cadastro, TextosLongosEColadosNaoPassamDoCampo)
{
    TfrmEmpresas* f = NovaEmpresaValida();
    QLineEdit* razao = f->Campos->edtRazao;
    razao->clear();
    // A 300-character clipboard text is pasted with Ctrl+V, so the field's length limit is tested
    // on a paste and not only on typing.
    QApplication::clipboard()->setText(QString(300, u'M'));
    razao->setFocus();
    QTest::keyClick(razao, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(razao->text().size(), 40) << "a paste stops at the column's width";
    // Letters, digits and blanks only in the telephone, even pasted.
    QApplication::clipboard()->setText(QStringLiteral("3222-1111"));
    f->Campos->edtTelefone->clear();
    f->Campos->edtTelefone->setFocus();
    QTest::keyClick(f->Campos->edtTelefone, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(f->Campos->edtTelefone->text().isEmpty());
    // Hostile texts typed into the name are refused by its rule, never stored.
    for (const QString& hostil : ValoresHostis(40)) {
        razao->setText(hostil);
        roteiro.Mostrados.clear();
        f->BotaoSalvar()->click();
        ASSERT_FALSE(roteiro.Mostrados.isEmpty()) << hostil.toStdString();
        EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("100177")) << hostil.toStdString();
    }
    EXPECT_EQ(Empresas(CNPJNovo), 0);
}

// On a 1366x768 screen the SIMPLES options are read whole on the company
// form (the longest one only in its tip).
TEST_F(Cadastro, OpcaoDoSimplesCabeNaListaFechada)
{
    // The window is sized before the form is opened, so the form is laid out at that width.
    janela->resize(1366, 740);
    TfrmEmpresas* f = NovaEmpresaValida();
    // Pending layout events are processed so that the combo box widths are final before they are
    // measured.
    QCoreApplication::processEvents();
    QComboBox* lista = f->cmbSimples;
    ASSERT_GE(lista->count(), 3);
    for (int i = 0; i < 3; ++i) {
        lista->setCurrentIndex(i);
        // The edit-field rectangle is computed by the widget's own style for its current state,
        // and the current item's text must fit in that width without elision.
        QStyleOptionComboBox opcao;
        opcao.initFrom(lista);
        const QRect campo =
            lista->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, lista);
        EXPECT_GE(campo.width(), lista->fontMetrics().horizontalAdvance(lista->currentText()))
            << lista->currentText().toStdString() << " in " << lista->width();
    }
    // The code lists are narrow: what they complete still opens wide.
    QComboBox* cnae = f->cmbCNAE;
    cnae->lineEdit()->clear();
    // Typing part of a code opens the completer's popup. It must come out wider than the narrow
    // combo box and no narrower than the minimum width set on the list view.
    Digitar(cnae, QStringLiteral("1091"));
    QAbstractItemView* sugestoes = cnae->completer()->popup();
    ASSERT_TRUE(Esperar([&] { return sugestoes->isVisible(); }));
    EXPECT_GE(sugestoes->width(), cnae->view()->minimumWidth());
    EXPECT_GT(sugestoes->width(), cnae->width());
    f->BotaoCancelar()->click();
}

// On the maximised window the CNAE field is near the screen's right edge:
// its suggestions open leftwards inside the screen, a text too long for them
// elided with the whole of it in its tip.
TEST_F(Cadastro, SugestoesDoCNAEFicamDentroDaTela)
{
    // The window is shown maximised, which puts the CNAE field near the right edge of the screen.
    janela->Mostrar();
    TfrmEmpresas* f = NovaEmpresaValida();
    QComboBox* cnae = f->cmbCNAE;
    cnae->lineEdit()->clear();
    // A single letter is typed so that many suggestions match, including long ones.
    Digitar(cnae, QStringLiteral("a"));
    QAbstractItemView* sugestoes = cnae->completer()->popup();
    ASSERT_TRUE(Esperar([&] { return sugestoes->isVisible(); }));
    const QRect tela = cnae->screen()->availableGeometry();
    // This is a precondition: if a popup anchored at the field's left would not cross the screen's
    // right edge, the containment check below would prove nothing.
    ASSERT_GT(cnae->mapToGlobal(QPoint(0, 0)).x() + sugestoes->width(), tela.right()) << "not near the edge";
    EXPECT_TRUE(tela.contains(sugestoes->geometry())) << sugestoes->geometry().x() << " " << sugestoes->width();
    int cortados = 0;
    for (int i = 0; i < sugestoes->model()->rowCount(); ++i) {
        const QModelIndex item = sugestoes->model()->index(i, 0);
        const QString texto = item.data().toString();
        // Items whose text fits the viewport are skipped. Each remaining item must carry its whole
        // text as a tooltip, and at least one such item must exist.
        if (sugestoes->fontMetrics().horizontalAdvance(texto) < sugestoes->viewport()->width())
            continue;
        ++cortados;
        EXPECT_EQ(item.data(Qt::ToolTipRole).toString(), texto);
    }
    EXPECT_GT(cortados, 0) << "no text too long for the screen";
    f->BotaoCancelar()->click();
}

TEST_F(Cadastro, InscricaoDeEmpresaExistenteRecusadaAoSairDoCampo)
{
    TfrmEmpresas* f = NovaEmpresaValida();
    // Typing nothing here only gives the inscription the focus. The field is then cleared and
    // refocused before the digits go in.
    Digitar(f->Campos->edtInscricao, QString());
    f->Campos->edtInscricao->clear();
    f->Campos->edtInscricao->setFocus();
    // Fourteen digits fill the mask, so the field leaves by itself, and that exit runs the
    // duplicate check. The refusal clears the digits, and the existing company remains the only
    // row with that inscription.
    QTest::keyClicks(f->Campos->edtInscricao, QString::number(CNPJPadaria)); // full: moves on
    ASSERT_FALSE(roteiro.Mostrados.isEmpty());
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("100207"));
    EXPECT_TRUE(f->Campos->edtInscricao->Digitos().isEmpty());
    EXPECT_EQ(Empresas(CNPJPadaria), 1);
}

TEST_F(Cadastro, CancelarDeixaALinhaComoEstava)
{
    // A snapshot of three columns of the stored company, taken before and after the cancelled
    // edit.
    const QString sql = QStringLiteral("SELECT NO_RAZAO_SOCIAL || '|' || DE_LOGRADOURO || '|' || NU_INSS FROM "
                                       "VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1")
                            .arg(CNPJPadaria);
    const QString antes = b.Valor(sql);
    Selecionar(false, No(Padaria));
    janela->VistaArvore()->setFocus();
    // F8 with the company's node selected opens its form in alteration, with the focus on the name
    // because the inscription is disabled.
    QTest::keyClick(janela.get(), Qt::Key_F8);
    TfrmEmpresas* f = janela->FormEmpresas();
    ASSERT_TRUE(f->EmEdicao());
    EXPECT_EQ(QApplication::focusWidget(), f->Campos->edtRazao);
    EXPECT_FALSE(f->Campos->edtInscricao->isEnabled()) << "a company's key never changes";
    f->Campos->edtRazao->selectAll();
    QTest::keyClicks(f->Campos->edtRazao, QStringLiteral("OUTRO NOME"));
    f->cmbFPAS->setCurrentText(QStringLiteral("515"));
    // Escape goes to whatever widget has the focus and cancels the edit. The form then reloads the
    // stored row, with the original name and FPAS 507, and the database is unchanged.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Esperar([f] { return !f->EmEdicao(); }));
    EXPECT_EQ(b.Valor(sql), antes);
    EXPECT_EQ(f->Campos->edtRazao->text(), Padaria) << "the stored row is shown again";
    EXPECT_EQ(f->cmbFPAS->currentText(), QStringLiteral("507"));
    EXPECT_NE(No(Padaria), nullptr);
}

TEST_F(Cadastro, AlteracaoComNaoNaPerguntaContinuaEditandoSemGravar)
{
    Selecionar(false, No(Metalurgica));
    TfrmEmpresas* f = janela->FormEmpresas();
    f->BotaoAlterar()->click();
    f->Campos->edtDDD->setText(QStringLiteral("0011"));
    f->Campos->edtTelefone->setText(QStringLiteral("44445555"));
    f->Campos->edtRazao->setText(QStringLiteral("METALURGICA OMEGA S A"));
    // The save asks a question first. Answering Não must leave the form in edit mode, keep the
    // tree disabled and store nothing.
    roteiro.Respostas = {TResultadoMensagem::Nao};
    f->BotaoSalvar()->click();
    EXPECT_TRUE(f->EmEdicao()) << "Não keeps the edit, with everything outside still disabled";
    EXPECT_FALSE(janela->VistaArvore()->isEnabled());
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = "
                                     "98765432000198")),
              Metalurgica);
    // With Respostas now used up, the scripted interface answers with the question's default,
    // which the save takes as Sim. The rename then reaches both the row and the tree node.
    f->BotaoSalvar()->click(); // Sim by default
    EXPECT_FALSE(f->EmEdicao());
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = "
                                     "98765432000198")),
              QStringLiteral("METALURGICA OMEGA S A"));
    EXPECT_NE(No(QStringLiteral("METALURGICA OMEGA S A")), nullptr) << "the node is renamed";
    EXPECT_EQ(No(Metalurgica), nullptr);
}

TEST_F(Cadastro, ExcluirEmpresaLevaSeusTrabalhadoresETiraONo)
{
    Selecionar(false, No(Padaria));
    // The deletion question is answered Sim before F9 is pressed, because the answer is consumed
    // inside the key handling.
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela->VistaArvore()->setFocus();
    QTest::keyClick(janela.get(), Qt::Key_F9);
    ASSERT_FALSE(roteiro.Mostrados.isEmpty());
    // The first message shown must be 100446, before the company's row and all of its bonds are
    // gone.
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("100446")) << "some of its workers are closed";
    EXPECT_EQ(Empresas(CNPJPadaria), 0);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = %1").arg(CNPJPadaria)),
              0);
    // ÁLVARO keeps his other bond and his worker row.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = 12034567899")), 1);
    // The worker rows of this second PIS are expected to be removed along with the company.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG03_EMPREGADO WHERE NU_PIS = 12034567902")), 0);
    EXPECT_EQ(No(Padaria), nullptr);
    ASSERT_NE(No(Metalurgica), nullptr);
    // Only one company node remains under the root, and the selection falls back to the root.
    EXPECT_EQ(arvore.Raiz()->Filhos.size(), 1u);
    EXPECT_EQ(janela->NoSelecionado(), arvore.Raiz());

    // Não deletes nothing.
    Selecionar(false, No(Metalurgica));
    // The same delete answered Não must leave both the node and the row in place.
    roteiro.Respostas = {TResultadoMensagem::Nao};
    QTest::keyClick(janela.get(), Qt::Key_F9);
    EXPECT_NE(No(Metalurgica), nullptr);
    EXPECT_EQ(Empresas(98765432000198LL), 1);
}

TEST_F(Cadastro, ResponsavelAlteradoRenomeiaARaiz)
{
    Selecionar(false, arvore.Raiz());
    janela->VistaArvore()->setFocus();
    // F8 with the root selected opens the responsible party's form in alteration, with the focus
    // on the inscription type, since the party may move to another inscription.
    QTest::keyClick(janela.get(), Qt::Key_F8);
    TfrmResponsavel* f = janela->FormResponsavel();
    ASSERT_TRUE(f->EmEdicao());
    EXPECT_EQ(QApplication::focusWidget(), f->Campos->cmbTipo) << "the party may move to another inscription";
    // The e-mail takes only the characters of an address.
    QApplication::clipboard()->setText(QStringLiteral("жмаria@alfa.com.br"));
    f->edtEmail->setFocus();
    QTest::keyClick(f->edtEmail, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(f->edtEmail->text().isEmpty()) << "a paste with a letter outside the address set is refused";
    Digitar(f->edtEmail, QStringLiteral("aria@alfa.com.br' -- ;"));
    EXPECT_EQ(f->edtEmail->text(), QStringLiteral("aria@alfa.com.br -- "));
    f->edtEmail->setText(QStringLiteral("aria@alfa.com.br"));
    f->Campos->edtRazao->setText(QStringLiteral("ESCRITORIO CONTABIL BETA LTDA"));
    f->BotaoSalvar()->click();
    ASSERT_FALSE(f->EmEdicao()) << (roteiro.Mostrados.isEmpty() ? "" : roteiro.Mostrados[0].Texto.toStdString());
    // The party is the row in state R; the save must store the new name and e-mail there and
    // rename the root node.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL || '|' || CO_ENDERECO_VIRTUAL_CONTATO FROM "
                                     "VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'")),
              QStringLiteral("ESCRITORIO CONTABIL BETA LTDA|aria@alfa.com.br"));
    EXPECT_EQ(arvore.Raiz()->Texto, QStringLiteral("ESCRITORIO CONTABIL BETA LTDA"));
    EXPECT_EQ(janela->NoSelecionado(), arvore.Raiz());
    EXPECT_NE(No(Padaria), nullptr) << "the companies stay under the root";
}

// The worker form on a company with one worker of the test scenery.
class CadastroTrabalhador : public Cadastro {
protected:
    // Adds the scenery's worker at the stored company under the default key, then reloads the tree
    // so that its node exists. chave is kept so that later fixtures and tests can change that
    // bond's state and read its columns.
    void SetUp() override
    {
        Cadastro::SetUp();
        chave = Cenario::InserirTrabalhador(b.Banco(), Cenario::ChavePadrao(CNPJPadaria));
        RecarregarArvore(b.Contexto(), 0);
    }
    // Worker inclusion is started from the company's form through its employee button, so the new
    // worker belongs to that company.
    TfrmFuncionarios* NovoTrabalhador(const QString& empresa)
    {
        Selecionar(false, No(empresa));
        janela->FormEmpresas()->btnEmpregado->click();
        return janela->FormFuncionarios();
    }
    // The bond's fields as the clerk types them, after the personal data.
    void DigitarVinculo(TfrmFuncionarios* f, const QString& admissao)
    {
        // The bond's fields are filled in typing order. Dates are typed as ddmmyyyy digits into
        // masked fields, and amounts use a decimal comma. Only the admission date varies, so date
        // tests can reuse this helper.
        Escolher(f->cmbCategoria, QStringLiteral("01"));
        Digitar(f->cmbCBO, QStringLiteral("002521"));
        Digitar(f->dtAdmissao, admissao);
        Digitar(f->dtMovimentacao, QStringLiteral("15042024"));
        Escolher(f->cmbMovimentacao, QStringLiteral("I1"));
        Escolher(f->cmbAviso, QStringLiteral("1"));
        Digitar(f->dtAviso, QStringLiteral("16032024"));
        Digitar(f->edtHTrab, QStringLiteral("44"));
        Escolher(f->cmbSaque, QStringLiteral("01"));
        Escolher(f->CmbIndPensao, QStringLiteral("N"));
        Digitar(f->edtAntResc, QStringLiteral("3000,00"));
        Digitar(f->edtRescisao, QStringLiteral("1500,00"));
    }
    TChaveVinculo chave;
};

TEST_F(CadastroTrabalhador, UmTrabalhadorComDoisVinculos)
{
    TfrmFuncionarios* f = NovoTrabalhador(Metalurgica);
    ASSERT_EQ(janela->FormAtual(), f);
    ASSERT_TRUE(f->EmEdicao());
    ASSERT_EQ(QApplication::focusWidget(), f->edtPisPasep);
    EXPECT_TRUE(f->LblEmpresa->text().endsWith(Metalurgica));
    // The PIS of a stored worker brings his personal data, without a question.
    QTest::keyClicks(f->edtPisPasep, QString::number(Cenario::PISValido));
    EXPECT_EQ(QApplication::focusWidget(), f->edtCPF) << "a full PIS moves on";
    EXPECT_EQ(f->edtNome->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(f->edtCTPS->text(), QStringLiteral("1234567"));
    EXPECT_EQ(f->dtDataNasc->text(), QStringLiteral("10/05/1980"));
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    DigitarVinculo(f, QStringLiteral("01062016"));
    // With category 01 the option date follows the admission date typed, 01062016, and becomes
    // read-only.
    EXPECT_EQ(f->dtOpcao->text(), QStringLiteral("01/06/2016")) << "category 1 opts at admission";
    EXPECT_FALSE(f->dtOpcao->isEnabled());

    f->BotaoSalvar()->click();
    ASSERT_FALSE(f->EmEdicao()) << (roteiro.Mostrados.isEmpty() ? "" : roteiro.Mostrados[0].Texto.toStdString());
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("400146"));
    // The same PIS now has two bonds, the scenery's and the new one, each with a rescission row,
    // but still a single worker row. The worker's node appears under both companies.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(Cenario::PISValido)),
              2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = %1").arg(Cenario::PISValido)),
              2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG03_EMPREGADO WHERE NU_PIS = %1").arg(Cenario::PISValido)), 1);
    EXPECT_NE(No(Metalurgica, QStringLiteral("JOSE DA SILVA")), nullptr);
    EXPECT_NE(No(Padaria, QStringLiteral("JOSE DA SILVA")), nullptr);

    // The same bond again: refused by the model, the edit stays, nothing doubled.
    f = NovoTrabalhador(Metalurgica);
    QTest::keyClicks(f->edtPisPasep, QString::number(Cenario::PISValido));
    DigitarVinculo(f, QStringLiteral("01062016"));
    roteiro.Mostrados.clear();
    f->BotaoSalvar()->click();
    EXPECT_TRUE(f->EmEdicao());
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_EQ(Codigo(roteiro.Mostrados[1]), QStringLiteral("400208"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(Cenario::PISValido)),
              2);
    f->BotaoCancelar()->click();
}

TEST_F(CadastroTrabalhador, DataImpossivelRecusadaSemGravar)
{
    struct Caso {
        const char* data;
        const char* codigo;
    } casos[] = {{"31022024", "400046"}, {"00002016", "400046"}, {"", "400039"}};
    for (const Caso& c : casos) {
        TfrmFuncionarios* f = NovoTrabalhador(Metalurgica);
        QTest::keyClicks(f->edtPisPasep, QString::number(Cenario::PISValido));
        DigitarVinculo(f, QLatin1String(c.data));
        roteiro.Mostrados.clear();
        f->BotaoSalvar()->click();
        // Each case must put the focus back on the admission date and store nothing, so the
        // scenery's single bond stays the only one.
        ASSERT_FALSE(roteiro.Mostrados.isEmpty()) << c.data;
        EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QLatin1String(c.codigo)) << c.data;
        EXPECT_EQ(QApplication::focusWidget(), f->dtAdmissao) << c.data;
        EXPECT_TRUE(f->EmEdicao());
        EXPECT_EQ(
            b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(Cenario::PISValido)),
            1);
        f->BotaoCancelar()->click();
    }
}

TEST_F(CadastroTrabalhador, RegrasDaCategoriaNaTela)
{
    TfrmFuncionarios* f = NovoTrabalhador(Metalurgica);
    // Category 06 forces the occupation code 005121 and locks the field. Going back to 01 empties
    // it again.
    Escolher(f->cmbCategoria, QStringLiteral("06"));
    EXPECT_EQ(f->cmbCBO->currentText(), QStringLiteral("005121"));
    EXPECT_FALSE(f->cmbCBO->isEnabled());
    Escolher(f->cmbCategoria, QStringLiteral("01"));
    EXPECT_TRUE(f->cmbCBO->currentText().isEmpty());
    Digitar(f->edtCTPS, QStringLiteral("7654321"));
    // Category 05 empties and disables the work card and sets the notice to "3 -
    // Ausência/Dispensa".
    Escolher(f->cmbCategoria, QStringLiteral("05"));
    EXPECT_TRUE(f->edtCTPS->text().isEmpty());
    EXPECT_FALSE(f->edtCTPS->isEnabled());
    EXPECT_EQ(f->cmbAviso->currentText(), QStringLiteral("3 - Ausência/Dispensa"));
    // Admission and movement in one month: no previous month's remuneration.
    Digitar(f->dtAdmissao, QStringLiteral("02042024"));
    Digitar(f->dtMovimentacao, QStringLiteral("15042024"));
    // The focus is moved off the movement date before the check, so the form has reacted to the
    // admission and movement both falling in April 2024.
    f->edtHTrab->setFocus();
    EXPECT_FALSE(f->edtAntResc->isEnabled());
    f->BotaoCancelar()->click();
}

// A director's bond whose notice was paid in lieu, as a payroll file brings
// it (the bond's rules take a paid notice of any category), is shown and
// altered as stored: the form neither turns it into "3 - Ausência/Dispensa"
// nor drops its value on a save.
TEST_F(CadastroTrabalhador, DiretorComAvisoIndenizadoGuardaOAviso)
{
    // A second bond at the stored company under another PIS, with category 5 and admission in
    // March 2010.
    TChaveVinculo diretor = Cenario::ChavePadrao(CNPJPadaria, Cenario::OutroPISValido);
    diretor.Categoria = 5;
    diretor.DataAdmissao = EncodeDate(2010, 3, 1);
    auto t = Cenario::TrabalhadorValido(b.Banco(), diretor);
    // The work card is cleared for this category, and the notice is set to paid in lieu with no
    // start date and a value of 2000.00, all stored directly through the model.
    t->CTPS.clear();
    t->SerieCTPS.clear();
    t->GetVinculo()->AvisoPrevio = 2;
    t->GetVinculo()->DataInicioAviso = DataNula;
    t->GetVinculo()->GetRescisao()->ValorAvisoPrevio = *Decimal::Ler(QStringLiteral("2000.00"));
    t->Incluir();
    RecarregarArvore(b.Contexto(), 0);
    // Every company's workers are loaded, so the search below finds the bond whatever company node
    // holds it.
    arvore.CarregarTodas();
    const TNoArvore* no = nullptr;
    for (const auto& e : arvore.Raiz()->Filhos)
        for (const auto& w : e->Filhos)
            if (w->Registro->PIS == Cenario::OutroPISValido)
                no = w.get();
    ASSERT_NE(no, nullptr);
    Selecionar(false, no);
    TfrmFuncionarios* f = janela->FormFuncionarios();
    EXPECT_EQ(f->cmbAviso->currentText(), QStringLiteral("2 - Indenizado"));
    // Browsing shows the stored notice and its value unchanged, and alteration keeps the notice
    // and its value field editable.
    EXPECT_EQ(f->EdtAvisoPrevio->Valor(), Decimal(2000));
    f->BotaoAlterar()->click();
    ASSERT_TRUE(f->EmEdicao());
    EXPECT_EQ(f->cmbAviso->currentText(), QStringLiteral("2 - Indenizado"));
    EXPECT_TRUE(f->EdtAvisoPrevio->isEnabled());
    roteiro.Mostrados.clear();
    f->BotaoSalvar()->click();
    QStringList codigos;
    for (const TDialogoMensagem& d : roteiro.Mostrados)
        codigos << Codigo(d);
    // A save with no change must show 400147 and then 400001, and the join by PIS must read back
    // "2|2000.00": the notice kind and its value survive.
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("400147"), QStringLiteral("400001")}));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT V.IC_AVISO_PREVIO || '|' || R.VR_AVISO_PREVIO FROM "
                                     "VTQTBG04_VINCULO_EMPREGATICIO V JOIN VTQTBG06_INFORMACAO_RESCISAO R ON "
                                     "R.NU_PIS = V.NU_PIS WHERE V.NU_PIS = %1")
                          .arg(Cenario::OutroPISValido)),
              QStringLiteral("2|2000.00"));
}

TEST_F(CadastroTrabalhador, AlteracaoMudaONomeEmTodosOsNos)
{
    Selecionar(false, No(Padaria, QStringLiteral("JOSE DA SILVA")));
    janela->VistaArvore()->setFocus();
    // F8 on the worker's node opens alteration with the focus on the name. The PIS, category and
    // admission form the bond's key and stay disabled.
    QTest::keyClick(janela.get(), Qt::Key_F8);
    TfrmFuncionarios* f = janela->FormFuncionarios();
    ASSERT_TRUE(f->EmEdicao());
    EXPECT_EQ(QApplication::focusWidget(), f->edtNome);
    for (QWidget* chave : std::initializer_list<QWidget*>{f->edtPisPasep, f->cmbCategoria, f->dtAdmissao})
        EXPECT_FALSE(chave->isEnabled()) << chave->objectName().toStdString() << ": a bond's key never changes";
    f->edtNome->selectAll();
    QTest::keyClicks(f->edtNome, QStringLiteral("JOSE DA SILVA SANTOS"));
    f->BotaoSalvar()->click();
    ASSERT_FALSE(f->EmEdicao()) << (roteiro.Mostrados.isEmpty() ? "" : roteiro.Mostrados[0].Texto.toStdString());
    // The first message is 400147, and the new name must reach both the worker row and the tree
    // node.
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("400147"));
    EXPECT_EQ(
        b.Valor(
            QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = %1").arg(Cenario::PISValido)),
        QStringLiteral("JOSE DA SILVA SANTOS"));
    EXPECT_NE(No(Padaria, QStringLiteral("JOSE DA SILVA SANTOS")), nullptr);
}

TEST_F(CadastroTrabalhador, ExcluirTrabalhadorTiraSoEsteVinculo)
{
    Selecionar(false, No(Padaria, QStringLiteral("JOSE DA SILVA")));
    ASSERT_EQ(janela->FormAtual(), janela->FormFuncionarios());
    EXPECT_EQ(janela->FormFuncionarios()->edtNome->text(), QStringLiteral("JOSE DA SILVA"));
    // The deletion question is answered Sim. After 400036 the PIS has no bond left, and its node
    // leaves the company.
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela->FormFuncionarios()->BotaoExcluir()->click();
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("400036"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(Cenario::PISValido)),
              0);
    EXPECT_EQ(No(Padaria, QStringLiteral("JOSE DA SILVA")), nullptr);
    // The company keeps its four other worker nodes, so only this bond's node was removed.
    EXPECT_EQ(No(Padaria)->Filhos.size(), 4u);
}

// The worker form lists a bond's balance occurrences only while its
// collection is neither closed nor processed.
TEST_F(CadastroTrabalhador, OcorrenciaSaldoSoParaVinculoAberto)
{
    // States 0 to 3 are set in turn on the same bond, with the tree reloaded each time. The
    // balance occurrence button must be enabled only for states 0 and 1.
    for (const int estado : {0, 1, 2, 3}) {
        Cenario::DefinirEstado(b.Banco(), chave, estado);
        RecarregarArvore(b.Contexto(), 0);
        Selecionar(false, No(Padaria, QStringLiteral("JOSE DA SILVA")));
        ASSERT_EQ(janela->FormAtual(), janela->FormFuncionarios());
        EXPECT_EQ(janela->FormFuncionarios()->btnOcorrenciaSaldo->isEnabled(), estado < 2) << estado;
    }
}

// The complement form on the scenery's worker, taking part in the movement.
class Complementos : public CadastroTrabalhador {
protected:
    // The bond is put in state 1 and its node is selected on the movement tab, which shows the
    // complement form instead of the worker form.
    void SetUp() override
    {
        CadastroTrabalhador::SetUp();
        Cenario::DefinirEstado(b.Banco(), chave, 1);
        RecarregarArvore(b.Contexto(), 0);
        Selecionar(true, No(Padaria, QStringLiteral("JOSE DA SILVA")));
        f = janela->FormComplementos();
    }
    // Reads the bond's complement deposit total from its rescission row; an empty string means the
    // column is null.
    QString TotalRescisao()
    {
        return Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                               QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), chave);
    }
    // "&Novo Complemento" with the dialog typed by keyboard.
    void Adicionar(const QString& mes, const QString& ano, const QString& remuneracao)
    {
        // The zero-delay timer fires once the dialog opened by the click below is running, and
        // types the competence through the keyboard. The lambda reads the arguments by reference,
        // so it must run while Adicionar is still on the stack, inside the click. Its ASSERT
        // returns only from the lambda.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TdlgCompetencia*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            Digitar(d->cmbMes, mes);
            Digitar(d->cmbAno, ano);
            d->edtRemuneracao->selectAll();
            QTest::keyClicks(d->edtRemuneracao, remuneracao);
            QTest::keyClick(d->edtRemuneracao, Qt::Key_Return); // "&Salvar" is the default button
        });
        // A dialog that refused what was typed is given up, as the clerk would.
        QTimer::singleShot(1500, [] {
            if (auto* d = qobject_cast<TdlgCompetencia*>(QApplication::activeModalWidget()))
                d->reject();
        });
        f->btnAdicionar->click();
    }
    TfrmDadosComplementares* f = nullptr;
};

TEST_F(Complementos, IncluidoEExcluidoComODepositoRecalculado)
{
    ASSERT_EQ(janela->FormAtual(), f);
    EXPECT_FALSE(f->BotaoExcluir()->isEnabled()) << "nothing to delete yet";
    // A remuneration of 1000,00 for 01/2020 must yield a deposit of 80,00 in the grid's column 2
    // and in the page total, and 80 in the rescission row. The last message shown must be 430078.
    Adicionar(QStringLiteral("01"), QStringLiteral("2020"), QStringLiteral("1000,00"));
    ASSERT_FALSE(roteiro.Mostrados.isEmpty());
    EXPECT_EQ(Codigo(roteiro.Mostrados.last()), QStringLiteral("430078"));
    QStandardItemModel* m = qobject_cast<QStandardItemModel*>(f->Grade(0)->model());
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->item(0, 0)->text(), QStringLiteral("01/2020"));
    EXPECT_EQ(m->item(0, 2)->text(), QStringLiteral("80,00"));
    EXPECT_EQ(f->edtTotal[0]->text(), QStringLiteral("80,00"));
    EXPECT_EQ(TotalRescisao(), QStringLiteral("80"));
    EXPECT_TRUE(f->BotaoExcluir()->isEnabled());

    // The same competence twice: the dialog refuses it, nothing stored.
    roteiro.Mostrados.clear();
    // A second 01/2020 is refused by the dialog with 430292, the fallback timer closes it, and the
    // grid keeps one row.
    Adicionar(QStringLiteral("01"), QStringLiteral("2020"), QStringLiteral("500,00"));
    ASSERT_FALSE(roteiro.Mostrados.isEmpty());
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("430292"));
    EXPECT_EQ(m->rowCount(), 1);

    // Another page is another complement number, with its own prefix.
    f->pgcComplemento->setCurrentIndex(1);
    EXPECT_EQ(f->Prefixo(), QStringLiteral("44"));
    EXPECT_FALSE(f->BotaoExcluir()->isEnabled());
    f->pgcComplemento->setCurrentIndex(0);

    roteiro.Respostas = {TResultadoMensagem::Sim};
    roteiro.Mostrados.clear();
    // The active window is set back after the modal dialog, so that F9 reaches the main window.
    QApplication::setActiveWindow(janela.get()); // back from the dialog
    janela->VistaArvore()->setFocus();
    // Deleting on page 0 answered Sim shows 430036 and then 430068. The grid and the total drop to
    // zero, and the rescission total becomes null.
    QTest::keyClick(janela.get(), Qt::Key_F9);
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_EQ(Codigo(roteiro.Mostrados[0]), QStringLiteral("430036"));
    EXPECT_EQ(Codigo(roteiro.Mostrados[1]), QStringLiteral("430068"));
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(f->edtTotal[0]->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(TotalRescisao().isEmpty()) << "no complement left: the total is null";
    EXPECT_FALSE(f->BotaoExcluir()->isEnabled());
}

TEST_F(Complementos, VinculoFechadoNaoPerdeComplementos)
{
    Adicionar(QStringLiteral("02"), QStringLiteral("2020"), QStringLiteral("1000,00"));
    // After a complement is added the bond is closed (state 2) and reselected. Every delete path,
    // the buttons, the action and F9, is disabled, so the complement row stays.
    Cenario::DefinirEstado(b.Banco(), chave, 2);
    RecarregarArvore(b.Contexto(), 0);
    Selecionar(true, No(Padaria, QStringLiteral("JOSE DA SILVA")));
    EXPECT_FALSE(f->BotaoExcluir()->isEnabled());
    EXPECT_FALSE(f->btnAdicionar->isEnabled());
    EXPECT_FALSE(janela->Comandos()->actExcluir->isEnabled());
    EXPECT_TRUE(f->lblInformacao->isHidden());
    QTest::keyClick(janela.get(), Qt::Key_F9);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG07_COMPLEMENTO_SALDO")), 1);
}

// "&Simulação" and "&Salvar" run the main window's simulation of the shown
// bond, its one bond the scope: the simulation window, or the simulation's own
// refusal when the scenery's indices cannot compute the bond (FE0372), never a
// word that the function is missing. "&Cancelar" shows the node again.
TEST_F(Complementos, SimulacaoESalvarSimulamOVinculo)
{
    ASSERT_EQ(janela->FormAtual(), f);
    // On this form the edit buttons act as simulate, save and cancel, and all three must be
    // visible and enabled.
    for (QPushButton* botao : {f->BotaoAlterar(), f->BotaoSalvar(), f->BotaoCancelar()})
        EXPECT_TRUE(botao->isVisibleTo(f) && botao->isEnabled()) << botao->text().toStdString();
    EXPECT_EQ(f->BotaoAlterar()->text(), QStringLiteral("&Simulação"));
    QList<TChaveVinculo> escopos;
    // The window's simulation display is replaced by a callback that records each simulated bond's
    // key, so the scope can be checked without a simulation window.
    janela->PainelAbertura()->DefinirExibicaoSimulacao([&](TSimulacao& s) {
        for (const TEmpresaSimulada& e : s.Empresas)
            for (const TVinculoSimulado& v : e.Vinculos)
                escopos << v.Chave;
    });
    // Both buttons must either run a simulation whose only bond has the shown PIS, or, when
    // nothing was simulated, show exactly FE0372. Either way the main window is enabled again
    // afterwards.
    for (QPushButton* botao : {f->BotaoAlterar(), f->BotaoSalvar()}) {
        escopos.clear();
        roteiro.Mostrados.clear();
        botao->click();
        QStringList codigos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            codigos << Codigo(d);
        if (escopos.isEmpty()) {
            EXPECT_EQ(codigos, QStringList{QStringLiteral("FE0372")}) << botao->text().toStdString();
        } else {
            ASSERT_EQ(escopos.size(), 1) << botao->text().toStdString();
            EXPECT_EQ(escopos[0].PIS, chave.PIS);
        }
        EXPECT_TRUE(janela->isEnabled());
    }
    f->BotaoCancelar()->click();
    EXPECT_EQ(janela->FormAtual(), f);
}

// The balance base of the scenery's worker: its stored balance and accounts.
class SaldoBase : public CadastroTrabalhador {
protected:
    // An FGTS account to insert for the bond. In the dialog's grid, situation 1 is listed as SIM
    // and 2 as NÃO, and only the SIM accounts make up the counted balance.
    struct Conta {
        qint64 numero;
        int situacaoPIS;
        const char* saldo;
    };
    // Stores the bond's balance, movement, dissídio and accounts, then shows its node.
    void Preparar(const char* origem, const char* saldo, const QList<Conta>& contas, const char* movimento = "I1",
                  bool dissidio = false)
    {
        TIbxUtils& banco = b.Banco();
        banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG10_CONTA_EMPREGADO_FGTS"));
        banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = ?, "
                                        "VR_SALDO_RESCISORIO = ?, DT_DISSIDIO = ?, VR_DISSIDIO = ? WHERE ")
                             + TChaveVinculo::Condicao(),
                         TParametros{Sql::Texto(QLatin1String(origem)),
                                     TParametro(*Decimal::Ler(QString::fromLatin1(saldo))),
                                     Sql::Data(dissidio ? EncodeDate(2024, 1, 10) : DataNula, true, false),
                                     Sql::Valor(*Decimal::Ler(dissidio ? u"200.00" : u"0"))}
                             + chave.Parametros());
        banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = ? WHERE ")
                             + TChaveVinculo::Condicao(),
                         TParametros{Sql::Texto(QLatin1String(movimento))} + chave.Parametros());
        for (const Conta& c : contas)
            Cenario::InserirConta(banco, chave, c.numero, c.situacaoPIS, c.saldo);
        Selecionar(false, No(Padaria)); // the worker's node is read again
        Selecionar(false, No(Padaria, QStringLiteral("JOSE DA SILVA")));
        f = janela->FormFuncionarios();
        ASSERT_EQ(janela->FormAtual(), f);
    }
    // Stored origin and balance joined by a pipe, as in "C|120", with the value as the database
    // renders it.
    QString Gravado()
    {
        const auto coluna = [this](const char* nome) {
            return Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"), QLatin1String(nome),
                                   chave);
        };
        return coluna("IC_ORIGEM_SALDO_RESCISORIO") + u'|' + coluna("VR_SALDO_RESCISORIO");
    }
    QStringList Codigos() const
    {
        QStringList codigos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            codigos << Codigo(d);
        return codigos;
    }
    // What the account dialog does once it is up; a dialog left open is closed.
    void NoDialogo(std::function<void(TfrmSaldoRecisorio*)> passos)
    {
        QTimer::singleShot(0, [this, passos] {
            auto* d = qobject_cast<TfrmSaldoRecisorio*>(QApplication::activeModalWidget());
            dialogos += d != nullptr;
            if (d)
                passos(d);
        });
        QTimer::singleShot(1500, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
    }
    // Clears the grid's selection, selects the given rows whole, then presses Select. An empty
    // list presses it with nothing chosen.
    static void EscolherContas(TfrmSaldoRecisorio* d, std::initializer_list<int> linhas)
    {
        d->grdContas->clearSelection();
        for (int linha : linhas)
            d->grdContas->selectionModel()->select(d->grdContas->model()->index(linha, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        d->btnSelecionar->click();
    }
    // The field's value with two decimals and a decimal point, as in "120.00", so it compares with
    // the case tables.
    static QString Valor(const TEditValor* campo) { return campo->Valor().Texto(2); }

    TfrmFuncionarios* f = nullptr;
    int dialogos = 0;
};

TEST_F(SaldoBase, QuemInformaOSaldoSegueOVinculo)
{
    // Accounts 1001 (situation 1, 100.00) and 1002 (situation 2, 50.00), used by several cases.
    const QList<Conta> duas{{1001, 1, "100.00"}, {1002, 2, "50.00"}};
    struct Caso {
        const char* nome;
        const char* origem;
        const char* saldo;
        QList<Conta> contas;
        const char* movimento;
        bool dissidio;
        const char* operadora;
        const char* empresa;
        // operadora is the expected operator balance, empresa the employer-typed balance, selecao
        // whether the account button is enabled, and empresaEditavel whether the employer field is
        // editable. For example, origin E with 500.00 shows 0.00 and 500.00. Origin C with 120.00
        // shows 120.00 and 0.00. Movement I3 clears the operator balance and disables selection.
        bool selecao, empresaEditavel;
    } casos[] = {
        {"typed by the employer", "E", "500.00", {}, "I1", false, "0.00", "500.00", false, true},
        {"accounts loaded after", "N", "0", {{1001, 1, "100.00"}}, "I1", false, "0.00", "0.00", true, false},
        {"chosen accounts", "C", "120.00", duas, "I1", false, "120.00", "0.00", true, false},
        {"movement without fine", "C", "120.00", duas, "I3", false, "0.00", "0.00", false, false},
        {"dissídio", "E", "300.00", {}, "I1", true, "0.00", "300.00", false, true},
    };
    // Browsing disables the page: each field is read against it.
    for (const Caso& c : casos) {
        Preparar(c.origem, c.saldo, c.contas, c.movimento, c.dissidio);
        EXPECT_EQ(Valor(f->EdtSaldoResc), QLatin1String(c.operadora)) << c.nome;
        EXPECT_EQ(Valor(f->EdtSaldoRescInfoEmp), QLatin1String(c.empresa)) << c.nome;
        // In browsing the whole page is disabled, so enablement is read relative to the page
        // widget rather than with isEnabled.
        EXPECT_EQ(f->btnFinsResc->isEnabledTo(f->pgcTrabalhador), c.selecao) << c.nome;
        EXPECT_EQ(f->EdtSaldoRescInfoEmp->isEnabledTo(f->pgcTrabalhador), c.empresaEditavel) << c.nome;
    }
    // Editing: a movement change starts the operator's balance again from the
    // counted accounts; a movement without fine takes none, and keeps none.
    Preparar("C", "150.00", duas);
    f->BotaoAlterar()->click();
    Escolher(f->cmbMovimentacao, QStringLiteral("I2"));
    EXPECT_EQ(Valor(f->EdtSaldoResc), QStringLiteral("100.00"));
    Escolher(f->cmbMovimentacao, QStringLiteral("I3"));
    EXPECT_EQ(Valor(f->EdtSaldoResc), QStringLiteral("0.00"));
    EXPECT_FALSE(f->btnFinsResc->isEnabled());
    f->BotaoCancelar()->click();
}

TEST_F(SaldoBase, ContasEscolhidasCompoemOSaldoGravado)
{
    // The accounts sum to 180.00 (100 + 50 + 30), while the stored balance is 120.00. That
    // mismatch makes the save ask whether to choose accounts now.
    Preparar("C", "120.00", {{1001, 1, "100.00"}, {1002, 2, "50.00"}, {1003, 2, "30.00"}});
    f->BotaoAlterar()->click();
    // The stored 120,00 is not the 180,00 of every account: choose now?
    roteiro.Respostas = {TResultadoMensagem::Sim};
    NoDialogo([this](TfrmSaldoRecisorio* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Saldo Base para Fins Rescisórios"));
        // While the dialog is up, the worker page is on tab 1 and the operator balance has been
        // reset to the counted account, 100.00.
        EXPECT_EQ(f->pgcTrabalhador->currentIndex(), 1);
        EXPECT_EQ(Valor(f->EdtSaldoResc), QStringLiteral("100.00")) << "the counted accounts first";
        QAbstractItemModel* m = d->grdContas->model();
        ASSERT_EQ(m->rowCount(), 3);
        EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("SIM"));
        EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("NÃO"));
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("00000001001"));
        EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("50,00"));
        // Pressing Select with nothing chosen, or with the counted row 0 included, must leave the
        // dialog open. Choosing row 1 alone closes it and adds 50.00.
        EscolherContas(d, {});
        EscolherContas(d, {0, 1}); // a counted account cannot be chosen
        EXPECT_TRUE(d->isVisible());
        EscolherContas(d, {1});
        EXPECT_FALSE(d->isVisible());
    });
    // Exactly one dialog is opened and the save stops after the selection. The form shows 150.00
    // (100 + 50), while the row still holds C|120.
    f->BotaoSalvar()->click();
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(Codigos(), (QStringList{QStringLiteral("400414"), QStringLiteral("400290"), QStringLiteral("400287")}));
    EXPECT_TRUE(f->EmEdicao()) << "the save stops at the selection";
    EXPECT_EQ(Valor(f->EdtSaldoResc), QStringLiteral("150.00"));
    EXPECT_EQ(Gravado(), QStringLiteral("C|120"));

    // Still apart from 180,00: "Não" goes on saving what was chosen.
    roteiro.Mostrados.clear();
    // The second save answers Não to the mismatch question (150 against 180) and Sim to the
    // confirmation, so C|150 is stored.
    roteiro.Respostas = {TResultadoMensagem::Nao, TResultadoMensagem::Sim};
    f->BotaoSalvar()->click();
    EXPECT_FALSE(f->EmEdicao());
    ASSERT_GE(roteiro.Mostrados.size(), 2);
    EXPECT_EQ(Codigos().mid(0, 2), (QStringList{QStringLiteral("400414"), QStringLiteral("400147")}));
    EXPECT_EQ(Gravado(), QStringLiteral("C|150"));
}

TEST_F(SaldoBase, SemContaParaEscolherNadaAbre)
{
    // The only non-counted account has a zero balance, so the button shows 400408 and no dialog
    // opens.
    Preparar("C", "100.00", {{1001, 1, "100.00"}, {1002, 2, "0"}});
    f->BotaoAlterar()->click();
    NoDialogo([](TfrmSaldoRecisorio*) {});
    f->btnFinsResc->click();
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("400408")});
    EXPECT_EQ(dialogos, 0);
    f->BotaoCancelar()->click();
}

TEST_F(SaldoBase, OcorrenciaSaldoDoTrabalhador)
{
    // Without any accounts the occurrence button shows 400419.
    Preparar("N", "0", {});
    f->btnOcorrenciaSaldo->click();
    EXPECT_EQ(Codigos(), QStringList{QStringLiteral("400419")});

    Preparar("C", "100.00", {{1001, 1, "100.00"}});
    roteiro.Mostrados.clear();
    bool previa = false;
    // With an account, the click opens a report preview as a modal dialog. This timer records that
    // it was one and closes it, and no message may be shown.
    QTimer::singleShot(0, [&previa] {
        auto* d = qobject_cast<TVisualizacaoRelatorio*>(QApplication::activeModalWidget());
        previa = d != nullptr;
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    f->btnOcorrenciaSaldo->click();
    EXPECT_TRUE(previa);
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}

// Two workstations on one office: a form loaded before the other saved the
// same record is refused on save with 0600 naming it, the other's data stay
// and the form keeps what was typed; reloaded, the same save goes through,
// and saving twice on one seat is no conflict.
class DuasEstacoes : public CadastroTrabalhador {
protected:
    // A second connection to the same database with the same credentials plays the other
    // workstation. It saves through the registration commands rather than through the window.
    void SetUp() override
    {
        CadastroTrabalhador::SetUp();
        segunda.DatabaseName = b.Nome();
        segunda.UserName = Credenciais::Usuario;
        segunda.Password = Credenciais::Senha;
        segunda.Connect();
    }
    // The company of the inscription, or its worker of the PIS, whatever
    // their names are now.
    TNoArvore* NoDe(qint64 inscricao, qint64 pis = 0) const
    {
        for (const auto& e : arvore.Raiz()->Filhos) {
            if (e->Registro->Inscricao != inscricao)
                continue;
            if (pis == 0)
                return e.get();
            arvore.CarregarEmpresa(e.get());
            for (const auto& t : e->Filhos)
                if (t->Registro->PIS == pis)
                    return t.get();
        }
        return nullptr;
    }
    // The record's form loaded afresh (another node first) and in
    // alteration, as the clerk does it with the mouse and F8.
    TFramePadrao* Alterar(TNoArvore* outro, TNoArvore* alvo, TFramePadrao* f)
    {
        Selecionar(false, outro);
        Selecionar(false, alvo);
        f->BotaoAlterar()->click();
        return f;
    }
    // The button shows what its save raises; nothing may escape the click.
    static void Salvar(TFramePadrao* f) { EXPECT_NO_THROW(f->BotaoSalvar()->click()); }
    TIbxUtils segunda;
};

TEST_F(DuasEstacoes, FormularioAbertoAntesDaGravacaoDeOutraEstacaoNaoASobrescreve)
{
    namespace CC = ComandosCadastro;
    const QString nome = QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1");
    const QString rescisao = QStringLiteral("SELECT VR_REMUNERACAO_ANTERIOR_RSCSO FROM VTQTBG06_INFORMACAO_RESCISAO "
                                            "WHERE NU_PIS = %1")
                                 .arg(chave.PIS);
    // The responsible party is the row in state R or A, and its inscription is read as text.
    const QString responsavel = b.Valor(
        QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
    const QStringList nomes{QStringLiteral("SALVO PELA SEGUNDA"), QStringLiteral("SALVO PELA PRIMEIRA"),
                            QStringLiteral("SALVO DE NOVO PELA PRIMEIRA")};
    const QStringList valores{QStringLiteral("2000"), QStringLiteral("3000"), QStringLiteral("3500")};
    const auto razao = [](TCamposEstabelecimento* c, const QString& v) { c->edtRazao->setText(v); };
    struct Caso {
        const char* registro;
        QString codigo;        // the screen's prefix and 0600
        QString identificacao; // the record the message names
        QString consulta;
        QStringList salvos;                            // by the second seat, by the first, by the first again
        std::function<TFramePadrao*()> abrir;          // the form in alteration, loaded afresh
        std::function<void(const QString&)> daSegunda; // through the command, as its window or drav-cli
        std::function<void(TFramePadrao*, const QString&)> digitar;
    };
    const Caso casos[] = {
        {"responsible party", QStringLiteral("000600"),
         QStringLiteral("inscrição %1").arg(responsavel.rightJustified(14, u'0')), nome.arg(responsavel), nomes,
         [&] { return Alterar(NoDe(CNPJPadaria), arvore.Raiz(), janela->FormResponsavel()); },
         [&](const QString& v) {
             CC::TDadosResponsavel d = CC::LerResponsavel(segunda);
             d.RazaoSocial = v;
             CC::AlterarResponsavel(segunda, d);
         },
         [&](TFramePadrao* f, const QString& v) { razao(static_cast<TfrmResponsavel*>(f)->Campos, v); }},
        {"company", QStringLiteral("100600"), QStringLiteral("inscrição %1").arg(CNPJPadaria), nome.arg(CNPJPadaria),
         nomes, [&] { return Alterar(arvore.Raiz(), NoDe(CNPJPadaria), janela->FormEmpresas()); },
         [&](const QString& v) {
             CC::TDadosEmpresa d = CC::LerEmpresa(segunda, 1, CNPJPadaria);
             d.RazaoSocial = v;
             d.DDD = QStringLiteral("0011"); // the scenery's company has no telephone
             d.Telefone = QStringLiteral("32221111");
             CC::AlterarEmpresa(segunda, d);
         },
         [&](TFramePadrao* f, const QString& v) {
             TCamposEstabelecimento* c = static_cast<TfrmEmpresas*>(f)->Campos;
             razao(c, v);
             c->edtDDD->setText(QStringLiteral("0011"));
             c->edtTelefone->setText(QStringLiteral("32221111"));
         }},
        {"worker and bond", QStringLiteral("400600"), QStringLiteral("trabalhador PIS %1").arg(chave.PIS),
         QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = %1").arg(chave.PIS), nomes,
         [&] { return Alterar(arvore.Raiz(), NoDe(CNPJPadaria, chave.PIS), janela->FormFuncionarios()); },
         [&](const QString& v) {
             CC::TDadosTrabalhador d = CC::LerTrabalhador(segunda, chave);
             d.Nome = v;
             CC::AlterarTrabalhador(segunda, d, false);
         },
         [&](TFramePadrao* f, const QString& v) { static_cast<TfrmFuncionarios*>(f)->edtNome->setText(v); }},
        // Only the rescission's values change: the bond's own row stays as loaded.
        {"rescission", QStringLiteral("400600"), QStringLiteral("rescisão do trabalhador PIS %1").arg(chave.PIS),
         rescisao, valores,
         [&] { return Alterar(arvore.Raiz(), NoDe(CNPJPadaria, chave.PIS), janela->FormFuncionarios()); },
         [&](const QString& v) {
             CC::TDadosTrabalhador d = CC::LerTrabalhador(segunda, chave);
             d.RemuneracaoAnterior = *Decimal::Ler(v);
             CC::AlterarTrabalhador(segunda, d, false);
         },
         [&](TFramePadrao* f, const QString& v) {
             // Only the previous remuneration changes, typed with ",00", as in "3000,00", while
             // the bond's own columns stay as loaded.
             static_cast<TfrmFuncionarios*>(f)->edtAntResc->setText(v + QStringLiteral(",00"));
         }},
    };
    // Stored values are trimmed because the name columns may come back padded.
    const auto guardado = [this](const Caso& c) { return b.Valor(c.consulta).trimmed(); };
    // In each case the first seat loads the record, then the second seat saves salvos[0]. The
    // first seat's save of salvos[1] must then be refused with the case's code, naming the record
    // as in use at another workstation. The other seat's value must remain, and the form must stay
    // in edit mode.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        TFramePadrao* f = c.abrir();
        ASSERT_TRUE(f->EmEdicao());
        c.daSegunda(c.salvos[0]);
        c.digitar(f, c.salvos[1]);
        roteiro.Mostrados.clear();
        Salvar(f);
        ASSERT_FALSE(roteiro.Mostrados.isEmpty());
        const TDialogoMensagem& recusa = roteiro.Mostrados.last();
        EXPECT_EQ(Codigo(recusa), c.codigo) << recusa.Texto.toStdString();
        EXPECT_TRUE(recusa.Texto.contains(c.identificacao)) << recusa.Texto.toStdString();
        EXPECT_TRUE(recusa.Texto.contains(QStringLiteral("em uso em outra estação"))) << recusa.Texto.toStdString();
        EXPECT_EQ(guardado(c), c.salvos[0]) << "the later save overwrote the other seat's";
        EXPECT_TRUE(f->EmEdicao()) << "the typed data stay to reload and decide";
        f->BotaoCancelar()->click();

        // Reloaded, the first seat decides; its own save is no conflict when
        // it alters the record again.
        f = c.abrir();
        for (const QString& valor : {c.salvos[1], c.salvos[2]}) {
            if (!f->EmEdicao())
                f->BotaoAlterar()->click();
            ASSERT_TRUE(f->EmEdicao());
            c.digitar(f, valor);
            roteiro.Mostrados.clear();
            Salvar(f);
            EXPECT_EQ(guardado(c), valor);
            for (const TDialogoMensagem& d : roteiro.Mostrados)
                EXPECT_NE(Codigo(d).right(4), QLatin1String("0600")) << d.Texto.toStdString();
        }
    }
}

// The responsible party's form, in alteration, with an inscription typed
// again: the form shows that row as it is stored now, and the save checks
// that same row. Typed before the other seat's save it goes through; another
// seat's save after it (of the party's own row or of the company the role
// moves to) is refused with 0600.
TEST_F(DuasEstacoes, InscricaoRedigitadaNoResponsavelEConferidaComoFoiMostrada)
{
    namespace CC = ComandosCadastro;
    struct Caso {
        const char* nome;
        qint64 inscricao;
        bool outraAntes; // the other seat saves before the inscription is typed
        bool recusado;
    };
    const qint64 proprio =
        b.Valor(QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"))
            .toLongLong();
    const Caso casos[] = {
        {"own, the other seat first", proprio, true, false},
        {"own, the other seat after", proprio, false, true},
        {"a company, the other seat after", CNPJPadaria, false, true},
    };
    const QString nome = QStringLiteral("SELECT TRIM(NO_RAZAO_SOCIAL) FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1");
    const auto daSegunda = [&](qint64 inscricao, const QString& razao) {
        if (inscricao == proprio) {
            CC::TDadosResponsavel d = CC::LerResponsavel(segunda);
            d.RazaoSocial = razao;
            CC::AlterarResponsavel(segunda, d);
        } else {
            CC::TDadosEmpresa d = CC::LerEmpresa(segunda, 1, inscricao);
            d.RazaoSocial = razao;
            d.DDD = QStringLiteral("0011");
            d.Telefone = QStringLiteral("32221111");
            CC::AlterarEmpresa(segunda, d);
        }
    };
    int rodada = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each round uses its own text, with the round number appended, so one round's value
        // cannot pass for another's.
        const QString daOutra = QStringLiteral("SALVO PELA SEGUNDA %1").arg(++rodada);
        auto* f = static_cast<TfrmResponsavel*>(Alterar(NoDe(CNPJPadaria), arvore.Raiz(), janela->FormResponsavel()));
        ASSERT_TRUE(f->EmEdicao());
        if (c.outraAntes)
            daSegunda(c.inscricao, daOutra);
        f->Campos->edtInscricao->clear();
        // The inscription is typed zero-padded to 14 digits, which fills the mask, moves the focus
        // on and reloads that row into the form.
        Digitar(f->Campos->edtInscricao, QStringLiteral("%1").arg(c.inscricao, 14, 10, QLatin1Char('0')));
        ASSERT_NE(QApplication::focusWidget(), f->Campos->edtInscricao) << "a full number moves on";
        // When the other seat saved first, the reloaded form shows its name. Otherwise the other
        // seat saves now, after the row was shown, and the save must be refused.
        if (c.outraAntes)
            EXPECT_EQ(f->Campos->edtRazao->text().trimmed(), daOutra) << "the row as stored now";
        else
            daSegunda(c.inscricao, daOutra);
        const QString digitado = QStringLiteral("SALVO PELA PRIMEIRA %1").arg(rodada);
        f->Campos->edtRazao->setText(digitado);
        f->EdtNome->setText(QStringLiteral("MARIA"));
        f->Campos->edtDDD->setText(QStringLiteral("0011"));
        f->Campos->edtTelefone->setText(QStringLiteral("32221111"));
        roteiro.Mostrados.clear();
        Salvar(f);
        QStringList codigos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            codigos << Codigo(d);
        // The refusal is looked for anywhere in the messages. The stored name is the other seat's
        // when refused and the typed one when accepted.
        EXPECT_EQ(codigos.contains(QStringLiteral("000600")), c.recusado) << codigos.join(u' ').toStdString();
        EXPECT_EQ(b.Valor(nome.arg(c.inscricao)), c.recusado ? daOutra : digitado);
        if (f->EmEdicao())
            f->BotaoCancelar()->click();
    }
}

} // namespace

namespace {

// Every column of the worker, bond and rescission rows of a PIS.
QString RetratoVinculo(const BancoTeste& b, qint64 pis)
{
    // Reads every column of the PIS's worker, bond and rescission rows, trimmed and joined by
    // pipes, with rows ordered by their first two columns. Two databases holding the same data
    // therefore give the same string.
    QStringList linhas;
    for (const char* tabela :
         {"VTQTBG03_EMPREGADO", "VTQTBG04_VINCULO_EMPREGATICIO", "VTQTBG06_INFORMACAO_RESCISAO"}) {
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE NU_PIS = %2 ORDER BY 1, 2")
                                          .arg(QLatin1String(tabela))
                                          .arg(pis));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList campos;
            for (int i = 0; i < ds->FieldCount(); ++i)
                campos << ds->Fields(i).AsString().trimmed();
            linhas << QLatin1String(tabela) + QStringLiteral(": ") + campos.join(u'|');
        }
    }
    return linhas.join(u'\n');
}

const QString Casa = QStringLiteral("CASA DA FAMILIA");

// The office of the tree scenery with a household employer (CEI, FPAS 868).
void PrepararDomestico(BancoTeste& b)
{
    TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
    Cenario::InserirEstabelecimento(b.Banco(), 2, GeradorEscritorio::CEI(1), Casa, QStringLiteral("E"), 868);
    b.Contexto().LerDataEditalProrata();
}

} // namespace

// A domestic worker (category 6) saved through the form and through drav-cli:
// the same rows, the occupation forced to 005121 both ways (the command is
// even given another one) and the previous month's remuneration dropped for
// an admission in the month of the movement.
TEST(CadastroJanelaELinhaDeComando, DomesticoGravaOsMesmosDados)
{
    const qint64 pis = 10000000016LL;
    QString pelaJanela;
    {
        BancoTeste b;
        PrepararDomestico(b);
        TInterfaceRoteirizada roteiro; // the question "0146" answered with its default, Sim
        DefinirInterfaceUsuario(&roteiro);
        // Clears the interface when the scope ends, including an early return from an ASSERT, so
        // no pointer to roteiro outlives it.
        struct Restaurar {
            ~Restaurar() { DefinirInterfaceUsuario(nullptr); }
        } restaurar;
        TfrmPrincipal janela(b.Contexto());
        janela.Inicializar();
        janela.show();
        QApplication::setActiveWindow(&janela);
        janela.Abas()->setCurrentIndex(0);
        const TNoArvore* casa = nullptr;
        for (const auto& f : b.Contexto().Arvore().Raiz()->Filhos)
            if (f->Texto == Casa)
                casa = f.get();
        ASSERT_NE(casa, nullptr);
        janela.SelecionarNo(casa);
        janela.FormEmpresas()->btnEmpregado->click();
        TfrmFuncionarios* f = janela.FormFuncionarios();
        // A full PIS moves the focus on, and this PIS is not in the scenery, so the personal data
        // are typed.
        QTest::keyClicks(f->edtPisPasep, QString::number(pis));
        Digitar(f->edtNome, QStringLiteral("ANA PEREIRA"));
        Escolher(f->cmbSexo, QStringLiteral("2"));
        Escolher(f->cmbGrauIns, QStringLiteral("07"));
        Digitar(f->dtDataNasc, QStringLiteral("10051985"));
        Escolher(f->cmbCategoria, QStringLiteral("06")); // passing category 5 empties the work card
        Digitar(f->edtCTPS, QStringLiteral("7654321"));
        Digitar(f->edtSerie, QStringLiteral("54321"));
        Digitar(f->dtAdmissao, QStringLiteral("02042024"));
        Digitar(f->dtOpcao, QStringLiteral("02042024"));
        Digitar(f->dtMovimentacao, QStringLiteral("15042024"));
        Escolher(f->cmbMovimentacao, QStringLiteral("I4"));
        Escolher(f->cmbAviso, QStringLiteral("2"));
        Digitar(f->edtHTrab, QStringLiteral("44"));
        Escolher(f->cmbSaque, QStringLiteral("01"));
        Escolher(f->CmbIndPensao, QStringLiteral("N"));
        Digitar(f->edtRescisao, QStringLiteral("1500,00"));
        Digitar(f->EdtAvisoPrevio, QStringLiteral("1500,00"));
        // Category 06 leaves the occupation forced to 005121 before the save.
        EXPECT_EQ(f->cmbCBO->currentText(), QStringLiteral("005121"));
        f->BotaoSalvar()->click();
        ASSERT_FALSE(f->EmEdicao()) << (roteiro.Mostrados.isEmpty() ? "" : roteiro.Mostrados.last().Texto.toStdString());
        pelaJanela = RetratoVinculo(b, pis);
    }
    BancoTeste b;
    PrepararDomestico(b);
    // The command is given occupation 002521 and a previous remuneration of 900,00. Both must be
    // overridden as on the form: the rows must equal the window's snapshot, with CBO 005121 and a
    // previous remuneration of 0.00.
    const ExecucaoCli r = RodarCli(
        b, {QStringLiteral("trabalhador"), QStringLiteral("incluir"), QStringLiteral("--tipo-inscricao"),
            QStringLiteral("2"), QStringLiteral("--inscricao"), QString::number(GeradorEscritorio::CEI(1)),
            QStringLiteral("--pis"),
            QString::number(pis), QStringLiteral("--nome"), QStringLiteral("ANA PEREIRA"), QStringLiteral("--sexo"),
            QStringLiteral("2"), QStringLiteral("--grau-instrucao"), QStringLiteral("7"), QStringLiteral("--ctps"),
            QStringLiteral("7654321"), QStringLiteral("--serie"), QStringLiteral("54321"),
            QStringLiteral("--nascimento"), QStringLiteral("10/05/1985"), QStringLiteral("--categoria"),
            QStringLiteral("6"), QStringLiteral("--cbo"), QStringLiteral("002521"), QStringLiteral("--admissao"),
            QStringLiteral("02/04/2024"), QStringLiteral("--opcao"), QStringLiteral("02/04/2024"),
            QStringLiteral("--data-movimentacao"), QStringLiteral("15/04/2024"), QStringLiteral("--movimentacao"),
            QStringLiteral("I4"), QStringLiteral("--aviso"), QStringLiteral("2"), QStringLiteral("--horas"),
            QStringLiteral("44"), QStringLiteral("--saque"), QStringLiteral("01"), QStringLiteral("--pensao"),
            QStringLiteral("N"), QStringLiteral("--remuneracao-anterior"), QStringLiteral("900,00"),
            QStringLiteral("--remuneracao-rescisao"), QStringLiteral("1500,00"), QStringLiteral("--valor-aviso"),
            QStringLiteral("1500,00")});
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_EQ(RetratoVinculo(b, pis), pelaJanela);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT CO_CBO || '|' || COALESCE(VR_REMUNERACAO_ANTERIOR_RSCSO, 0) FROM "
                                     "VTQTBG04_VINCULO_EMPREGATICIO V JOIN VTQTBG06_INFORMACAO_RESCISAO R ON "
                                     "R.NU_PIS = V.NU_PIS WHERE V.NU_PIS = %1")
                          .arg(pis)),
              QStringLiteral("005121|0.00"));
}
