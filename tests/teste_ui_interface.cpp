/*
 * Exercises the program's windows on real Qt widgets. A polling timer reaches the modal dialogs
 * that block inside their own event loops and answers them by key. The Janelas fixture runs the
 * entry wizard against a test database, with a scripted message interface answering the wizard's
 * own messages. Its options are checked both when a choice is cancelled and when it completes: a
 * payroll import, a restore, or the responsible party's form. The smaller tests cover Qt's
 * Portuguese translations, the shapes of the tree icons, the main window's start-up read of the
 * movement, and the helpers that fill combo boxes and move focus.
 */
#include "app/TContexto.h"
#include "backup/OperacoesBackup.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "support/GeradorFolha.h"
#include "support/JanelasModais.h"
#include "support/Mnemonicos.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/ImagensArvore.h"
#include "ui/TInterfaceQt.h"
#include "ui/TfrmBackup.h"
#include "ui/TfrmEntrada.h"
#include "ui/TfrmPrincipal.h"
#include "ui/TfrmResponsavel.h"
#include "ui/TraducoesQt.h"
#include "ui/UtilitariosInterface.h"
#include "util/Caminhos.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `acao` on the next modal dialog once it is on the screen.
void QuandoAbrirDialogo(std::function<void(QWidget*)> acao)
{
    // A timer is needed because MostrarDialogo blocks in the dialog's own loop; the timer fires
    // inside that loop, every 10 ms, until a modal widget is active.
    auto* tentativa = new QTimer;
    QObject::connect(tentativa, &QTimer::timeout, [tentativa, acao] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped and scheduled for deletion before the action runs, so it cannot fire again
            // while the action is still handling the dialog.
            tentativa->stop();
            tentativa->deleteLater();
            acao(w);
        }
    });
    tentativa->start(10);
}

} // namespace

TEST(DialogoMensagem, ConfirmacaoComNaoPadraoDevolveNaoAoTeclarEnter)
{
    TInterfaceQt qt;
    QString focado, titulo;
    QStringList legendas;
    QuandoAbrirDialogo([&](QWidget* w) {
        titulo = w->windowTitle();
        // The dialog's own focus child: the application's focus follows only once
        // the window is activated, which the offscreen platform may not have done yet.
        auto* botao = qobject_cast<QPushButton*>(w->focusWidget());
        focado = botao ? botao->text() : QString();
        // The button texts are gathered in whatever order findChildren gives, which is why they
        // are sorted before the comparison.
        for (auto* b : w->findChildren<QPushButton*>())
            legendas << b->text();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
    });
    // With Não as the default button, Enter must press Não even though Sim is also offered.
    const TResultadoMensagem r = qt.MostrarDialogo({TTipoMensagem::Confirmacao, QStringLiteral("Confirma"),
                                                    QStringLiteral("Texto?"), BotoesSimNao, TBotaoMensagem::Nao});
    EXPECT_EQ(r, TResultadoMensagem::Nao);
    EXPECT_EQ(titulo, QStringLiteral("Confirma"));
    EXPECT_EQ(focado, QStringLiteral("&Não"));
    legendas.sort();
    EXPECT_EQ(legendas, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));
}

TEST(DialogoMensagem, SimPadraoEOK)
{
    TInterfaceQt qt;
    QuandoAbrirDialogo([](QWidget* w) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
    });
    // With Sim as the default, Enter gives Sim.
    EXPECT_EQ(qt.MostrarDialogo({TTipoMensagem::Confirmacao, QStringLiteral("Confirma"), QStringLiteral("?"),
                                 BotoesSimNao, TBotaoMensagem::Sim}),
              TResultadoMensagem::Sim);
    QuandoAbrirDialogo([](QWidget* w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    // An information dialog has only OK, so Escape also comes back as OK.
    EXPECT_EQ(qt.MostrarDialogo({TTipoMensagem::Informacao, QStringLiteral("Informação"), QStringLiteral("."), BotoesOK,
                                 TBotaoMensagem::OK}),
              TResultadoMensagem::OK);
}

class Janelas : public ::testing::Test {
protected:
    void SetUp() override { DefinirInterfaceUsuario(&roteiro); }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }
    BancoTeste b;
    TInterfaceRoteirizada roteiro;
};

TEST_F(Janelas, AssistenteComecaPelaImportacao)
{
    TfrmEntrada assistente(b.Contexto());
    assistente.show();
    EXPECT_EQ(assistente.windowTitle(), QStringLiteral("DRAV Eletrônica"));
    EXPECT_EQ(assistente.OpcaoEscolhida(), TfrmEntrada::ImportarFolha);
    EXPECT_FALSE(assistente.BotaoVoltar()->isVisible());
    EXPECT_TRUE(assistente.BotaoAvancar()->isDefault());
    // The wizard has no close button, so Cancelar is its only way out.
    EXPECT_FALSE(assistente.windowFlags() & Qt::WindowCloseButtonHint);
    const auto opcoes = assistente.findChildren<QRadioButton*>();
    ASSERT_EQ(opcoes.size(), 4);

    // A cancelled choice leaves the wizard as it was.
    assistente.EscolherArquivoFolha = [] { return QString(); };
    assistente.ExibirRestauracao = [](TfrmBackup& janela) { janela.reject(); };
    // Each cancelled road must leave Avançar enabled and the wizard open; no message may be shown.
    for (auto opcao : {TfrmEntrada::ImportarFolha, TfrmEntrada::RestaurarBackup, TfrmEntrada::RestaurarBackup133}) {
        assistente.EscolherOpcao(opcao);
        assistente.Avancar();
        EXPECT_TRUE(assistente.BotaoAvancar()->isEnabled());
        EXPECT_TRUE(assistente.isVisible());
    }
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    assistente.BotaoCancelar()->click();
    EXPECT_EQ(assistente.result(), QDialog::Rejected);
}

// "&Avançar" goes straight to the file: the payroll dialog with its own title
// and filter, and for a restore the archive dialog of the restore window.
TEST_F(Janelas, AssistenteVaiDiretoAoArquivo)
{
    TfrmEntrada assistente(b.Contexto());
    assistente.show();
    for (auto opcao : {TfrmEntrada::ImportarFolha, TfrmEntrada::RestaurarBackup}) {
        QString titulo, dono;
        QStringList filtros;
        // The callback records the dialog's title, filters and parent's object name, then rejects
        // it, so Avançar returns as if cancelled.
        QuandoAbrir<QFileDialog>([&](QFileDialog* dialogo) {
            titulo = dialogo->windowTitle();
            filtros = dialogo->nameFilters();
            dono = dialogo->parentWidget() ? dialogo->parentWidget()->objectName() : QString();
            dialogo->reject();
        });
        assistente.EscolherOpcao(opcao);
        assistente.Avancar();
        if (opcao == TfrmEntrada::ImportarFolha) {
            EXPECT_EQ(titulo, QStringLiteral("Selecione o arquivo de folha de pagamento para importação"));
            EXPECT_TRUE(filtros.contains(QStringLiteral("Arquivo de importação de folha de pagamento (DRAV.re)")))
                << filtros.join(u';').toStdString();
        } else {
            // For a restore, only the parent is checked: the archive dialog must belong to the
            // restore window, not to the wizard.
            EXPECT_EQ(dono, QStringLiteral("frmRestaurarBackup"));
        }
        EXPECT_TRUE(assistente.isVisible());
        EXPECT_TRUE(assistente.BotaoAvancar()->isEnabled());
    }
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}

// The payroll road imports the chosen file and the wizard gives way to the
// main window.
TEST_F(Janelas, AssistenteImportaAFolha)
{
    GeradorFolha::PrepararBanco(b.Banco());
    const QString caminho = b.Pasta() + QStringLiteral("/DRAV.re");
    GeradorFolha::Gravar(caminho, GeradorFolha::Linhas({2, 1, 0, false}));
    TfrmEntrada assistente(b.Contexto());
    assistente.show();
    assistente.EscolherArquivoFolha = [caminho] { return caminho; };
    // OK dismisses the first message after the import; Não declines the second, so no balance is
    // asked for and the wizard can still accept.
    roteiro.Respostas = {TResultadoMensagem::OK, TResultadoMensagem::Nao};
    assistente.EscolherOpcao(TfrmEntrada::ImportarFolha);
    assistente.Avancar();
    EXPECT_EQ(assistente.result(), QDialog::Accepted);
    EXPECT_GT(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")), 0);
}

// The restore road brings back an archive with a company: the wizard is done.
TEST_F(Janelas, AssistenteRestauraUmBackup)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("copia.zip"));
    {
        BancoTeste origem;
        origem.Banco().ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                           "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, 191, 'ESCRITORIO', 'R')"));
        // The archive holds one company row; the single row counted after the restore shows it
        // came back.
        OperacoesBackup::FazerBackup(origem.Banco(), arquivo);
    }
    DefinirPastaInstalacao(b.Pasta());
    TfrmEntrada assistente(b.Contexto());
    assistente.show();
    // The restore window chooses the archive through its own hook and moves on by itself, with no
    // dialog shown.
    assistente.ExibirRestauracao = [arquivo](TfrmBackup& janela) {
        janela.EscolherArquivo = [arquivo](const QString&) { return arquivo; };
        janela.Avancar();
    };
    roteiro.Respostas = {TResultadoMensagem::OK};
    assistente.EscolherOpcao(TfrmEntrada::RestaurarBackup);
    assistente.Avancar();
    EXPECT_EQ(assistente.result(), QDialog::Accepted);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 1);
}

// "Cadastrar Responsável" opens the embedded form; a later press confirms
// (000035) and saves, and once a party is stored the wizard is done.
TEST_F(Janelas, AssistenteCadastraOResponsavel)
{
    TfrmEntrada assistente(b.Contexto());
    assistente.show();
    // Activating the window is what gives the radio choices the application's focus, which the
    // keyboard steps below rely on.
    QApplication::setActiveWindow(&assistente);
    // By keyboard alone: the choices have the focus, Down picks the party and
    // Enter advances (a focused "&Avançar" made Down go to "&Cancelar").
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QRadioButton*>(foco));
    QTest::keyClick(foco, Qt::Key_Down);
    EXPECT_EQ(assistente.OpcaoEscolhida(), TfrmEntrada::CadastrarResponsavel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_NE(assistente.FormResponsavel(), nullptr);
    EXPECT_TRUE(assistente.FormResponsavel()->isVisible());
    // A repeated Alt shortcut would let Alt+A reach some other control instead of Avançar.
    EXPECT_EQ(MnemonicosRepetidos(&assistente), QStringList()) << "Alt+A must press \"Avançar\"";
    EXPECT_TRUE(assistente.BotaoVoltar()->isVisible());
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());

    // The party typed in the embedded form: its fields open, the wizard's
    // buttons the only ones to save or leave.
    TfrmResponsavel* f = assistente.FormResponsavel();
    TCamposEstabelecimento* c = f->Campos;
    EXPECT_TRUE(c->edtRazao->isEnabled());
    EXPECT_TRUE(c->cmbUF->count() > 0) << "the states are listed";
    // In the embedded form its own save, cancel, company and edit buttons stay hidden, so only the
    // wizard's buttons act.
    for (QPushButton* botao : {f->BotaoSalvar(), f->BotaoCancelar(), f->btnEmpresa, f->BotaoAlterar()})
        EXPECT_FALSE(botao->isVisible()) << botao->text().toStdString();
    c->cmbTipo->setCurrentIndex(0);
    c->edtInscricao->DefinirDigitos(QStringLiteral("11222333000181"));
    c->edtRazao->setText(QStringLiteral("ESCRITORIO CONTABIL"));
    c->edtLogradouro->setText(QStringLiteral("RUA A 10"));
    c->edtBairro->setText(QStringLiteral("CENTRO"));
    c->edtCEP->DefinirDigitos(QStringLiteral("01310100"));
    c->edtCidade->setText(QStringLiteral("SAO PAULO"));
    c->cmbUF->setCurrentText(QStringLiteral("SP"));
    c->edtDDD->setText(QStringLiteral("0011"));
    c->edtTelefone->setText(QStringLiteral("33334444"));
    f->EdtNome->setText(QStringLiteral("MARIA SILVA"));
    f->edtEmail->setText(QStringLiteral("maria@escritorio.com.br"));

    // Não to the 000035 confirmation must leave the wizard open and store no company.
    roteiro.Respostas = {TResultadoMensagem::Nao};
    assistente.Avancar();
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QStringLiteral("000035")))
        << roteiro.Mostrados[0].Texto.toStdString();
    EXPECT_EQ(roteiro.Mostrados[0].BotaoPadrao, TBotaoMensagem::Sim);
    EXPECT_TRUE(assistente.isVisible()) << "\"Não\" keeps the wizard";
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 0);

    // "Sim" stores the party: the wizard closes for the main window.
    roteiro.Respostas = {TResultadoMensagem::Sim, TResultadoMensagem::OK};
    assistente.Avancar();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'")), 1);
    EXPECT_EQ(assistente.result(), QDialog::Accepted);

    // Voltar after the save hides the embedded form again.
    assistente.BotaoVoltar()->click();
    EXPECT_FALSE(assistente.FormResponsavel()->isVisible());
}

// Qt's own dialogs speak Portuguese once the program starts.
TEST(TraducoesQt, BotoesPadraoEmPortugues)
{
    ASSERT_TRUE(CarregarTraducoesQt());
    // Loading twice must still report success and leave the texts as they are.
    EXPECT_TRUE(CarregarTraducoesQt()) << "a second call changes nothing";
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::Open)->text().remove(u'&'), QStringLiteral("Abrir"));
    QFileDialog arquivo;
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(arquivo.labelText(QFileDialog::FileType), QStringLiteral("Arquivos do tipo:"));
    // Deleting the translator removes it from the application, so later tests in the same process
    // see Qt's untranslated texts.
    delete QCoreApplication::instance()->findChild<QTranslator*>(QStringLiteral("dravTraducoesQt"));
}

// Each state of a company or worker has its own shape, not only its own colour.
TEST(ImagensArvore, CadaEstadoTemFormaPropria)
{
    // The shape is the icon's alpha mask at 16 pixels with a 128 threshold, so two icons differing
    // only in colour give equal masks.
    auto forma = [](int indice) {
        const QImage imagem = ImagemArvore(indice).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        QImage mascara(imagem.size(), QImage::Format_Mono);
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                mascara.setPixel(x, y, qAlpha(imagem.pixel(x, y)) > 128 ? 1 : 0);
        return mascara;
    };
    // Each group is compared pair by pair: three company icons give 3 pairs and four worker icons
    // give 6, nine comparisons in all.
    for (auto [primeiro, quantos] : {std::pair{TArvore::ImgEmpresa0, 3}, std::pair{TArvore::ImgTrabalhador0, 4}})
        for (int a = primeiro; a < primeiro + quantos; ++a)
            for (int b = a + 1; b < primeiro + quantos; ++b)
                EXPECT_NE(forma(a), forma(b)) << a << " " << b;
}

// The schema upgrade belongs to the start-up (teste_cli checks it through
// drav-cli); creating the window builds the tree and reads the movement.
TEST_F(Janelas, CriarJanelaPrincipalLeOMovimento)
{
    // The opening row carries the payment date; DataPagamento is cleared first so the final check
    // proves the window read it.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, '2024-05-20')"));
    b.Contexto().DataPagamento = DataNula;
    {
        // In its own scope, so the destructor runs before Instancia is checked for nullptr.
        TfrmPrincipal principal(b.Contexto());
        EXPECT_EQ(TfrmPrincipal::Instancia(), &principal);
        principal.Inicializar();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(principal.Abas()->tabText(0), QStringLiteral("&Cadastro"));
        EXPECT_EQ(principal.Abas()->tabText(1), QStringLiteral("&Movimento"));
    }
    EXPECT_EQ(TfrmPrincipal::Instancia(), nullptr);
    EXPECT_EQ(b.Contexto().DataPagamento, EncodeDate(2024, 5, 20));
}

TEST_F(Janelas, PreencherComboSegueAsRegras)
{
    QComboBox uf;
    PreencherCombo(b.Banco(), &uf, QStringLiteral("SELECT SG_UF FROM VTQTBT08_UNIDADE_FEDERACAO"), true, true);
    ASSERT_EQ(uf.count(), 29);
    EXPECT_EQ(uf.itemText(0), QStringLiteral("Todos"));
    EXPECT_EQ(uf.itemText(1), QString());
    EXPECT_EQ(uf.itemText(2), QStringLiteral("AC"));
    EXPECT_EQ(uf.itemText(28), QStringLiteral("TO"));
    EXPECT_EQ(uf.currentIndex(), -1);

    QComboBox simples;
    PreencherCombo(b.Banco(), &simples,
                   QStringLiteral("SELECT DE_SIMPLES, NU_SIMPLES FROM VTQTBT02_TIPO_OPCAO_SIMPLES "
                                  "WHERE NU_SIMPLES = 1"),
                   false, true);
    ASSERT_EQ(simples.count(), 1) << "um item só não recebe \"Todos\"";
    EXPECT_EQ(simples.currentIndex(), 0);
    EXPECT_EQ(simples.itemData(0).toInt(), 1);

    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NO_RAZAO_SOCIAL) VALUES (1, 191, '  EMPRESA  ')"));
    QComboBox cbo;
    // A combo with this object name keeps the padding spaces; the next combo, with no name, gets
    // the text trimmed.
    cbo.setObjectName(QStringLiteral("cmbCBO"));
    PreencherCombo(b.Banco(), &cbo, QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA"), false, false);
    EXPECT_EQ(cbo.itemText(0), QStringLiteral("  EMPRESA  "));
    QComboBox outra;
    PreencherCombo(b.Banco(), &outra, QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA"), false, false);
    EXPECT_EQ(outra.itemText(0), QStringLiteral("EMPRESA"));

    QComboBox fpas;
    // Numbers are left-padded with zeros to four digits, so the first one reads "0507".
    PreencherComboComZeros(b.Banco(), &fpas, QStringLiteral("SELECT NU_INSS FROM VTQTBT01_FPAS WHERE NU_INSS < 600"),
                           4);
    ASSERT_GT(fpas.count(), 1);
    EXPECT_EQ(fpas.itemText(0), QStringLiteral("0507"));
}

TEST(UtilitariosInterface, TeclaNumerica)
{
    // Digits, backspace and tab pass unchanged; any other character comes back as a null QChar.
    for (QChar c : {QChar(u'0'), QChar(u'9'), QChar(u'\b'), QChar(u'\t')})
        EXPECT_EQ(FiltrarTeclaNumerica(c), c);
    for (QChar c : {QChar(u'a'), QChar(u','), QChar(u' '), QChar(u'-')})
        EXPECT_TRUE(FiltrarTeclaNumerica(c).isNull());
}

TEST(UtilitariosInterface, AvancarCampoQuandoCheio)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* a = new QLineEdit(&janela);
    auto* c = new QComboBox(&janela);
    auto* d = new QLineEdit(&janela);
    layout->addWidget(a);
    layout->addWidget(c);
    layout->addWidget(d);
    a->setMaxLength(5);
    c->addItems({QStringLiteral("x"), QStringLiteral("y")});
    c->setCurrentIndex(-1);
    // The window must be shown and active for hasFocus to report true.
    janela.show();
    QApplication::setActiveWindow(&janela);
    a->setFocus();

    a->setText(QStringLiteral("123"));
    // The key being typed counts: 3 characters plus one make 4, under the limit of 5, so the focus
    // stays.
    AvancarCampo(a, Qt::Key_4);
    EXPECT_TRUE(a->hasFocus());
    a->setText(QStringLiteral("1234"));
    // Backspace never moves on, even one character short of the limit.
    AvancarCampo(a, Qt::Key_Backspace);
    EXPECT_TRUE(a->hasFocus());
    // 4 characters plus this key reach the limit of 5, so the focus goes to the next field, the
    // combo.
    AvancarCampo(a, Qt::Key_5);
    EXPECT_TRUE(c->hasFocus());
    // A combo with no item chosen keeps the focus; once an item is chosen, the focus moves to d.
    AvancarCampo(c, 0);
    EXPECT_TRUE(c->hasFocus()) << "lista sem item escolhido";
    c->setCurrentIndex(1);
    AvancarCampo(c, 0);
    EXPECT_TRUE(d->hasFocus());
}
