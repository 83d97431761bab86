#include "util/ArquivoZip.h"

#include "util/ArquivosSeguros.h"
#include "util/Exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <zlib.h>

#include <cerrno>
#include <filesystem>

namespace {

constexpr qint64 Bloco = 1 << 16;

[[noreturn]] void Falhar(const QString& texto) { throw Exception(texto); }

quint32 Crc32(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível ler ") + caminho);
    uLong crc = crc32(0, nullptr, 0);
    while (!f.atEnd()) {
        const QByteArray dados = f.read(Bloco);
        if (dados.isEmpty() && f.error() != QFileDevice::NoError)
            Falhar(QStringLiteral("Não foi possível ler ") + caminho);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(dados.constData()), static_cast<uInt>(dados.size()));
    }
    return static_cast<quint32>(crc);
}

// Adds `caminho` to the archive being written for `destino`; a failed write
// is told as the destination's.
void AdicionarMembro(QuaZip& zip, const QString& caminho, const QByteArray& senha, const QString& destino)
{
    const QString nome = QFileInfo(caminho).fileName();
    const quint32 crc = Crc32(caminho);
    QFile origem(caminho);
    QuaZipFile membro(&zip);
    // The password check byte of an empty member (CRC 0) comes from its time,
    // which readers accept only with a data descriptor; every other member
    // goes without one, or the ordinary unzip refuses its password.
    zip.setDataDescriptorWritingEnabled(crc == 0);
    if (!origem.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível ler ") + caminho);
    if (!membro.open(QIODevice::WriteOnly, QuaZipNewInfo(nome, caminho), senha.constData(), crc, Z_DEFLATED, 9))
        throw ArquivosSeguros::FalhaGravacao(destino);
    while (!origem.atEnd()) {
        const QByteArray dados = origem.read(Bloco);
        if (membro.write(dados) != dados.size())
            throw ArquivosSeguros::FalhaGravacao(destino);
    }
    membro.close();
    if (membro.getZipError() != UNZ_OK)
        throw ArquivosSeguros::FalhaGravacao(destino);
}

// A name with a folder, a parent step or a root could land outside the folder.
bool NomeSeguro(const QString& nome)
{
    return !nome.isEmpty() && !nome.contains(u'/') && !nome.contains(u'\\') && !nome.contains(u':') && nome != u"."
        && nome != QLatin1String("..");
}

// Copies the current member to `destino`, with its stored modification time;
// false when it expands past `limite`, its declared size.
bool CopiarMembro(QuaZipFile& membro, const QString& destino, const QDateTime& modificacao, qint64 limite)
{
    // A name of the scratch folder may hold a stale copy or a planted link:
    // it goes as it is, and the member lands in a file made here and now.
    QFile saida(destino);
    if (!ArquivosSeguros::RemoverArquivo(destino) || !ArquivosSeguros::CriarExclusivo(saida))
        throw ArquivosSeguros::FalhaGravacao(destino, saida.errorString());
    qint64 escritos = 0;
    for (;;) {
        const QByteArray dados = membro.read(Bloco);
        if (dados.isEmpty())
            break;
        escritos += dados.size();
        if (escritos > limite)
            return false;
        if (saida.write(dados) != dados.size())
            throw ArquivosSeguros::FalhaGravacao(destino, saida.errorString());
    }
    // The time is set after the last byte reaches the file, or writing it would move the time again.
    if (!saida.flush() || (modificacao.isValid() && !saida.setFileTime(modificacao, QFileDevice::FileModificationTime)))
        throw ArquivosSeguros::FalhaGravacao(destino, saida.errorString());
    return true;
}

// The position of `nome` in `esperados`, regardless of case; -1 when absent.
qsizetype Indice(const QStringList& esperados, const QString& nome)
{
    for (qsizetype k = 0; k < esperados.size(); ++k)
        if (esperados[k].compare(nome, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Refuses, before a byte is written, an archive whose expected members declare
// more than the limits or the free space of `pasta` allow.
void ConferirTamanhos(QuaZip& zip, const QString& pasta, const QStringList& esperados,
                      const ArquivoZip::TLimitesExtracao& limites)
{
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK)
        Falhar(QStringLiteral("Arquivo compactado danificado: ") + zip.getZipName());
    QStringList contados;
    qint64 total = 0;
    for (const QuaZipFileInfo64& info : infos) {
        const qsizetype k = Indice(esperados, info.name);
        if (k < 0 || contados.contains(esperados[k]))
            continue;
        contados << esperados[k];
        const auto tamanho = static_cast<qint64>(info.uncompressedSize);
        total += tamanho;
        if (tamanho < 0 || tamanho > limites.TamanhoMembro || total < 0 || total > limites.TamanhoTotal)
            Falhar(QStringLiteral("Membro grande demais no arquivo compactado: ") + info.name);
    }
    const QStorageInfo disco(pasta);
    if (disco.isValid() && disco.bytesAvailable() >= 0 && total > disco.bytesAvailable())
        throw EArquivo(QStringLiteral("Não foi possível extrair %1 na pasta %2: sem espaço em disco. Nada foi gravado.")
                           .arg(zip.getZipName(), pasta));
}

} // namespace

void ArquivoZip::Compactar(const QStringList& arquivos, const QString& destino, const QString& senha)
{
    ArquivosSeguros::ConferirDestino(destino);
    const QFileInfo alvo(destino);
    QTemporaryFile temporario(alvo.absolutePath() + QStringLiteral("/.") + alvo.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporario.open())
        throw ArquivosSeguros::FalhaGravacao(destino, temporario.errorString());
    temporario.close();
    const QByteArray chave = senha.toLatin1();
    {
        QuaZip zip(temporario.fileName());
        if (!zip.open(QuaZip::mdCreate))
            throw ArquivosSeguros::FalhaGravacao(destino);
        for (const QString& arquivo : arquivos)
            AdicionarMembro(zip, arquivo, chave, destino);
        zip.close();
        if (zip.getZipError() != UNZ_OK)
            throw ArquivosSeguros::FalhaGravacao(destino);
    }
    std::error_code erro;
    std::filesystem::rename(temporario.fileName().toStdString(), alvo.absoluteFilePath().toStdString(), erro);
    if (erro) {
        errno = erro.value();
        throw ArquivosSeguros::FalhaGravacao(destino, QString::fromStdString(erro.message()));
    }
    temporario.setAutoRemove(false);
}

QStringList ArquivoZip::Membros(const QString& arquivo)
{
    QuaZip zip(arquivo);
    if (!zip.open(QuaZip::mdUnzip))
        Falhar(QStringLiteral("Arquivo compactado inválido: ") + arquivo);
    return zip.getFileNameList();
}

QStringList ArquivoZip::Extrair(const QString& arquivo, const QString& pasta, const QString& senha,
                                const QStringList& esperados, const TLimitesExtracao& limites)
{
    QuaZip zip(arquivo);
    if (!zip.open(QuaZip::mdUnzip))
        Falhar(QStringLiteral("Arquivo compactado inválido: ") + arquivo);
    const QStringList nomes = zip.getFileNameList();
    for (const QString& nome : nomes)
        if (!NomeSeguro(nome))
            Falhar(QStringLiteral("Membro com pasta ou caminho no arquivo compactado: ") + nome);
    ConferirTamanhos(zip, pasta, esperados, limites);
    const QByteArray chave = senha.toLatin1();
    QStringList escritos;
    try {
        for (bool mais = zip.goToFirstFile(); mais; mais = zip.goToNextFile()) {
            const QString nome = zip.getCurrentFileName();
            const qsizetype indice = Indice(esperados, nome);
            if (indice < 0 || escritos.contains(esperados[indice]))
                continue;
            const QString destino = QDir(pasta).filePath(esperados[indice]);
            escritos << esperados[indice];
            QuaZipFileInfo64 info;
            zip.getCurrentFileInfo(&info);
            QuaZipFile membro(&zip);
            // No password: the members are read as plain, an encrypted one then fails its check.
            if (!membro.open(QIODevice::ReadOnly, chave.isEmpty() ? nullptr : chave.constData()))
                Falhar(QStringLiteral("Não foi possível abrir ") + nome);
            if (!CopiarMembro(membro, destino, info.dateTime, static_cast<qint64>(info.uncompressedSize)))
                Falhar(QStringLiteral("Membro maior que o declarado no arquivo compactado: ") + nome);
            const int erroLeitura = membro.getZipError();
            membro.close();
            // A wrong password or a damaged member shows only here, as a
            // data or CRC error.
            if (erroLeitura != UNZ_OK || membro.getZipError() != UNZ_OK)
                Falhar(QStringLiteral("Arquivo compactado danificado ou senha incorreta: ") + nome);
        }
        if (zip.getZipError() != UNZ_OK)
            Falhar(QStringLiteral("Arquivo compactado danificado: ") + arquivo);
    } catch (...) {
        for (const QString& nome : std::as_const(escritos))
            QFile::remove(QDir(pasta).filePath(nome));
        throw;
    }
    return escritos;
}
