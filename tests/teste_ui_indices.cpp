// The index import from its window: the job runs on its own thread while the
// window shows its steps; a cancel between two tables leaves the database as
// it was; a refused archive is raised once, for the caller's top level.
#include "app/TContexto.h"
#include "db/ExtracaoDados.h"
#include "db/TIbxUtils.h"
#include "support/ArquivoIndicesTeste.h"
#include "support/BancoTeste.h"
#include "support/GeradorEscritorio.h"
#include "support/VigiaTarefa.h"
#include "ui/TfrmImportacaoIndice.h"
#include "util/ENegocio.h"
#include "util/InterfaceUsuario.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class JanelaIndices : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefinirInterfaceUsuario(&roteiro);
        // The archive carries an office's indices, unlike the delivered ones.
        GeradorEscritorio::PrepararIndices(origem.Banco(), GeradorEscritorio::Gerar());
        GravarArquivoIndices(origem.Banco(), Arquivo(), QDateTime(QDate(2026, 3, 17), QTime(10, 42, 30)));
        b.Banco().ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2026-03-20')"));
    }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }

    QString Arquivo() const { return b.Pasta() + QStringLiteral("/IND_DRAV.ZIP"); }

    // Everything an import may change, as text.
    QString Retrato() const
    {
        QString texto;
        for (const char* t : {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA", "VTQTBT17_INDICE_SIMPLIFICADO",
                              "VTQTBT18_INDICE_PRORATA", "VTQTBG01_ABERTURA_RECOLHIMENTO",
                              "VTQTBG07_COMPLEMENTO_SALDO"})
            ExtracaoDados::ExtrairInsercoes(b.Banco(), QLatin1String(t),
                                            [&](const QString& l) { texto += l + u'\n'; });
        return texto;
    }

    // Made first: the messages are read from the last database connected, b.
    BancoTeste origem;
    BancoTeste b;
    TInterfaceRoteirizada roteiro;
};

TEST_F(JanelaIndices, ImportRunsOffTheWindowThreadAndShowsItsSteps)
{
    const QString antes = Retrato();
    TfrmImportacaoIndice janela;
    TVigiaTarefa vigia(janela.Executor(), janela.LinhaEtapa());
    bool modal = false;
    vigia.AoBater = [&] { modal = modal || QApplication::activeModalWidget() == &janela; };
    roteiro.Respostas = {TResultadoMensagem::OK};
    EXPECT_TRUE(janela.ImportarArquivo(b.Contexto(), Arquivo()));

    EXPECT_EQ(vigia.Etapas, (QStringList{QStringLiteral("VTQTBT15_DIA_UTIL"),
                                         QStringLiteral("VTQTBT16_INDICE_GUIA_RESCISORIA"),
                                         QStringLiteral("VTQTBT17_INDICE_SIMPLIFICADO"),
                                         QStringLiteral("VTQTBT18_INDICE_PRORATA"),
                                         QStringLiteral("Recalculando os complementos de saldo")}));
    EXPECT_EQ(vigia.ForaDaTarefa, 0);
    EXPECT_GT(vigia.Batidas, 0);
    EXPECT_FALSE(vigia.Vistos.isEmpty());
    for (const QString& visto : vigia.Vistos)
        EXPECT_TRUE(vigia.Etapas.contains(visto)) << visto.toStdString();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(janela.isVisible());
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QStringLiteral("TI0074")));
    EXPECT_NE(Retrato(), antes);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")), 0);
}

// Held as the second table begins (the first already replaced inside the
// import's transaction): "Cancelar" rolls all of it back. The window could
// not be closed meanwhile, and nothing is told.
TEST_F(JanelaIndices, ACancelBetweenTablesLeavesTheDatabaseAsItWas)
{
    const QString antes = Retrato();
    const TDateTime pagamento = b.Contexto().DataPagamento;
    TfrmImportacaoIndice janela;
    TVigiaTarefa vigia(janela.Executor(), janela.LinhaEtapa());
    vigia.Segurar = QStringLiteral("VTQTBT16_INDICE_GUIA_RESCISORIA");
    bool fechouDuranteATarefa = false;
    vigia.AoBater = [&] {
        if (janela.LinhaEtapa()->text() != vigia.Segurar || !janela.BotaoCancelar()->isEnabled())
            return;
        QTest::keyClick(&janela, Qt::Key_Escape);
        janela.close();
        fechouDuranteATarefa = !janela.isVisible();
        QTest::mouseClick(janela.BotaoCancelar(), Qt::LeftButton);
    };
    EXPECT_FALSE(janela.ImportarArquivo(b.Contexto(), Arquivo()));

    EXPECT_TRUE(vigia.SegurouAteCancelar);
    EXPECT_FALSE(fechouDuranteATarefa);
    EXPECT_TRUE(janela.Executor()->Cancelada());
    EXPECT_EQ(vigia.Etapas.size(), 2);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(Retrato(), antes);
    EXPECT_EQ(b.Contexto().DataPagamento, pagamento);
}

// A refused archive is raised to the caller once the window has closed; the
// window itself tells nothing, so the top level tells it once.
TEST_F(JanelaIndices, ARefusedArchiveIsRaisedOnceTheWindowClosed)
{
    QFile arquivo(Arquivo());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write("isto não é um zip");
    arquivo.close();
    const QString antes = Retrato();
    TfrmImportacaoIndice janela;
    try {
        janela.ImportarArquivo(b.Contexto(), Arquivo());
        ADD_FAILURE() << "the refused archive was not raised";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("TI0192"));
    }
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(janela.Executor()->Rodando());
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    EXPECT_EQ(Retrato(), antes);
}

} // namespace
