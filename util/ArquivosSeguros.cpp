#include "util/ArquivosSeguros.h"

#include "util/ERegraTexto.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QByteArray Nativo(const QString& caminho) { return QFile::encodeName(caminho); }

// What sits at the path itself, a link not followed; false when nothing does.
bool Status(const QString& caminho, struct stat& info, bool seguirLink)
{
    const QByteArray nome = Nativo(caminho);
    return (seguirLink ? ::stat(nome.constData(), &info) : ::lstat(nome.constData(), &info)) == 0;
}

QString Tipo(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("um link");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("uma pasta");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("um FIFO");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("um soquete");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("um dispositivo");
    return QStringLiteral("um arquivo especial");
}

// The system's reason for a failed write, in Portuguese; empty for a code
// that may be stale (an earlier look-up's "not found") or unknown.
QString MotivoErro(int erro)
{
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("sem espaço em disco");
    case EROFS:
        return QStringLiteral("o disco é somente leitura");
    case EISDIR:
        return QStringLiteral("o destino é uma pasta");
    case EIO:
        return QStringLiteral("erro de entrada e saída no disco");
    default:
        return {};
    }
}

// Why the folder refuses a new file; empty when it would take one.
QString MotivoPasta(const QByteArray& pasta)
{
    if (::access(pasta.constData(), W_OK) == 0)
        return {};
    switch (errno) {
    case EROFS:
        return MotivoErro(EROFS);
    case EACCES:
    case EPERM:
        return QStringLiteral("a pasta é somente leitura para este usuário");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    default:
        return {};
    }
}

// A write failing where less than this is free found the disk full.
constexpr unsigned long long EspacoMinimo = 64 * 1024;

QString MotivoGravacao(const QString& caminho, int erro, const QString& detalhe)
{
    const QFileInfo info(caminho);
    if (info.isDir())
        return QStringLiteral("o destino é uma pasta");
    const QByteArray pasta = Nativo(info.absolutePath());
    if (const QString motivo = MotivoPasta(pasta); !motivo.isEmpty())
        return motivo;
    struct statvfs disco {};
    if (::statvfs(pasta.constData(), &disco) == 0
        && static_cast<unsigned long long>(disco.f_bavail) * disco.f_frsize < EspacoMinimo)
        return MotivoErro(ENOSPC);
    if (const QString motivo = MotivoErro(erro); !motivo.isEmpty())
        return motivo;
    if (!detalhe.isEmpty() && detalhe != QLatin1String("Unknown error"))
        return detalhe;
    return QStringLiteral("erro de gravação desconhecido");
}

} // namespace

namespace ArquivosSeguros {

EArquivo FalhaGravacao(const QString& caminho, const QString& detalhe)
{
    const int erro = errno;
    return EArquivo(QStringLiteral("Não foi possível gravar o arquivo %1: %2. Nada foi gravado.")
                        .arg(QDir::toNativeSeparators(caminho), MotivoGravacao(caminho, erro, detalhe)));
}

void ConferirDestino(const QString& caminho)
{
    struct stat info {};
    if (!Status(caminho, info, false) || S_ISREG(info.st_mode))
        return;
    throw ERegraTexto(QStringLiteral("%1 é %2, não um arquivo comum: nada foi gravado.").arg(caminho, Tipo(info)));
}

bool ArquivoComum(const QString& caminho)
{
    struct stat info {};
    return Status(caminho, info, true) && S_ISREG(info.st_mode);
}

void ConferirOrigem(const QString& caminho)
{
    struct stat info {};
    if (!Status(caminho, info, true) || S_ISREG(info.st_mode))
        return;
    throw ERegraTexto(QStringLiteral("%1 é %2, não um arquivo comum: nada foi lido.").arg(caminho, Tipo(info)));
}

bool AbrirPrivado(QFile& arquivo)
{
    const int descritor = ::open(Nativo(arquivo.fileName()).constData(),
                                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descritor < 0)
        return false;
    struct stat info {};
    // A log is a regular file of ours; a FIFO or someone else's file is not written.
    if (::fstat(descritor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || ::fchmod(descritor, 0600) != 0
        || !arquivo.open(descritor, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(descritor);
        return false;
    }
    return true;
}

bool CriarExclusivo(QFile& arquivo)
{
    const int descritor = ::open(Nativo(arquivo.fileName()).constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descritor < 0)
        return false;
    if (!arquivo.open(descritor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descritor);
        return false;
    }
    return true;
}

bool CriarPastaPrivada(const QString& pasta)
{
    const QString limpo = QDir::cleanPath(QDir(pasta).absolutePath());
    struct stat info {};
    if (Status(limpo, info, true))
        return S_ISDIR(info.st_mode);
    const QString pai = QFileInfo(limpo).path();
    if (pai != limpo && !CriarPastaPrivada(pai))
        return false;
    if (::mkdir(Nativo(limpo).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return Status(limpo, info, true) && S_ISDIR(info.st_mode);
}

bool RemoverArquivo(const QString& caminho)
{
    struct stat info {};
    if (!Status(caminho, info, false))
        return true;
    if (S_ISDIR(info.st_mode))
        return false;
    return ::unlink(Nativo(caminho).constData()) == 0 || errno == ENOENT;
}

void RemoverCriado(const QString& caminho)
{
    struct stat info {};
    if (Status(caminho, info, false) && S_ISREG(info.st_mode))
        ::unlink(Nativo(caminho).constData());
}

void ConferirPastaTemporaria(const QString& pasta)
{
    struct stat info {};
    if (!Status(pasta, info, false))
        return;
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode))
        throw ERegraTexto(QStringLiteral("A pasta temporária %1 é %2, não uma pasta: por segurança, nada foi feito nela.")
                              .arg(pasta, Tipo(info)));
    if (info.st_uid != ::geteuid())
        throw ERegraTexto(
            QStringLiteral("A pasta temporária %1 pertence a outro usuário: por segurança, nada foi feito nela.")
                .arg(pasta));
}

void Rodar(const QString& caminho, qint64 limite)
{
    struct stat info {};
    if (!Status(caminho, info, false) || !S_ISREG(info.st_mode) || info.st_size < limite)
        return;
    const QString antigo = caminho + QStringLiteral(".1");
    // rename replaces an old .1 (or a link planted there) without following it.
    ::rename(Nativo(caminho).constData(), Nativo(antigo).constData());
}

} // namespace ArquivosSeguros
