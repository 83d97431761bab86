/*
 * Tests how PrepararPastaTravas and PrepararAmbienteFirebird choose the Firebird lock folder. The
 * PastaTravas fixture makes a runtime folder at mode 0700 and a home folder inside one temporary
 * folder and points a TAmbienteTravas at them with the current uid. Each test then changes a mode,
 * an owner or a path, and checks the folder returned, its mode, or the words of the refusal. The
 * runtime folder's drav-firebird is expected when the runtime folder is absolute, private and the
 * user's own; otherwise the cache under the home folder is used, and links, plain files and other
 * users' folders are refused.
 */
#include "db/AmbienteFirebird.h"
#include "db/EBancoDados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A uid other than the test's own, used only as a foreign owner in the tests that need root.
constexpr uid_t OutroUsuario = 65534;

// lstat rather than stat, so a link's own mode is read and not its target's; only permission bits
// are kept, and 0 means the path could not be examined.
mode_t Modo(const QString& pasta)
{
    struct stat st;
    return ::lstat(QFile::encodeName(pasta).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool Mudar(const QString& pasta, mode_t modo) { return ::chmod(QFile::encodeName(pasta).constData(), modo) == 0; }

// A runtime folder and a home folder of the user's inside one temporary folder.
class PastaTravas : public ::testing::Test {
protected:
    // The runtime folder is set to 0700 because mkpath follows the umask, and every test starts
    // from a private runtime folder.
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        ASSERT_TRUE(QDir().mkpath(Runtime()));
        ASSERT_TRUE(Mudar(Runtime(), 0700));
        ASSERT_TRUE(QDir().mkpath(Home()));
        ambiente.PastaRuntime = Runtime();
        ambiente.PastaPessoal = Home();
        ambiente.Usuario = ::getuid();
    }
    QString Runtime() const { return raiz.path() + QStringLiteral("/run"); }
    QString Home() const { return raiz.path() + QStringLiteral("/home"); }
    QString NaRuntime() const { return Runtime() + QStringLiteral("/drav-firebird"); }
    QString NoHome() const { return Home() + QStringLiteral("/.cache/drav/firebird"); }
    // The message of the refusal, empty when the folder was accepted.
    QString Recusa()
    {
        // Only EBancoDados is caught; any other exception escapes and fails the test.
        try {
            PrepararPastaTravas(ambiente);
        } catch (const EBancoDados& e) {
            return e.Message();
        }
        return {};
    }
    // Changing a folder's owner to another user needs root, so these tests skip for other users.
    void ExigirRoot()
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mudar o dono de uma pasta exige root";
    }

    QTemporaryDir raiz;
    TAmbienteTravas ambiente;
};

} // namespace

// A private runtime folder yields its drav-firebird subfolder at 0700, and no cache folder is made
// in the home folder.
TEST_F(PastaTravas, RuntimeDoUsuarioEAPreferida)
{
    EXPECT_EQ(PrepararPastaTravas(ambiente), NaRuntime());
    EXPECT_EQ(Modo(NaRuntime()), 0700u);
    EXPECT_FALSE(QDir(Home() + QStringLiteral("/.cache")).exists());
    // Prepared again, the same folder is accepted as it is.
    EXPECT_EQ(PrepararPastaTravas(ambiente), NaRuntime());
}

// Group access alone (0710) already sends the choice to the home cache, as do a relative path and
// an empty one; each case also checks that both new cache levels are 0700 and nothing was made in
// the runtime folder.
TEST_F(PastaTravas, RuntimeInseguraOuAusenteVaiParaAPastaPessoal)
{
    const auto usarHome = [&](const char* caso) {
        EXPECT_EQ(PrepararPastaTravas(ambiente), NoHome()) << caso;
        EXPECT_EQ(Modo(NoHome()), 0700u) << caso;
        EXPECT_EQ(Modo(Home() + QStringLiteral("/.cache/drav")), 0700u) << caso;
        EXPECT_FALSE(QFile::exists(NaRuntime())) << caso;
    };
    ASSERT_TRUE(Mudar(Runtime(), 0755));
    usarHome("aberta a todos");
    ASSERT_TRUE(Mudar(Runtime(), 0710));
    usarHome("aberta ao grupo");
    // Restored to 0700 so that in the next two cases only the path, not the mode, causes the
    // fallback.
    ASSERT_TRUE(Mudar(Runtime(), 0700));
    ambiente.PastaRuntime = QStringLiteral("run");
    usarHome("caminho relativo");
    ambiente.PastaRuntime.clear();
    usarHome("não definida");
}

TEST_F(PastaTravas, RuntimeDeOutroUsuarioNaoServe)
{
    ExigirRoot();
    ASSERT_EQ(::chown(QFile::encodeName(Runtime()).constData(), OutroUsuario, OutroUsuario), 0);
    EXPECT_EQ(PrepararPastaTravas(ambiente), NoHome());
}

// A drav-firebird of the user's found open at 0755 is kept and closed to 0700.
TEST_F(PastaTravas, PastaNossaAbertaEFechada)
{
    ASSERT_TRUE(QDir().mkpath(NaRuntime()));
    ASSERT_TRUE(Mudar(NaRuntime(), 0755));
    EXPECT_EQ(PrepararPastaTravas(ambiente), NaRuntime());
    EXPECT_EQ(Modo(NaRuntime()), 0700u);
}

TEST_F(PastaTravas, PastaDeOutroUsuarioERecusada)
{
    ExigirRoot();
    // With no runtime folder, the home cache folder is the one examined, and its 0777 mode must
    // survive the refusal.
    ambiente.PastaRuntime.clear();
    ASSERT_TRUE(QDir().mkpath(NoHome()));
    ASSERT_EQ(::chown(QFile::encodeName(NoHome()).constData(), OutroUsuario, OutroUsuario), 0);
    ASSERT_TRUE(Mudar(NoHome(), 0777));
    const QString recusa = Recusa();
    EXPECT_TRUE(recusa.contains(NoHome())) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("outro usuário"))) << recusa.toStdString();
    EXPECT_EQ(Modo(NoHome()), 0777u) << "a pasta alheia não é alterada";
}

TEST_F(PastaTravas, LinkPlantadoERecusado)
{
    // The link points at a folder of the user's: it is refused all the same,
    // and its target is left as it was.
    const QString alvo = raiz.path() + QStringLiteral("/alvo");
    ASSERT_TRUE(QDir().mkpath(alvo));
    ASSERT_TRUE(Mudar(alvo, 0755));
    ASSERT_TRUE(QFile::link(alvo, NaRuntime()));
    const QString recusa = Recusa();
    EXPECT_TRUE(recusa.contains(NaRuntime())) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("link simbólico"))) << recusa.toStdString();
    EXPECT_EQ(Modo(alvo), 0755u);
}

TEST_F(PastaTravas, ArquivoNoLugarDaPastaERecusado)
{
    QFile arquivo(NaRuntime());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_TRUE(Recusa().contains(QStringLiteral("não é uma pasta")));
}

TEST_F(PastaTravas, SemPastaSeguraNenhumaERecusado)
{
    ambiente.PastaRuntime.clear();
    ambiente.PastaPessoal.clear();
    EXPECT_FALSE(Recusa().isEmpty());
}

// A lock folder already defined is returned as given, and nothing is created there or in the
// runtime folder.
TEST_F(PastaTravas, TravaJaDefinidaFicaComoEsta)
{
    ambiente.TravaDefinida = raiz.path() + QStringLiteral("/escolhida");
    EXPECT_EQ(PrepararPastaTravas(ambiente), ambiente.TravaDefinida);
    EXPECT_FALSE(QFile::exists(ambiente.TravaDefinida));
    EXPECT_FALSE(QFile::exists(NaRuntime()));
}

TEST(AmbienteFirebird, ApontaOMotorParaAPastaPreparada)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(Mudar(runtime.path(), 0700));
    const QByteArray antes = qgetenv("XDG_RUNTIME_DIR");
    // FIREBIRD_LOCK is unset first so it is not taken as a lock folder already defined; the
    // temporary folder stands in as XDG_RUNTIME_DIR.
    qunsetenv("FIREBIRD_LOCK");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    PrepararAmbienteFirebird();
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), runtime.path() + QStringLiteral("/drav-firebird"));
    EXPECT_EQ(Modo(runtime.path() + QStringLiteral("/drav-firebird")), 0700u);
    // Only XDG_RUNTIME_DIR is restored; FIREBIRD_LOCK stays pointing at the prepared folder.
    qputenv("XDG_RUNTIME_DIR", antes);
}
