#include "plx/caixa/ArquivosCaixa.h"
#include "plx/caixa/EFalhaCaixa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plx {

namespace {

QString Erro(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

// What is at the path itself (a link not followed); false when nothing is.
bool Status(const QString& caminho, struct stat& info, bool seguirLink)
{
    const QByteArray nome = QFile::encodeName(caminho);
    return (seguirLink ? ::stat(nome.constData(), &info) : ::lstat(nome.constData(), &info)) == 0;
}

// The folder and its missing parents, each made 0700: the mailbox holds the
// company's files.
bool CriarPastas(const QString& pasta)
{
    const QString limpo = QDir::cleanPath(QDir(pasta).absolutePath());
    struct stat info {};
    if (Status(limpo, info, true))
        return S_ISDIR(info.st_mode);
    const QString pai = QFileInfo(limpo).path();
    if (pai != limpo && !CriarPastas(pai))
        return false;
    return ::mkdir(QFile::encodeName(limpo).constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

QByteArray LerArquivo(const QString& caminho)
{
    // Checked before opening: a FIFO would block the open itself.
    struct stat info {};
    if (Status(caminho, info, true) && !S_ISREG(info.st_mode))
        throw EFalhaCaixa(TFalhaCaixa::Leitura, QStringLiteral("%1 não é um arquivo comum").arg(caminho));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        const TFalhaCaixa tipo = QFileInfo::exists(caminho) ? TFalhaCaixa::Leitura : TFalhaCaixa::Inexistente;
        throw EFalhaCaixa(tipo, QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    }
    QByteArray dados = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw EFalhaCaixa(TFalhaCaixa::Leitura,
                          QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    return dados;
}

void GravarAtomico(const QString& caminho, const QByteArray& dados)
{
    // Renaming over a link, a device or a folder is never ours to do.
    struct stat info {};
    if (Status(caminho, info, false) && !S_ISREG(info.st_mode))
        throw EFalhaCaixa(TFalhaCaixa::Gravacao,
                          QStringLiteral("Não foi possível gravar %1: não é um arquivo comum").arg(caminho));
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)
        || !arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw EFalhaCaixa(TFalhaCaixa::Gravacao,
                          QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
}

void MoverSemSubstituir(const QString& origem, const QString& destino)
{
    const QByteArray de = QFile::encodeName(origem);
    const QByteArray para = QFile::encodeName(destino);
    int r = ::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE);
    // Some file systems do not know the flag; identifiers never repeat, so a plain rename is as safe there.
    if (r != 0 && errno == EINVAL && !QFileInfo::exists(destino))
        r = ::rename(de.constData(), para.constData());
    if (r != 0)
        throw EFalhaCaixa(TFalhaCaixa::Gravacao,
                          QStringLiteral("Não foi possível mover %1 para %2: %3").arg(origem, destino, Erro(errno)));
}

void GarantirPasta(const QString& pasta)
{
    if (!CriarPastas(pasta))
        throw EFalhaCaixa(TFalhaCaixa::PastaTrabalho, QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
}

TTravaCaixa::TTravaCaixa(const QString& arquivo)
{
    descritor_ = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descritor_ < 0)
        throw EFalhaCaixa(TFalhaCaixa::PastaTrabalho,
                          QStringLiteral("Não foi possível abrir %1: %2").arg(arquivo, Erro(errno)));
    // A stuck holder must not hang the program: give up after ten seconds.
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
        if (::flock(descritor_, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        QThread::msleep(50);
    }
    const int erro = errno;
    ::close(descritor_);
    throw EFalhaCaixa(TFalhaCaixa::PastaTrabalho,
                      QStringLiteral("A caixa postal está ocupada ou inacessível (%1): %2").arg(arquivo, Erro(erro)));
}

TTravaCaixa::~TTravaCaixa() { ::close(descritor_); }

} // namespace plx
