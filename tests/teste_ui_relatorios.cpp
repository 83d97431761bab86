/*
 * Tests of the main window's report commands and of how a finished task is concluded. Each test
 * runs against a test database filled by the tree scripts, with a scripted user interface that
 * records every message shown and answers questions from a queued list. SetUp installs that
 * interface before it builds and shows the window, and TearDown destroys the window before it
 * removes the interface. A modal preview is inspected by a single-shot timer that is armed before
 * the command is triggered, because trigger only returns once the dialog closes. The timer reads
 * the preview and rejects it so that the test can go on.
 */
#include "app/TContexto.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "model/TInconsistencia.h"
#include "reports/TListagem.h"
#include "support/BancoTeste.h"
#include "support/GuiasImpressaoTeste.h"
#include "ui/ConcluirTarefa.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmPrincipal.h"
#include "util/InterfaceUsuario.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

class Relatorios : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The interface is installed before the window exists, so any message raised while the
        // window initializes is recorded and not shown for real.
        DefinirInterfaceUsuario(&roteiro);
        TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
        janela = std::make_unique<TfrmPrincipal>(b.Contexto());
        janela->Inicializar();
        janela->show();
    }
    void TearDown() override
    {
        // The window is destroyed while the scripted interface is still installed, in the reverse
        // order of SetUp.
        janela.reset();
        DefinirInterfaceUsuario(nullptr);
    }
    // Looks an action up by its object name and returns nullptr when no child has that name, which
    // is why the first test checks the pointer before triggering.
    QAction* Acao(const char* nome) { return janela->findChild<QAction*>(QString::fromLatin1(nome)); }

    BancoTeste b;
    TInterfaceRoteirizada roteiro;
    std::unique_ptr<TfrmPrincipal> janela;
};

} // namespace

TEST_F(Relatorios, SemLinhasInformaESemVisualizacao)
{
    QAction* folha = Acao("actIncFolha");
    // With the tree data alone, the sheet report has no lines, so its command shows exactly one
    // information message, RE0086, and opens no preview.
    ASSERT_NE(folha, nullptr);
    folha->trigger();
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Informacao);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QLatin1String("RE0086")))
        << roteiro.Mostrados[0].Texto.toStdString();
    EXPECT_TRUE(janela->isEnabled()) << "the window is enabled again";
}

// The menu command opens the modal preview of the report at 100 %, with the
// pages the frame lays out and the PDF export among its buttons.
TEST_F(Relatorios, ComandoAbreAVisualizacaoModal)
{
    // One inconsistency stored on the key file gives the key report a row to lay out, so the
    // preview has exactly one page.
    TInconsistencia i(b.Banco());
    i.NumeroMensagem = 11;
    i.NumeroArquivo = InconsistenciaChave;
    i.ConteudoCampo = QStringLiteral("X");
    ASSERT_EQ(i.Incluir(), TInconsistencia::Gravada);

    QString titulo;
    int paginas = -1;
    QPrintPreviewWidget::ZoomMode ajuste = QPrintPreviewWidget::CustomZoom;
    bool exportar = false;
    // The timer fires inside the modal loop that trigger starts. If no report preview is the
    // active modal widget, every variable keeps its initial value (empty title, -1 pages,
    // CustomZoom, false) and the expectations below fail.
    QTimer::singleShot(500, [&] {
        auto* previa = qobject_cast<TVisualizacaoRelatorio*>(QApplication::activeModalWidget());
        if (!previa)
            return;
        titulo = previa->windowTitle();
        auto* vista = previa->findChild<QPrintPreviewWidget*>();
        paginas = vista->pageCount();
        ajuste = vista->zoomMode();
        exportar = previa->findChild<QAction*>(QStringLiteral("actExportarPdf")) != nullptr;
        previa->reject();
    });
    Acao("actIncChave")->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Relatório"));
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(ajuste, QPrintPreviewWidget::FitToWidth) << "the page fits the preview's width";
    EXPECT_TRUE(exportar);
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}

// A failed load of processed guides or of key occurrences offers the file's
// inconsistency report: Yes shows it, No says where to find it later.
TEST_F(Relatorios, CargaComFalhaOfereceSuasInconsistencias)
{
    // Each case holds the task mode, the result code, the answer to the question, the message
    // codes expected in order, and the inconsistency type the callback should receive, which is 0
    // when no report is shown.
    const struct {
        TModoTarefa modo;
        const char* codigo;
        TResultadoMensagem resposta;
        QStringList mensagens;
        int mostrado;
    } casos[] = {
        {TModoTarefa::Guias, "0209", TResultadoMensagem::Sim, {QStringLiteral("CT0209")}, InconsistenciaGuiaProcessada},
        {TModoTarefa::Guias, "0209", TResultadoMensagem::Nao, {QStringLiteral("CT0209"), QStringLiteral("990476")}, 0},
        {TModoTarefa::Chave,
         "0209",
         TResultadoMensagem::Sim,
         {QStringLiteral("990385"), QStringLiteral("CT0209")},
         InconsistenciaChave},
        {TModoTarefa::Chave,
         "0209",
         TResultadoMensagem::Nao,
         {QStringLiteral("990385"), QStringLiteral("CT0209"), QStringLiteral("990476")},
         0},
    };
    for (const auto& c : casos) {
        roteiro.Mostrados.clear();
        // Answers are consumed one per message box. In Chave mode the 990385 box takes OK, the
        // CT0209 question takes the case's answer, and a No leads to 990476, which takes the last
        // OK. Guias mode shows no box before the question, so its first OK is dropped.
        roteiro.Respostas = {TResultadoMensagem::OK, c.resposta, TResultadoMensagem::OK};
        if (c.modo == TModoTarefa::Guias)
            roteiro.Respostas.removeFirst(); // no error box before the question
        TResultadoTarefa r;
        r.Codigo = QString::fromLatin1(c.codigo);
        int mostrado = 0;
        ConcluirTarefa(c.modo, r, [&](int tipo) { mostrado = tipo; });
        QStringList codigos;
        // Only the first space-separated word of each text, the message code, is compared.
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            codigos << d.Texto.section(u' ', 0, 0);
        EXPECT_EQ(codigos, c.mensagens);
        EXPECT_EQ(mostrado, c.mostrado);
    }
}

// "Imprimir Guia Processada" on a worker: FE0434 until the worker has a paid
// and processed guide, then the preview of its statement.
TEST_F(Relatorios, ImprimirGuiaProcessadaDoTrabalhador)
{
    // Takes the first worker node found under any company of the fully loaded tree.
    const TNoArvore* no = nullptr;
    b.Contexto().Arvore().CarregarTodas();
    for (const auto& empresa : b.Contexto().Arvore().Raiz()->Filhos)
        for (const auto& trabalhador : empresa->Filhos)
            if (!no && trabalhador->Registro && trabalhador->Registro->EhTrabalhador())
                no = trabalhador.get();
    ASSERT_NE(no, nullptr);
    janela->SelecionarNo(no);
    QAction* imprimir = Acao("actImprimirGuia");
    // The action is enabled explicitly, so trigger runs its handler whatever state the selection
    // left it in.
    imprimir->setEnabled(true);
    imprimir->trigger();
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QLatin1String("FE0434")));

    const TChaveVinculo& chave = *no->Registro;
    // The guide is tied to the worker through the individual-guide row (PIS, admission date,
    // category and name) and through the inscription type copied onto the totalizing guide. Only
    // then does the second trigger find a guide and open a preview instead of FE0434.
    const QString linha = GuiasImpressaoTeste::InserirGuia(b.Banco(), GuiasImpressaoTeste::Codigo(99), chave.Inscricao,
                                                  QStringLiteral("EMPRESA"), 0, EncodeDate(2024, 4, 20));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, "
                                        "DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, NO_EMPREGADO) VALUES (?, ?, ?, ?, ?)"),
                         {Sql::TextoLiteral(linha), Sql::Numero(chave.PIS), Sql::Data(chave.DataAdmissao),
                          Sql::Numero(chave.Categoria), Sql::Texto(no->Texto)});
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG08_GUIA_TOTALIZADORA SET NU_TIPO_INSCRICAO_GUIA = ? WHERE "
                                        "CO_BARRAS = ?"),
                         {Sql::Numero(chave.TipoInscricao), Sql::TextoLiteral(linha)});
    int paginas = -1;
    // Same pattern as the preview test: pages stays -1 if no preview opens.
    QTimer::singleShot(500, [&] {
        if (auto* previa = qobject_cast<TVisualizacaoRelatorio*>(QApplication::activeModalWidget())) {
            paginas = previa->findChild<QPrintPreviewWidget*>()->pageCount();
            previa->reject();
        }
    });
    // Clearing the earlier FE0434 lets the last check see only the messages of the second trigger.
    roteiro.Mostrados.clear();
    imprimir->trigger();
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}
