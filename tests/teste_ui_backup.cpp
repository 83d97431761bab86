// The backup and restore windows drive the same work as drav-cli: an archive
// written from the backup window restores from the restore window, with the
// messages of each step and the tree rebuilt.
#include "app/TContexto.h"
#include "backup/TBackup.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqFolha.h"
#include "exchange/TTarefa.h"
#include "reports/TDocumentoRelatorio.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GeradorEscritorio.h"
#include "support/JanelasModais.h"
#include "support/VigiaTarefa.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmBackup.h"
#include "util/ArquivoZip.h"
#include "util/Credenciais.h"
#include "util/InterfaceUsuario.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// SetUp routes message boxes to roteiro and TearDown clears it again. Each test gets a fresh
// database b, a temporary folder pasta for its archives, and vinculos, the bond count recorded by
// CarregarEscritorio.
class JanelasBackup : public ::testing::Test {
protected:
    void SetUp() override { DefinirInterfaceUsuario(&roteiro); }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }

    // Keeps only the first six characters of each message shown, the message code the tests
    // compare against.
    QStringList Textos() const
    {
        QStringList t;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            t << d.Texto.left(6);
        return t;
    }

    // An accounting office's payroll loaded, so the backup has real tables to write.
    void CarregarEscritorio()
    {
        // A generated office is written out as a payroll file in the test folder and loaded
        // through a TTarefa in Folha mode. A failed ASSERT here returns only from this helper,
        // which leaves vinculos at 0.
        const GeradorEscritorio::TEscritorio escritorio = GeradorEscritorio::Gerar({8, 4, 7});
        GeradorEscritorio::PrepararIndices(b.Banco(), escritorio);
        const QString folha = b.Pasta() + QStringLiteral("/DRAV.re");
        GeradorFolha::Gravar(folha, escritorio.Linhas());
        TTarefa carga(b.Banco(), TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(b.Banco(), folha));
        ASSERT_TRUE(carga.Executar().Sucesso());
        vinculos = escritorio.QuantidadeVinculos();
    }

    QStringList ArquivosNaPasta() const
    {
        // Hidden and system files are listed too, so any temporary archive left behind is counted.
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    BancoTeste b;
    QTemporaryDir pasta;
    TInterfaceRoteirizada roteiro;
    int vinculos = 0;
};

// The backup of an office runs on the job's thread while the window keeps
// answering: its timer beats, the steps reach the message line, and the
// archive then restores the office whole.
TEST_F(JanelasBackup, BackupOfAnOfficeRunsOffTheWindowThread)
{
    CarregarEscritorio();
    const QString arquivo = pasta.filePath(QStringLiteral("escritorio.zip"));
    TfrmBackup backup(b.Contexto());
    backup.show();
    backup.EscolherArquivo = [&](const QString&) { return arquivo; };
    // The watcher follows the window's executor and message line and collects the steps seen and
    // the timer beats while the job runs.
    TVigiaTarefa vigia(backup.Executor(), backup.LinhaMensagem());
    // A single OK answers the completion message 990252.
    roteiro.Respostas = {TResultadoMensagem::OK};
    QTest::mouseClick(backup.BotaoAvancar(), Qt::LeftButton);

    EXPECT_EQ(Textos(), QStringList{QStringLiteral("990252")});
    EXPECT_TRUE(QFile::exists(arquivo));
    // Only the archive remains in the folder, with no temporary file beside it.
    EXPECT_EQ(ArquivosNaPasta(), QStringList{QStringLiteral("escritorio.zip")});
    ASSERT_FALSE(vigia.Etapas.isEmpty());
    EXPECT_EQ(vigia.Etapas.first(), QStringLiteral("Aguarde geração do Backup!"));
    EXPECT_EQ(vigia.ForaDaTarefa, 0);
    EXPECT_GT(vigia.Batidas, 0);
    EXPECT_FALSE(vigia.Vistos.isEmpty());
    EXPECT_FALSE(backup.Executor()->Rodando());

    // All bonds are deleted and the archive is restored in Atual mode, so the count returning to
    // vinculos proves the office was written whole.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG04_VINCULO_EMPREGATICIO"));
    OperacoesBackup::RestaurarBackup(b.Banco(), arquivo, OperacoesBackup::TModoRestauracao::Atual, {});
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")), vinculos);
}

// "Cancelar" while the backup is at its first step: the job stops before its
// first table, no archive (nor a temporary one) is left, nothing is told, and
// Escape or closing did not end the window under the job. The next run starts
// afresh and writes the archive.
TEST_F(JanelasBackup, ACancelledBackupLeavesNoArchive)
{
    CarregarEscritorio();
    const QString arquivo = pasta.filePath(QStringLiteral("cancelado.zip"));
    TfrmBackup backup(b.Contexto());
    backup.show();
    backup.EscolherArquivo = [&](const QString&) { return arquivo; };
    TVigiaTarefa vigia(backup.Executor(), backup.LinhaMensagem());
    // Segurar keeps the job waiting at the step with this text, so the test can act while it is
    // there.
    vigia.Segurar = QStringLiteral("Aguarde geração do Backup!");
    bool fechouDuranteATarefa = false;
    // Acts only once the held step is on the line and Cancelar is enabled. While the job runs,
    // Avançar must be disabled, Escape and close must leave the window visible, and a click on
    // Cancelar must disable it.
    vigia.AoBater = [&] {
        if (backup.LinhaMensagem()->text() != vigia.Segurar || !backup.BotaoCancelar()->isEnabled())
            return;
        EXPECT_FALSE(backup.BotaoAvancar()->isEnabled());
        QTest::keyClick(&backup, Qt::Key_Escape);
        backup.close();
        fechouDuranteATarefa = !backup.isVisible();
        QTest::mouseClick(backup.BotaoCancelar(), Qt::LeftButton);
        EXPECT_FALSE(backup.BotaoCancelar()->isEnabled());
    };
    QTest::mouseClick(backup.BotaoAvancar(), Qt::LeftButton);

    // After the cancel, the window must be back at rest: both buttons enabled, the message line
    // empty, no message shown and no transaction open.
    EXPECT_TRUE(vigia.SegurouAteCancelar);
    EXPECT_FALSE(fechouDuranteATarefa);
    EXPECT_TRUE(backup.isVisible());
    EXPECT_TRUE(backup.Executor()->Cancelada());
    EXPECT_TRUE(ArquivosNaPasta().isEmpty()) << ArquivosNaPasta().join(u' ').toStdString();
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    EXPECT_TRUE(backup.BotaoAvancar()->isEnabled());
    EXPECT_TRUE(backup.BotaoCancelar()->isEnabled());
    EXPECT_TRUE(backup.LinhaMensagem()->text().isEmpty());
    EXPECT_FALSE(b.Banco().InTransaction());

    // With no hold and no hook, the second run goes straight through and writes the archive under
    // the same name.
    vigia.Segurar.clear();
    vigia.AoBater = nullptr;
    roteiro.Respostas = {TResultadoMensagem::OK};
    QTest::mouseClick(backup.BotaoAvancar(), Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("990252")});
    EXPECT_EQ(ArquivosNaPasta(), QStringList{QStringLiteral("cancelado.zip")});
}

TEST_F(JanelasBackup, BackupWindowWritesTheArchiveAndTheRestoreWindowBringsItBack)
{
    Cenario::InserirEstabelecimento(b.Banco(), 1, Cenario::CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("A"));
    const QString arquivo = pasta.filePath(QStringLiteral("copia.zip"));

    TfrmBackup backup(b.Contexto());
    EXPECT_EQ(backup.windowTitle(), QStringLiteral("Backup do Sistema"));
    QString proposto;
    // The window proposes a path, which is recorded here, and the test answers with its own file
    // in the temporary folder.
    backup.EscolherArquivo = [&](const QString& p) {
        proposto = p;
        return arquivo;
    };
    roteiro.Respostas = {TResultadoMensagem::OK};
    QTest::mouseClick(backup.BotaoAvancar(), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(proposto.contains(QStringLiteral("/KVTA/Backup/DRAV_db_"))) << proposto.toStdString();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("990252")});
    EXPECT_EQ(backup.result(), QDialog::Accepted);

    // The companies are deleted, and the earlier messages are cleared, so Textos shows only what
    // the restore says.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA"));
    roteiro.Mostrados.clear();
    TfrmBackup restauracao(b.Contexto(), OperacoesBackup::TModoRestauracao::Atual);
    EXPECT_EQ(restauracao.windowTitle(), QStringLiteral("Restaurar Backup"));
    restauracao.EscolherArquivo = [&](const QString&) { return arquivo; };
    bool arvore = false;
    // AoRestaurar is how the window asks for the tree to be rebuilt; the flag shows it was called.
    restauracao.AoRestaurar = [&] { arvore = true; };
    roteiro.Respostas = {TResultadoMensagem::OK};
    // Space on the focused button triggers it like a click.
    QTest::keyClick(restauracao.BotaoAvancar(), Qt::Key_Space);
    EXPECT_TRUE(arvore);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("990255")});
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 1);
    // After the restore, Avançar is enabled again for another run.
    EXPECT_TRUE(restauracao.BotaoAvancar()->isEnabled());
}

// An archive of another version checked on restore: a bond that fails the
// registration check brings the question 990478, and "Sim" previews the
// closing inconsistency report with its finding.
TEST_F(JanelasBackup, RestoreWithFindingsShowsTheClosingReport)
{
    TIbxUtils& banco = b.Banco();
    Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJResponsavel, QStringLiteral("RESPONSAVEL"),
                                    QStringLiteral("R"));
    Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao());
    // Every worker's CPF is overwritten so the bond fails the registration check when the archive
    // is restored.
    banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG03_EMPREGADO SET NU_INSCRICAO_CPF = 12345678901"));
    const QString tabelas = pasta.filePath(QStringLiteral("tabelas"));
    QDir().mkpath(tabelas);
    ASSERT_TRUE(TBackup(banco).ExportarTabelas(tabelas));
    QFile versao(QDir(tabelas).filePath(QStringLiteral("VERSAO.txt")));
    ASSERT_TRUE(versao.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // VERSAO.txt is replaced so the archive reads as coming from another version, which makes the
    // restore run the checks.
    versao.write("1.9.9  - 01/01/2020\r\n");
    versao.close();
    QStringList arquivos;
    for (const QString& f : QDir(tabelas).entryList(QDir::Files))
        arquivos << QDir(tabelas).filePath(f);
    const QString zip = pasta.filePath(QStringLiteral("outra.zip"));
    ArquivoZip::Compactar(arquivos, zip, Credenciais::Senha);

    // The first Sim answers 990477; the second answer, Sim or Nao, goes to 990478 and decides
    // whether the report preview opens.
    for (const TResultadoMensagem resposta : {TResultadoMensagem::Sim, TResultadoMensagem::Nao}) {
        TfrmBackup restauracao(b.Contexto(), OperacoesBackup::TModoRestauracao::Atual);
        restauracao.EscolherArquivo = [&](const QString&) { return zip; };
        QString relatorio;
        // When a report preview opens, its title is recorded and the preview is rejected, so its
        // modal loop returns and the restore can go on.
        QPointer<QTimer> vigia = QuandoAbrir<TVisualizacaoRelatorio>([&](TVisualizacaoRelatorio* previa) {
            relatorio = previa->Documento().TituloDocumento();
            previa->reject();
        });
        roteiro.Mostrados.clear();
        roteiro.Respostas = {TResultadoMensagem::Sim, resposta};
        QTest::mouseClick(restauracao.BotaoAvancar(), Qt::LeftButton);
        EXPECT_EQ(Textos(), (QStringList{QStringLiteral("990477"), QStringLiteral("990478")}));
        // A report title is captured only after Sim, and it must be the closing report.
        EXPECT_EQ(relatorio.isEmpty(), resposta == TResultadoMensagem::Nao) << relatorio.toStdString();
        if (!relatorio.isEmpty()) {
            EXPECT_TRUE(relatorio.contains(QStringLiteral("FECHAMENTO"))) << relatorio.toStdString();
        }
        // The watcher is deleted so it cannot act on a preview in the next round; if it is already
        // gone, the QPointer is null and the delete does nothing.
        delete vigia;
    }
}

TEST_F(JanelasBackup, ARefusedRestoreIsToldAndTheWindowStaysUsable)
{
    // A restore in Versao133 mode from a file that does not exist.
    TfrmBackup restauracao(b.Contexto(), OperacoesBackup::TModoRestauracao::Versao133);
    restauracao.EscolherArquivo = [&](const QString&) { return pasta.filePath(QStringLiteral("nao_existe.zip")); };
    roteiro.Respostas = {TResultadoMensagem::OK};
    QTest::mouseClick(restauracao.BotaoAvancar(), Qt::LeftButton);
    // Only 990251 is shown, and the window stays usable: Avançar is enabled, the message line is
    // empty and the dialog is not accepted.
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("990251")});
    EXPECT_TRUE(restauracao.BotaoAvancar()->isEnabled());
    EXPECT_TRUE(restauracao.LinhaMensagem()->text().isEmpty());
    EXPECT_NE(restauracao.result(), QDialog::Accepted);
}

} // namespace
