#include "db/AmbienteFirebird.h"

#include "db/EBancoDados.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Recusar(const QString& pasta, const QString& motivo)
{
    throw EBancoDados(
        QStringLiteral("Não foi possível preparar a pasta de travas do banco de dados \"%1\": %2.").arg(pasta, motivo),
        0, {});
}

QString TextoErro(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

// A folder given by the environment counts only with an absolute path.
bool Absoluta(const QString& pasta) { return pasta.startsWith(u'/'); }

// The runtime folder is usable when it is a real folder of the user's that
// nobody else may enter.
bool RuntimeSegura(const QString& pasta, uid_t usuario)
{
    struct stat st;
    if (!Absoluta(pasta) || ::lstat(QFile::encodeName(pasta).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == usuario && (st.st_mode & 077) == 0;
}

// Creates the folders of the path that are missing, each 0700.
void CriarCaminho(const QString& pasta)
{
    QString caminho;
    for (const QString& parte : pasta.split(u'/', Qt::SkipEmptyParts)) {
        caminho += u'/' + parte;
        const QByteArray nome = QFile::encodeName(caminho);
        struct stat st;
        if (::lstat(nome.constData(), &st) == 0 || errno != ENOENT)
            continue;
        if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
            Recusar(caminho, QStringLiteral("não foi possível criá-la (%1)").arg(TextoErro(errno)));
    }
}

// Opening without following links checks the very folder that is then
// inspected and tightened: nothing can be swapped in between.
void GarantirPastaPrivada(const QString& pasta, uid_t usuario)
{
    CriarCaminho(pasta);
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int erro = errno;
        struct stat st;
        if (::lstat(QFile::encodeName(pasta).constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                Recusar(pasta, QStringLiteral("é um link simbólico"));
            if (!S_ISDIR(st.st_mode))
                Recusar(pasta, QStringLiteral("não é uma pasta"));
        }
        Recusar(pasta, QStringLiteral("não foi possível abri-la (%1)").arg(TextoErro(erro)));
    }
    struct Fechar {
        int fd;
        ~Fechar() { ::close(fd); }
    } fechar{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        Recusar(pasta, QStringLiteral("não foi possível lê-la (%1)").arg(TextoErro(errno)));
    if (st.st_uid != usuario)
        Recusar(pasta, QStringLiteral("pertence a outro usuário (uid %1)").arg(st.st_uid));
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        Recusar(pasta, QStringLiteral("não foi possível restringir suas permissões (%1)").arg(TextoErro(errno)));
}

// HOME, or the home folder the user database gives when HOME is not set.
QString PastaPessoal(uid_t usuario)
{
    const QString home = qEnvironmentVariable("HOME");
    if (Absoluta(home))
        return home;
    long tamanho = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(tamanho > 0 ? static_cast<size_t>(tamanho) : 16384);
    struct passwd registro;
    struct passwd* resultado = nullptr;
    if (::getpwuid_r(usuario, &registro, buffer.data(), buffer.size(), &resultado) == 0 && resultado)
        return QFile::decodeName(resultado->pw_dir);
    return {};
}

} // namespace

QString PrepararPastaTravas(const TAmbienteTravas& ambiente)
{
    if (!ambiente.TravaDefinida.isEmpty())
        return ambiente.TravaDefinida;
    QString pasta;
    if (RuntimeSegura(ambiente.PastaRuntime, ambiente.Usuario)) {
        pasta = ambiente.PastaRuntime + QStringLiteral("/drav-firebird");
    } else {
        if (!Absoluta(ambiente.PastaPessoal))
            Recusar(QStringLiteral("~/.cache/drav/firebird"),
                    QStringLiteral("não há pasta de execução do usuário nem pasta pessoal"));
        pasta = ambiente.PastaPessoal + QStringLiteral("/.cache/drav/firebird");
    }
    GarantirPastaPrivada(pasta, ambiente.Usuario);
    return pasta;
}

void PrepararAmbienteFirebird()
{
    // The engine's default lock folder (/tmp/firebird) is shared by every user
    // of the machine. A failure leaves the flag unset, so the next attachment
    // tries again rather than running on that folder.
    static std::once_flag feito;
    std::call_once(feito, [] {
        TAmbienteTravas ambiente;
        ambiente.TravaDefinida = qEnvironmentVariable("FIREBIRD_LOCK");
        ambiente.PastaRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        ambiente.Usuario = ::getuid();
        ambiente.PastaPessoal = PastaPessoal(ambiente.Usuario);
        const QString pasta = PrepararPastaTravas(ambiente);
        if (ambiente.TravaDefinida.isEmpty())
            qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
    });
}

void EncerrarMotorFirebird()
{
    using namespace Firebird;
    constexpr int AplicacaoEncerrada = -3; // fb_shutrsn_app_stopped
    IMaster* master = fb_get_master_interface();
    IStatus* status = master->getStatus();
    CheckStatusWrapper verificacao(status);
    IProvider* despachante = master->getDispatcher();
    despachante->shutdown(&verificacao, 0, AplicacaoEncerrada);
    despachante->release();
    status->dispose();
}
