// The backup and restore windows drive the same work as drav-cli: an archive
// written from the backup window restores from the restore window, with the
// messages of each step and the tree rebuilt.
#include "app/TContexto.h"
#include "backup/TBackup.h"
#include "db/TIbxUtils.h"
#include "reports/TDocumentoRelatorio.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/JanelasModais.h"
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

class JanelasBackup : public ::testing::Test {
protected:
    void SetUp() override { DefinirInterfaceUsuario(&roteiro); }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }

    QStringList Textos() const
    {
        QStringList t;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            t << d.Texto.left(6);
        return t;
    }

    BancoTeste b;
    QTemporaryDir pasta;
    TInterfaceRoteirizada roteiro;
};

TEST_F(JanelasBackup, BackupWindowWritesTheArchiveAndTheRestoreWindowBringsItBack)
{
    Cenario::InserirEstabelecimento(b.Banco(), 1, Cenario::CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("A"));
    const QString arquivo = pasta.filePath(QStringLiteral("copia.zip"));

    TfrmBackup backup(b.Contexto());
    EXPECT_EQ(backup.windowTitle(), QStringLiteral("Backup do Sistema"));
    QString proposto;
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

    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA"));
    roteiro.Mostrados.clear();
    TfrmBackup restauracao(b.Contexto(), OperacoesBackup::TModoRestauracao::Atual);
    EXPECT_EQ(restauracao.windowTitle(), QStringLiteral("Restaurar Backup"));
    restauracao.EscolherArquivo = [&](const QString&) { return arquivo; };
    bool arvore = false;
    restauracao.AoRestaurar = [&] { arvore = true; };
    roteiro.Respostas = {TResultadoMensagem::OK};
    QTest::keyClick(restauracao.BotaoAvancar(), Qt::Key_Space);
    EXPECT_TRUE(arvore);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("990255")});
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 1);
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
    banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG03_EMPREGADO SET NU_INSCRICAO_CPF = 12345678901"));
    const QString tabelas = pasta.filePath(QStringLiteral("tabelas"));
    QDir().mkpath(tabelas);
    ASSERT_TRUE(TBackup(banco).ExportarTabelas(tabelas));
    QFile versao(QDir(tabelas).filePath(QStringLiteral("VERSAO.txt")));
    ASSERT_TRUE(versao.open(QIODevice::WriteOnly | QIODevice::Truncate));
    versao.write("1.9.9  - 01/01/2020\r\n");
    versao.close();
    QStringList arquivos;
    for (const QString& f : QDir(tabelas).entryList(QDir::Files))
        arquivos << QDir(tabelas).filePath(f);
    const QString zip = pasta.filePath(QStringLiteral("outra.zip"));
    ArquivoZip::Compactar(arquivos, zip, Credenciais::Senha);

    for (const TResultadoMensagem resposta : {TResultadoMensagem::Sim, TResultadoMensagem::Nao}) {
        TfrmBackup restauracao(b.Contexto(), OperacoesBackup::TModoRestauracao::Atual);
        restauracao.EscolherArquivo = [&](const QString&) { return zip; };
        QString relatorio;
        QPointer<QTimer> vigia = QuandoAbrir<TVisualizacaoRelatorio>([&](TVisualizacaoRelatorio* previa) {
            relatorio = previa->Documento().TituloDocumento();
            previa->reject();
        });
        roteiro.Mostrados.clear();
        roteiro.Respostas = {TResultadoMensagem::Sim, resposta};
        QTest::mouseClick(restauracao.BotaoAvancar(), Qt::LeftButton);
        EXPECT_EQ(Textos(), (QStringList{QStringLiteral("990477"), QStringLiteral("990478")}));
        EXPECT_EQ(relatorio.isEmpty(), resposta == TResultadoMensagem::Nao) << relatorio.toStdString();
        if (!relatorio.isEmpty())
            EXPECT_TRUE(relatorio.contains(QStringLiteral("FECHAMENTO"))) << relatorio.toStdString();
        delete vigia;
    }
}

TEST_F(JanelasBackup, ARefusedRestoreIsToldAndTheWindowStaysUsable)
{
    TfrmBackup restauracao(b.Contexto(), OperacoesBackup::TModoRestauracao::Versao133);
    restauracao.EscolherArquivo = [&](const QString&) { return pasta.filePath(QStringLiteral("nao_existe.zip")); };
    roteiro.Respostas = {TResultadoMensagem::OK};
    QTest::mouseClick(restauracao.BotaoAvancar(), Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("990251")});
    EXPECT_TRUE(restauracao.BotaoAvancar()->isEnabled());
    EXPECT_TRUE(restauracao.LinhaMensagem()->text().isEmpty());
    EXPECT_NE(restauracao.result(), QDialog::Accepted);
}

} // namespace
