/*
 * Tests the background job under the progress window, the model of available files and the import
 * dialog's local mode. Rodar gives the window a title and three step labels, counts progress-bar
 * updates with a thread check, and runs a TTarefa over a CarregadorFalso, recording each
 * completion. Messages go to the scripted interface, whose Mostrados list each test checks at the
 * end. TearDown clears the Guias loader registration, so a factory registered by one test does not
 * reach the next. Linhas counts the rows the fake loader inserted, using its Contagem query.
 */
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "support/CarregadorFalso.h"
#include "support/FifoVigiado.h"
#include "ui/ConcluirTarefa.h"
#include "ui/TfrmArquivosDisponiveis.h"
#include "ui/TfrmProgImporta.h"
#include "util/InterfaceUsuario.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

bool NaThreadPrincipal() { return QThread::currentThread() == qApp->thread(); }

class Tarefas : public ::testing::Test {
protected:
    void SetUp() override { DefinirInterfaceUsuario(&roteiro); }
    void TearDown() override
    {
        // An empty factory leaves Guias with no loader, which is the state where Importar only
        // shows TextoIndisponivel.
        CarregadoresTarefa::Registrar(TModoTarefa::Guias, {});
        DefinirInterfaceUsuario(nullptr);
    }
    int Linhas() const { return b.Contar(QString::fromLatin1(CarregadorFalso::Contagem)); }

    // Runs a job of the fake loader under the progress window; every control
    // update and the completion are checked to run on the main thread.
    TResultadoTarefa Rodar(TfrmProgImporta& janela, std::unique_ptr<CarregadorFalso> carregador)
    {
        janela.ConfigurarTarefa(TModoTarefa::Guias, QStringLiteral("Importação de Arquivo Processado"),
                                {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                                 QStringLiteral("Incluindo informações na base")});
        // A direct connection runs the lambda on whichever thread emits valueChanged, so an update
        // made off the main thread is counted in foraDaPrincipal; a queued connection would always
        // land on the main thread and hide it.
        QObject::connect(
            janela.Barra(), &QProgressBar::valueChanged, &janela,
            [this] {
                ++atualizacoes;
                foraDaPrincipal += !NaThreadPrincipal();
            },
            Qt::DirectConnection);
        auto tarefa = std::make_unique<TTarefa>(b.Banco(), TModoTarefa::Guias, std::move(carregador));
        // The completion records its result, checks its thread, and notes whether the window was
        // still visible, which lets the first test show the window closes only after the
        // completion. It then hands the result to ConcluirTarefa; in the exception test exactly
        // one message is expected by the end.
        return janela.Executar(std::move(tarefa), [&](const TResultadoTarefa& r) {
            conclusoes << r;
            foraDaPrincipal += !NaThreadPrincipal();
            janelaVisivelNaConclusao = janela.isVisible();
            ConcluirTarefa(TModoTarefa::Guias, r);
        });
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
    // Every test asserts exactly one entry here, so the completion must run once whether the job
    // succeeds, is cancelled or throws.
    QList<TResultadoTarefa> conclusoes;
    int atualizacoes = 0;
    int foraDaPrincipal = 0;
    bool janelaVisivelNaConclusao = false;
};

TEST_F(Tarefas, ConcluidaMostraEtapasEFechaSozinha)
{
    TfrmProgImporta janela;
    const TResultadoTarefa r = Rodar(janela, std::make_unique<CarregadorFalso>(b.Banco()));
    EXPECT_TRUE(r.Sucesso());
    ASSERT_EQ(conclusoes.size(), 1);
    EXPECT_TRUE(janelaVisivelNaConclusao);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(janela.Terminada());
    // With the default fake loader the run inserts 4 rows, and the bar ends at the same value, 4.
    EXPECT_EQ(Linhas(), 4);
    EXPECT_GT(atualizacoes, 0);
    EXPECT_EQ(foraDaPrincipal, 0);
    EXPECT_EQ(janela.Barra()->value(), 4);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Importação de Arquivo Processado"));
    // The first step was never reported: it stays hidden; the others are shown.
    EXPECT_TRUE(janela.Rotulo(1)->isHidden());
    EXPECT_FALSE(janela.Rotulo(2)->isHidden());
    EXPECT_FALSE(janela.Rotulo(3)->isHidden());
    // Only three step texts were configured, so the fourth label is never shown.
    EXPECT_TRUE(janela.Rotulo(4)->isHidden());
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}

// "Cancelar" while the job is on line 2: the job rolls its own transaction
// back, the completion runs and the window closes by itself; Escape and the
// close button do not close it meanwhile.
TEST_F(Tarefas, CanceladaNoMeioDeixaABaseComoEstavaEFecha)
{
    auto carregador = std::make_unique<CarregadorFalso>(b.Banco(), 6);
    std::atomic<bool> naLinha2{false};
    carregador->AntesDaLinha = [&](TTarefa& tarefa, int n) {
        if (n != 2)
            return;
        naLinha2 = true;
        for (int i = 0; i < 500 && !tarefa.Cancelada(); ++i)
            QThread::msleep(10);
    };
    TfrmProgImporta janela;
    bool fechouAntes = false;
    QTimer cancelar;
    QObject::connect(&cancelar, &QTimer::timeout, &janela, [&] {
        if (!naLinha2 || !janela.BotaoCancelar()->isEnabled())
            return;
        // Escape and close are tried before Cancelar, and fechouAntes records whether either of
        // them hid the window.
        QTest::keyClick(&janela, Qt::Key_Escape);
        janela.close();
        fechouAntes = !janela.isVisible();
        janela.BotaoCancelar()->click();
        EXPECT_FALSE(janela.BotaoCancelar()->isEnabled());
    });
    cancelar.start(5);
    const TResultadoTarefa r = Rodar(janela, std::move(carregador));
    cancelar.stop();
    EXPECT_FALSE(fechouAntes);
    EXPECT_TRUE(r.Cancelada());
    ASSERT_EQ(conclusoes.size(), 1);
    EXPECT_TRUE(conclusoes[0].Cancelada());
    EXPECT_FALSE(janela.isVisible());
    // No rows and no open transaction: whatever lines ran before the cancel were rolled back by
    // the job itself.
    EXPECT_EQ(Linhas(), 0);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(foraDaPrincipal, 0);
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
}

// The job's exception crosses the thread to the completion, which tells it.
TEST_F(Tarefas, ExcecaoDaTarefaChegaNaConclusao)
{
    auto carregador = std::make_unique<CarregadorFalso>(b.Banco());
    // The fake loader throws on its first line, so nothing is inserted and the exception has to
    // reach the completion.
    carregador->RaisarNaLinha = 1;
    TfrmProgImporta janela;
    const TResultadoTarefa r = Rodar(janela, std::move(carregador));
    ASSERT_EQ(conclusoes.size(), 1);
    EXPECT_EQ(conclusoes[0].Situacao, TResultadoTarefa::TSituacao::Excecao);
    EXPECT_TRUE(conclusoes[0].Excecao);
    EXPECT_FALSE(r.Sucesso());
    EXPECT_EQ(Linhas(), 0);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(foraDaPrincipal, 0);
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_FALSE(roteiro.Mostrados[0].Texto.isEmpty());
}

// Definir reads the flat list in threes: identifier, file name, generation date. The seven items
// give two rows (101/KVTA1, 202/KVTA2), and the trailing "303", with no name or date, makes no
// row. Column 0 is the name and column 1 the date.
TEST(ModeloArquivosDisponiveis, SeisLinhasDaoDuasLinhas)
{
    TModeloArquivosDisponiveis m;
    m.Definir({QStringLiteral("101"), QStringLiteral("KVTA1.kvt"), QStringLiteral("01/03/2024"), QStringLiteral("202"),
               QStringLiteral("KVTA2.kvt"), QStringLiteral("02/03/2024"), QStringLiteral("303")});
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.Linha(1).Identificador, QStringLiteral("202"));
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), QStringLiteral("KVTA2.kvt"));
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), QStringLiteral("02/03/2024"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Data de Geração"));
}

// With SelecionaArquivo "N" the fixed local file is listed and loaded without
// the component; a kind with no loader says so and runs nothing.
TEST_F(Tarefas, ModoLocalListaECarregaOArquivoFixo)
{
    b.Contexto().Configuracao.SelecionaArquivo = QStringLiteral("N");
    TfrmArquivosDisponiveis dialogo(b.Contexto(), TModoTarefa::Guias);
    ASSERT_TRUE(dialogo.ListarArquivos());
    ASSERT_EQ(dialogo.Modelo()->rowCount(), 1);
    EXPECT_EQ(dialogo.Modelo()->Linha(0).Nome, QStringLiteral("KVTA20040604100403.kvt"));
    EXPECT_EQ(dialogo.Modelo()->Linha(0).Data, QStringLiteral("02/02/2004"));
    EXPECT_EQ(dialogo.Modelo()->Linha(0).Identificador, QStringLiteral("nao"));
    EXPECT_TRUE(dialogo.Grade()->isColumnHidden(2));
    EXPECT_TRUE(dialogo.BotaoImportar()->isDefault());

    // No loader is registered here, so Importar shows only the unavailable text and inserts
    // nothing.
    dialogo.Importar();
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, CarregadoresTarefa::TextoIndisponivel(TModoTarefa::Guias));
    EXPECT_EQ(Linhas(), 0);

    TOrigemCarga recebida;
    // The factory keeps the origin it receives, so the test can check that the local file is
    // passed by path with empty content.
    CarregadoresTarefa::Registrar(TModoTarefa::Guias, [&](TIbxUtils& banco, const TOrigemCarga& origem) {
        recebida = origem;
        return std::make_unique<CarregadorFalso>(banco, 2);
    });
    dialogo.Importar();
    EXPECT_TRUE(recebida.Local);
    EXPECT_TRUE(recebida.Nome.endsWith(QStringLiteral("KVTA/KVTA20040604100403.kvt"))) << recebida.Nome.toStdString();
    EXPECT_TRUE(recebida.Conteudo.isEmpty());
    EXPECT_EQ(recebida.DataGeracao, QStringLiteral("02/02/2004"));
    EXPECT_EQ(Linhas(), 2);
    // The count stays at one: a successful load shows no new message, and the dialog keeps its
    // list and its enabled button.
    EXPECT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_TRUE(dialogo.BotaoImportar()->isEnabled());
    EXPECT_EQ(dialogo.Modelo()->rowCount(), 1);
}

// A FIFO planted under the fixed local file's name is refused before the
// load starts: the window tells which file and why, and no loader runs.
TEST_F(Tarefas, ModoLocalRecusaFifoNoLugarDoArquivoFixo)
{
    b.Contexto().Configuracao.SelecionaArquivo = QStringLiteral("N");
    const QString local = CarregadoresTarefa::ArquivoLocal(TModoTarefa::Guias);
    // The fixed file's folder may not exist yet; the FIFO is then planted at the exact path the
    // dialog will check.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(local).absolutePath()));
    const FifoVigiado fifo(local);
    ASSERT_TRUE(fifo.Criado());
    bool criado = false;
    CarregadoresTarefa::Registrar(TModoTarefa::Guias, [&](TIbxUtils& banco, const TOrigemCarga&) {
        criado = true;
        return std::make_unique<CarregadorFalso>(banco, 2);
    });
    TfrmArquivosDisponiveis dialogo(b.Contexto(), TModoTarefa::Guias);
    ASSERT_TRUE(dialogo.ListarArquivos());
    dialogo.Importar();
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    // The refusal must name both the path and the reason, so the user can find the file.
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.contains(local) && roteiro.Mostrados[0].Texto.contains(QStringLiteral("um FIFO")))
        << roteiro.Mostrados[0].Texto.toStdString();
    // The factory never ran: the refusal comes before any loader is created.
    EXPECT_FALSE(criado);
    EXPECT_FALSE(fifo.Destravou());
    EXPECT_EQ(Linhas(), 0);
    EXPECT_TRUE(dialogo.BotaoImportar()->isEnabled());
}

} // namespace
