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
#include <unistd.h>

namespace plx {

namespace {

QString Erro(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

} // namespace

QByteArray LerArquivo(const QString& caminho)
{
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
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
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
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir())
        throw EFalhaCaixa(TFalhaCaixa::PastaTrabalho, QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
}

TTravaCaixa::TTravaCaixa(const QString& arquivo)
{
    descritor_ = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
