// The clerk's keyboard on the real registration forms of the main window:
// Escape on an open list, the move to the next field, what the name fields
// take as typed, the occupation list, and F1.
#include "app/TContexto.h"
#include "db/TConstrutorBanco.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "support/Mnemonicos.h"
#include "support/Cenario.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/CamposMascara.h"
#include "ui/JanelaAjuda.h"
#include "ui/RecarregarArvore.h"
#include "ui/TComandosPrincipal.h"
#include "ui/TEditData.h"
#include "ui/TfrmEmpresas.h"
#include "ui/TfrmFuncionarios.h"
#include "ui/TfrmPrincipal.h"
#include "ui/TfrmResponsavel.h"
#include "util/InterfaceUsuario.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

constexpr qint64 CNPJPadaria = 12345678000195LL;

bool Esperar(const std::function<bool()>& condicao) { return QTest::qWaitFor(condicao, 2000); }

// The widget a real key reaches: the open list's own when one is open.
QWidget* AlvoDasTeclas()
{
    if (QWidget* lista = QApplication::activePopupWidget())
        return lista->focusWidget() ? lista->focusWidget() : lista;
    return QApplication::focusWidget();
}

// A key as the keyboard delivers it: to the window that has the focus (the
// open list's own popup window when one is open), through the shortcuts,
// never handed straight to a widget.
void Teclar(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QWidget* alvo = AlvoDasTeclas();
    ASSERT_NE(alvo, nullptr);
    QWindow* janela = alvo->window()->windowHandle();
    ASSERT_NE(janela, nullptr) << alvo->objectName().toStdString();
    QTest::keyClick(janela, tecla, modificadores);
}

// Each character as a key of its own; an accented letter as a keyboard with
// dead keys delivers it, one key press carrying the composed character.
void Digitar(const QString& texto)
{
    QWidget* alvo = AlvoDasTeclas();
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(alvo, char(c.unicode()));
            continue;
        }
        QKeyEvent pressiona(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(alvo, &pressiona);
        QApplication::sendEvent(alvo, &solta);
    }
}

class Teclado : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefinirInterfaceUsuario(&roteiro);
        TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
        b.Contexto().LerDataEditalProrata();
        Cenario::InserirTrabalhador(b.Banco(), Cenario::ChavePadrao(CNPJPadaria));
        RecarregarArvore(b.Contexto(), 0);
        janela = std::make_unique<TfrmPrincipal>(b.Contexto());
        janela->Inicializar();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ModoCadastro = mcNavegacao;
    }
    void TearDown() override
    {
        janela.reset();
        DefinirInterfaceUsuario(nullptr);
    }

    const TNoArvore* Padaria() const
    {
        for (const auto& f : arvore.Raiz()->Filhos)
            if (f->Registro && f->Registro->Inscricao == CNPJPadaria)
                return f.get();
        return nullptr;
    }
    TfrmEmpresas* NovaEmpresa()
    {
        janela->Abas()->setCurrentIndex(0);
        janela->SelecionarNo(arvore.Raiz());
        janela->Comandos()->actIncluirEmpresa->trigger();
        return janela->FormEmpresas();
    }
    TfrmFuncionarios* NovoTrabalhador()
    {
        janela->Abas()->setCurrentIndex(0);
        janela->SelecionarNo(Padaria());
        janela->FormEmpresas()->btnEmpregado->click();
        return janela->FormFuncionarios();
    }
    void Focar(QWidget* campo)
    {
        // A closed popup does not always hand activation back offscreen.
        QApplication::setActiveWindow(campo->window());
        campo->setFocus();
        ASSERT_TRUE(Esperar([campo] { return campo->hasFocus(); })) << campo->objectName().toStdString();
    }

    BancoTeste b;
    TInterfaceRoteirizada roteiro;
    TArvore& arvore = b.Contexto().Arvore();
    std::unique_ptr<TfrmPrincipal> janela;
};

} // namespace

// Escape on an open list closes that list alone; the form goes on in edit.
// Escape outside a list is still "&Cancelar".
TEST_F(Teclado, EscapeNaListaAbertaSoFechaALista)
{
    TfrmEmpresas* f = NovaEmpresa();
    ASSERT_TRUE(f->EmEdicao());
    for (QComboBox* lista : {f->Campos->cmbTipo, f->Campos->cmbUF, f->cmbSimples, f->cmbCNAE}) {
        Focar(lista);
        lista->showPopup();
        ASSERT_TRUE(Esperar([lista] { return lista->view()->isVisible(); })) << lista->objectName().toStdString();
        Teclar(Qt::Key_Escape);
        EXPECT_TRUE(Esperar([lista] { return !lista->view()->isVisible(); })) << lista->objectName().toStdString();
        EXPECT_TRUE(f->EmEdicao()) << "Escape on " << lista->objectName().toStdString() << " cancelled the form";
    }
    Focar(f->Campos->edtRazao);
    Teclar(Qt::Key_Escape);
    EXPECT_TRUE(Esperar([f] { return !f->EmEdicao(); })) << "Escape in a field cancels";
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}

// Navigation and editing keys in a full field stay in it; a typed character
// moves on only when it is the one that fills the field.
TEST_F(Teclado, CampoCheioSoAvancaComOCaractereQueOEnche)
{
    TfrmEmpresas* f = NovaEmpresa();
    TCamposEstabelecimento* c = f->Campos;
    Focar(c->edtDDD);
    Digitar(QStringLiteral("0061"));
    ASSERT_EQ(QApplication::focusWidget(), c->edtTelefone) << "the fourth digit fills the area code";
    Focar(c->edtDDD);
    for (const auto& [tecla, mod] : {std::pair{Qt::Key_End, Qt::NoModifier}, std::pair{Qt::Key_Home, Qt::NoModifier},
                                     std::pair{Qt::Key_A, Qt::ControlModifier}, std::pair{Qt::Key_Right, Qt::NoModifier},
                                     std::pair{Qt::Key_Left, Qt::ShiftModifier}}) {
        Teclar(tecla, mod);
        EXPECT_EQ(QApplication::focusWidget(), c->edtDDD) << "key " << tecla;
    }
    Teclar(Qt::Key_End);
    Digitar(QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), c->edtDDD) << "a character the full field refuses";
    EXPECT_EQ(c->edtDDD->text(), QStringLiteral("0061"));
    // Correcting one digit: delete it, type another.
    Teclar(Qt::Key_Backspace);
    Digitar(QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), c->edtTelefone) << "the digit typed filled the field again";
    EXPECT_EQ(c->edtDDD->text(), QStringLiteral("0062"));

    // A masked number: the last digit moves on, a correction in place does not.
    Focar(c->cmbTipo);
    Teclar(Qt::Key_Down);
    Focar(c->edtInscricao);
    Digitar(QStringLiteral("11444777000161"));
    ASSERT_EQ(QApplication::focusWidget(), c->edtRazao);
    Focar(c->edtInscricao);
    Teclar(Qt::Key_Home);
    Digitar(QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), c->edtInscricao) << "overwriting a digit of a full number";
}

// A full date corrected one digit at a time: the cursor stays in it and the
// next list is left alone.
TEST_F(Teclado, DataCheiaCorrigidaSemSaltar)
{
    TfrmFuncionarios* f = NovoTrabalhador();
    ASSERT_TRUE(f->EmEdicao());
    Focar(f->dtAdmissao);
    Digitar(QStringLiteral("01022020"));
    ASSERT_NE(QApplication::focusWidget(), f->dtAdmissao) << "typing the last digit moves on";
    QWidget* seguinte = QApplication::focusWidget();
    Focar(f->dtAdmissao);
    Teclar(Qt::Key_Home);
    Digitar(QStringLiteral("15"));
    EXPECT_EQ(QApplication::focusWidget(), f->dtAdmissao);
    EXPECT_EQ(f->dtAdmissao->text(), QStringLiteral("15/02/2020"));
    Teclar(Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), f->dtAdmissao);
    Teclar(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), seguinte);
}

// Typing in the withdrawal-code list only looks for a code: no other page,
// no service taker chosen. Tab there goes on to "Dados Financeiros".
TEST_F(Teclado, CodigoDeSaqueDigitadoFicaNaPagina)
{
    TfrmFuncionarios* f = NovoTrabalhador();
    Focar(f->cmbSaque);
    Digitar(QStringLiteral("0102"));
    EXPECT_EQ(f->pgcTrabalhador->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f->cmbSaque);
    EXPECT_LE(f->cmbTipo->currentIndex(), 0) << "the service taker stays blank";
    Teclar(Qt::Key_Down);
    EXPECT_EQ(f->pgcTrabalhador->currentIndex(), 0);
    Teclar(Qt::Key_Tab);
    EXPECT_EQ(f->pgcTrabalhador->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->cmbTipo);
}

// Names and addresses take what their rules accept: an accent typed or
// pasted is dropped, a character no rule accepts never comes in.
TEST_F(Teclado, AcentosRetiradosAoDigitar)
{
    TfrmEmpresas* e = NovaEmpresa();
    const struct {
        QLineEdit* campo;
        const char* digitado;
        const char* fica;
    } empresa[] = {
        {e->Campos->edtRazao, "PADARIA SÃO JOÃO 2", "PADARIA SAO JOAO 2"},
        {e->Campos->edtLogradouro, "Praça da Sé, nº 10", "Praca da Se n 10"},
        {e->Campos->edtBairro, "CONCEIÇÃO", "CONCEICAO"},
        {e->Campos->edtCidade, "Brasília-DF", "BrasiliaDF"},
    };
    for (const auto& c : empresa) {
        Focar(c.campo);
        Digitar(QString::fromUtf8(c.digitado));
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.fica)) << c.digitado;
    }
    e->BotaoCancelar()->click();

    TfrmFuncionarios* f = NovoTrabalhador();
    Focar(f->edtNome);
    Digitar(QString::fromUtf8("JOSÉ DA CONCEIÇÃO 2º"));
    EXPECT_EQ(f->edtNome->text(), QStringLiteral("JOSE DA CONCEICAO ")) << "a worker's name has no digit";
    f->edtNome->clear();
    f->edtNome->insert(QString::fromUtf8("MARIA ÂNGELA"));
    EXPECT_EQ(f->edtNome->text(), QStringLiteral("MARIA ANGELA")) << "a paste too";
}

// The occupation list shows each code with its description and finds by
// either; the field keeps the code alone, as it is stored.
TEST_F(Teclado, CBOComDescricaoProcuradaPorCodigoOuTexto)
{
    TfrmFuncionarios* f = NovoTrabalhador();
    QComboBox* cbo = f->cmbCBO;
    ASSERT_GT(cbo->count(), 100);
    const int generais = cbo->findText(QStringLiteral("000101 - "), Qt::MatchStartsWith);
    ASSERT_GE(generais, 0);
    EXPECT_TRUE(cbo->itemText(generais).contains(QStringLiteral("Oficiais generais"), Qt::CaseInsensitive));

    Focar(cbo);
    Digitar(QStringLiteral("generais das"));
    QCompleter* procura = cbo->completer();
    ASSERT_TRUE(Esperar([procura] { return procura->popup()->isVisible(); }));
    EXPECT_TRUE(procura->currentCompletion().startsWith(QStringLiteral("000101 - ")))
        << procura->currentCompletion().toStdString();
    Teclar(Qt::Key_Down);
    Teclar(Qt::Key_Return);
    EXPECT_TRUE(Esperar([cbo] { return cbo->currentText() == QLatin1String("000101"); }))
        << cbo->currentText().toStdString();

    cbo->clearEditText();
    Focar(cbo);
    Digitar(QStringLiteral("002521"));
    EXPECT_EQ(cbo->currentText(), QStringLiteral("002521"));
    Digitar(QStringLiteral("9"));
    EXPECT_EQ(cbo->currentText(), QStringLiteral("002521")) << "a code has six digits";
}

// The activity list names each code as the occupation list does: found by
// code or by words of its official name, the field keeping the bare code.
TEST_F(Teclado, CNAEComDescricaoProcuradaPorCodigoOuTexto)
{
    TfrmEmpresas* f = NovaEmpresa();
    QComboBox* cnae = f->cmbCNAE;
    ASSERT_GT(cnae->count(), 1300);
    const int contabilidade = cnae->findText(QStringLiteral("6920601 - "), Qt::MatchStartsWith);
    ASSERT_GE(contabilidade, 0);
    EXPECT_EQ(cnae->itemText(contabilidade), QStringLiteral("6920601 - ATIVIDADES DE CONTABILIDADE"));
    EXPECT_EQ(cnae->findText(QStringLiteral("0111301 - CULTIVO DE ARROZ")), 0) << "codes keep their leading zero";

    Focar(cnae);
    Digitar(QStringLiteral("de contabilidade"));
    QCompleter* procura = cnae->completer();
    ASSERT_TRUE(Esperar([procura] { return procura->popup()->isVisible(); }));
    Teclar(Qt::Key_Down);
    Teclar(Qt::Key_Return);
    EXPECT_TRUE(Esperar([cnae] { return cnae->currentText() == QLatin1String("6920601"); }))
        << cnae->currentText().toStdString();

    cnae->clearEditText();
    Focar(cnae);
    Digitar(QStringLiteral("0111301"));
    EXPECT_EQ(cnae->currentText(), QStringLiteral("0111301"));
}

// Movement and withdrawal descriptions are read whole: the open list is as
// wide as its longest item, and the closed list tells its item as a tooltip.
TEST_F(Teclado, CodigoDeMovimentacaoLidoInteiro)
{
    TfrmFuncionarios* f = NovoTrabalhador();
    for (QComboBox* lista : {f->cmbMovimentacao, f->cmbSaque}) {
        ASSERT_GT(lista->count(), 0) << lista->objectName().toStdString();
        int longo = 0;
        for (int i = 0; i < lista->count(); ++i) {
            longo = std::max(longo, lista->view()->fontMetrics().horizontalAdvance(lista->itemText(i)));
            EXPECT_EQ(lista->itemData(i, Qt::ToolTipRole).toString(), lista->itemText(i));
        }
        Focar(lista);
        lista->showPopup();
        ASSERT_TRUE(Esperar([lista] { return lista->view()->isVisible(); }));
        // Never wider than the screen (the test's screen is narrower than 1366).
        const int tela = lista->screen()->availableGeometry().width();
        EXPECT_GE(lista->view()->width(), std::min(longo, tela)) << lista->objectName().toStdString();
        Teclar(Qt::Key_Escape);
        ASSERT_TRUE(Esperar([lista] { return !lista->view()->isVisible(); }));
    }
    const int i6 = f->cmbMovimentacao->findText(QStringLiteral("I6 - "), Qt::MatchStartsWith);
    ASSERT_GE(i6, 0);
    f->cmbMovimentacao->setCurrentIndex(i6);
    EXPECT_EQ(f->cmbMovimentacao->toolTip(), f->cmbMovimentacao->itemText(i6));
    EXPECT_TRUE(f->cmbMovimentacao->toolTip().endsWith(QStringLiteral("Lei nº 9.601/98")));
}

// F1 opens the user guide at the section of the window in use.
TEST_F(Teclado, F1AbreOGuiaNaSecaoDaJanela)
{
    TfrmEmpresas* f = NovaEmpresa();
    Focar(f->Campos->edtRazao);
    Teclar(Qt::Key_F1);
    TJanelaAjuda* ajuda = nullptr;
    ASSERT_TRUE(Esperar([&] {
        ajuda = janela->findChild<TJanelaAjuda*>();
        return ajuda && ajuda->isVisible();
    }));
    EXPECT_TRUE(f->EmEdicao()) << "help leaves the edit as it was";
    EXPECT_EQ(TJanelaAjuda::Secao(janela.get()), QStringLiteral("frmEmpresas"));
    const QString guia = ajuda->Texto()->toPlainText();
    EXPECT_TRUE(guia.contains(QStringLiteral("O caminho de um recolhimento")));
    EXPECT_TRUE(guia.contains(QStringLiteral("Cadastro de Empresa")));
    // The section is in view: the guide was scrolled away from its top.
    EXPECT_GT(ajuda->Texto()->verticalScrollBar()->value(), 0);
}

// Every Alt letter a clerk sees on a form in edit presses one thing only:
// the company form, then each page of the worker's.
TEST_F(Teclado, LetrasDeAtalhoSemRepeticaoNosFormularios)
{
    NovaEmpresa();
    EXPECT_EQ(MnemonicosRepetidos(janela.get()), QStringList()) << "empresa";
    janela->FormEmpresas()->BotaoCancelar()->click();
    TfrmFuncionarios* f = NovoTrabalhador();
    QTabWidget* paginas = f->pgcTrabalhador;
    ASSERT_NE(paginas, nullptr);
    for (int i = 0; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        EXPECT_EQ(MnemonicosRepetidos(janela.get()), QStringList()) << paginas->tabText(i).toStdString();
    }
}
