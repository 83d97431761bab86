// The window program ended by a signal (a logout, a kill): it leaves in
// order, status 0, and the database opens cleanly afterwards.
#include "db/TIbxUtils.h"
#include "db/TParametro.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// The host and its module copied beside the test's KVTA folder: the host
// takes the installation as its own folder, links resolved.
bool Instalar(const QString& pasta)
{
    for (const char* nome : {"drav", "libdravmod.so"}) {
        const QString de = QStringLiteral(DRAV_PASTA_BIN "/") + QLatin1String(nome);
        const QString para = pasta + u'/' + QLatin1String(nome);
        if (!QFile::copy(de, para))
            return false;
        QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

} // namespace

TEST(SinalNaJanela, SigtermFechaAJanelaEOBancoEmOrdem)
{
    BancoTeste b;
    InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    ASSERT_TRUE(Instalar(b.Pasta()));
    b.Desconectar();

    for (const int sinal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sinal);
        QProcess janela;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        janela.setProcessEnvironment(ambiente);
        janela.start(b.Pasta() + QStringLiteral("/drav"), {});
        ASSERT_TRUE(janela.waitForStarted(10000));
        // Time for the main window to come up on its database.
        QThread::sleep(4);
        ASSERT_EQ(janela.state(), QProcess::Running) << janela.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(janela.processId()), sinal);
        ASSERT_TRUE(janela.waitForFinished(15000)) << "the window stayed open";
        EXPECT_EQ(janela.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(janela.exitCode(), 0) << janela.readAllStandardError().toStdString();
    }
    b.Conectar();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 2);
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'OUTRA' WHERE NU_INSCRICAO = ?"),
                         {Sql::Numero(CNPJEmpresa)});
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'OUTRA'")), 1);
}
