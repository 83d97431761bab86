// The Debian package: built by cpack from this build, unpacked into a
// temporary root (dpkg -x), and drav-cli started from it as a user who cannot
// write the installation folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// codigo stays -1 unless the process exits normally.
struct Execucao {
    int codigo = -1;
    QString saida, erros;
};

// Runs a program to the end and returns its exit code and both outputs decoded as UTF-8; an empty
// pasta keeps the current working directory.
Execucao Rodar(const QString& programa, const QStringList& argumentos,
               const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment(),
               const QString& pasta = {})
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.start(programa, argumentos);
    // Waits at most 300000 ms, five minutes, before killing the process.
    if (!p.waitForFinished(300000))
        p.kill();
    // A crashed process reports -1, so it never equals an expected exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Builds the package once for the whole suite; each test then skips or fails in SetUp according to
// what the build left in the static fields.
class Pacote : public ::testing::Test {
protected:
    // One package for the suite: building it takes a while.
    static void SetUpTestSuite()
    {
        cpack = QStandardPaths::findExecutable(QStringLiteral("cpack"));
        dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
        // Without either tool nothing is built and deb stays empty; SetUp then skips instead of
        // failing.
        if (cpack.isEmpty() || dpkgDeb.isEmpty())
            return;
        pasta = std::make_unique<QTemporaryDir>();
        // cpack reads the build folder's CPackConfig.cmake, runs from that folder and writes the
        // package into the temporary folder.
        const Execucao r = Rodar(cpack,
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                  QStringLiteral(DRAV_PASTA_CONSTRUCAO "/CPackConfig.cmake"), QStringLiteral("-B"),
                                  pasta->path()},
                                 QProcessEnvironment::systemEnvironment(), QStringLiteral(DRAV_PASTA_CONSTRUCAO));
        // Empty on success; otherwise both outputs are kept and shown as the failure message in
        // SetUp.
        falhaCpack = r.codigo == 0 ? QString() : r.saida + r.erros;
        const QStringList debs = QDir(pasta->path()).entryList({QStringLiteral("drav_*.deb")});
        if (!debs.isEmpty())
            deb = pasta->path() + u'/' + debs.first();
    }
    static void TearDownTestSuite() { pasta.reset(); }

    void SetUp() override
    {
        // The skip comes before the asserts, so a machine without the tools never reports the
        // build as broken.
        if (cpack.isEmpty() || dpkgDeb.isEmpty())
            GTEST_SKIP() << "cpack ou dpkg-deb não instalado: o pacote não pode ser construído";
        ASSERT_TRUE(falhaCpack.isEmpty()) << falhaCpack.toStdString();
        ASSERT_FALSE(deb.isEmpty());
    }

    static inline QString cpack, dpkgDeb, deb, falhaCpack;
    static inline std::unique_ptr<QTemporaryDir> pasta;
};

} // namespace

TEST_F(Pacote, DeclaraSuasDependenciasETrazOProgramaInteiro)
{
    const Execucao info = Rodar(dpkgDeb, {QStringLiteral("-I"), deb});
    ASSERT_EQ(info.codigo, 0) << info.erros.toStdString();
    // dpkg-deb -I indents the control fields with one space, hence the space before the field
    // name.
    EXPECT_TRUE(info.saida.contains(QLatin1String(" Package: drav\n"))) << info.saida.toStdString();
    // Keeps only the text after " Depends: " up to the end of that line, so dependencies are
    // searched for in that field alone.
    const QString depends = info.saida.section(QStringLiteral(" Depends: "), 1).section(u'\n', 0, 0);
    for (const char* dependencia :
         {"firebird3.0-server-core", "libfbclient2", "libqt6widgets6", "libqt6core6", "libssl3", "fonts-dejavu-core"})
        EXPECT_TRUE(depends.contains(QLatin1String(dependencia))) << dependencia << " em " << depends.toStdString();

    const Execucao conteudo = Rodar(dpkgDeb, {QStringLiteral("-c"), deb});
    ASSERT_EQ(conteudo.codigo, 0);
    // Each path must be followed by a newline, so "./opt/drav/drav" is not matched by the line of
    // "./opt/drav/drav-cli".
    for (const char* arquivo :
         {"./opt/drav/drav", "./opt/drav/libdravmod.so", "./opt/drav/libplxkvta.so", "./opt/drav/drav-cli",
          "./opt/drav/drav-operadora", "./opt/drav/KVTA/KVTA.ini", "./opt/drav/KVTA/BD/DRAV.FDB",
          "./opt/drav/scripts/preparar_servidor.sh", "./usr/share/applications/drav.desktop",
          "./usr/share/icons/hicolor/scalable/apps/drav.svg"})
        EXPECT_TRUE(conteudo.saida.contains(QLatin1String(arquivo) + u'\n')) << arquivo;
}

// Installed, the program works in the user's data folder: seeded from the
// delivered files at the first start, never overwritten later, and nothing is
// written to the installation folder.
TEST_F(Pacote, InstaladoTrabalhaNaPastaDeDadosDoUsuario)
{
    QTemporaryDir raiz;
    // dpkg-deb -x only unpacks the files under raiz; it runs no install script and leaves the
    // system's package records alone.
    const Execucao x = Rodar(dpkgDeb, {QStringLiteral("-x"), deb, raiz.path()});
    ASSERT_EQ(x.codigo, 0) << x.erros.toStdString();
    const QString instalacao = raiz.path() + QStringLiteral("/opt/drav");

    QFile entrada(raiz.path() + QStringLiteral("/usr/share/applications/drav.desktop"));
    ASSERT_TRUE(entrada.open(QIODevice::ReadOnly));
    const QByteArray desktop = entrada.readAll();
    // The entry names the installed path under /opt/drav, not the temporary root.
    EXPECT_TRUE(desktop.contains("\nExec=/opt/drav/drav\n"));
    EXPECT_TRUE(desktop.contains("\nIcon=drav\n"));
    const QString validar = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validar.isEmpty()) {
        EXPECT_EQ(Rodar(validar, {entrada.fileName()}).codigo, 0);
    }

    // The user owns a home of their own and cannot write the installation;
    // root runs the program as "nobody" for that.
    QTemporaryDir casa;
    // Others get read and search rights on both temporary folders, so "nobody" can reach the
    // installation and its own home.
    QFile::setPermissions(raiz.path(), QFile::permissions(raiz.path()) | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(casa.path(), QFile::permissions(casa.path()) | QFile::ReadOther | QFile::ExeOther);
    // Removes write permission for everybody on the whole installation tree; the final chmod gives
    // the owner write again so the temporary folder can be deleted.
    ASSERT_EQ(Rodar(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), instalacao}).codigo, 0);
    QString programa = instalacao + QStringLiteral("/drav-cli");
    QStringList prefixo;
    // Root ignores permission bits, so the home goes to "nobody" and setpriv runs drav-cli as
    // nobody:nogroup with no extra groups, which moves drav-cli into the argument prefix.
    if (geteuid() == 0) {
        ASSERT_EQ(Rodar(QStringLiteral("chown"), {QStringLiteral("nobody"), casa.path()}).codigo, 0);
        prefixo = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                   QStringLiteral("--clear-groups"), programa};
        programa = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        ASSERT_FALSE(programa.isEmpty()) << "setpriv (util-linux) é preciso para rodar como outro usuário";
    }
    struct Caso {
        const char* nome;
        bool comXdg;
        QString dados;
    };
    // With XDG_DATA_HOME set, the data folder is $XDG_DATA_HOME/drav; without it, the data folder
    // is $HOME/.local/share/drav.
    const Caso casos[] = {
        {"XDG_DATA_HOME definido", true, casa.path() + QStringLiteral("/xdg/drav")},
        {"padrão", false, casa.path() + QStringLiteral("/.local/share/drav")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts from the system environment with these variables removed, so only the case
        // decides XDG_DATA_HOME, and HOME points at the temporary home.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("HOME"), casa.path());
        ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        ambiente.remove(QStringLiteral("FIREBIRD_LOCK"));
        ambiente.remove(QStringLiteral("XDG_DATA_HOME"));
        if (c.comXdg)
            ambiente.insert(QStringLiteral("XDG_DATA_HOME"), casa.path() + QStringLiteral("/xdg"));

        // The delivered database has no movement: the answer comes from it.
        const Execucao r = Rodar(programa, prefixo + QStringList{QStringLiteral("calcular")}, ambiente, casa.path());
        // Exit code 2 together with the no-open-movement message shows that the seeded database
        // was opened.
        EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(QStringLiteral("Não há movimento aberto"))) << r.erros.toStdString();
        EXPECT_TRUE(QFile::exists(c.dados + QStringLiteral("/KVTA/BD/DRAV.FDB")));
        EXPECT_TRUE(QFile::exists(c.dados + QStringLiteral("/KVTA/TEMP")));

        // A user's configuration survives the next start.
        QFile ini(c.dados + QStringLiteral("/KVTA/KVTA.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("LOGSQL=S\n");
        ini.close();
        // The second start must keep the appended line rather than copy the delivered file again.
        EXPECT_EQ(Rodar(programa, prefixo + QStringList{QStringLiteral("calcular")}, ambiente, casa.path()).codigo, 2);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_TRUE(ini.readAll().contains("LOGSQL=S\n")) << "o arquivo do usuário foi substituído";
        EXPECT_TRUE(QFile::exists(c.dados + QStringLiteral("/KVTABD.log"))) << "o registro de SQL fica nos dados";
    }
    // Any path under the installation that the package did not deliver means the program wrote
    // there.
    QStringList novos;
    for (QDirIterator it(instalacao, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        // Strips the installation prefix and its slash, leaving paths such as "KVTA/BD/DRAV.FDB".
        const QString f = it.next().mid(instalacao.size() + 1);
        if (!QStringList{QStringLiteral("drav"), QStringLiteral("libdravmod.so"), QStringLiteral("libplxkvta.so"),
                         QStringLiteral("drav-cli"), QStringLiteral("drav-operadora"), QStringLiteral("KVTA"),
                         QStringLiteral("KVTA/KVTA.ini"), QStringLiteral("KVTA/BD"), QStringLiteral("KVTA/BD/DRAV.FDB"),
                         QStringLiteral("scripts"), QStringLiteral("scripts/preparar_servidor.sh")}
                 .contains(f))
            novos << f;
    }
    EXPECT_TRUE(novos.isEmpty()) << novos.join(u' ').toStdString();
    Rodar(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), raiz.path()});
}
