/*
 * Writes hostile input files in bounded memory. Repetir writes one 1 MiB block over and over, and
 * ZIP members are streamed in 1 MiB chunks of zeros. The CRC of a member is computed before its
 * data is written, because QuaZipFile::open takes it up front; CrcZeros does this without holding
 * the whole content. DeclararTamanho later patches the declared sizes in the finished archive in
 * place. The ASSERT macros return only from the helper that fails, not from the calling test.
 */
#include "support/ArquivosHostis.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <zlib.h>

namespace {

// 1 << 20 = 1048576 bytes.
constexpr qint64 Bloco = 1 << 20;

// Writes `total` bytes taken from `bloco` over and over.
void Repetir(const QString& caminho, const QByteArray& bloco, qint64 total, const QByteArray& final = {})
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The last pass writes only the remainder: 2.5 MiB gives two full blocks and then half a
    // block. A total of 0 writes nothing but `final`.
    for (qint64 escritos = 0; escritos < total; escritos += bloco.size())
        ASSERT_EQ(f.write(bloco.left(qsizetype(std::min<qint64>(bloco.size(), total - escritos)))),
                  std::min<qint64>(bloco.size(), total - escritos));
    ASSERT_EQ(f.write(final), final.size());
}

quint32 CrcZeros(qint64 tamanho)
{
    const QByteArray zeros(Bloco, '\0');
    uLong crc = crc32(0, nullptr, 0);
    // Feeding crc32 chunk by chunk gives the same value as one pass over the whole content.
    // crc32(0, nullptr, 0) supplies the starting value.
    for (qint64 feito = 0; feito < tamanho; feito += Bloco)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.constData()),
                    static_cast<uInt>(std::min<qint64>(Bloco, tamanho - feito)));
    return static_cast<quint32>(crc);
}

void EscreverMembro(QuaZip& zip, const QString& nome, const QByteArray& senha, qint64 zeros, const QByteArray& texto)
{
    // The CRC is of the content the member will really hold: the zeros for the bomb, `texto`
    // otherwise.
    const quint32 crc = zeros > 0 ? CrcZeros(zeros)
                                  : static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(texto.constData()),
                                                               static_cast<uInt>(texto.size())));
    QuaZipFile membro(&zip);
    // An empty key opens the member without a password. Deflate at level 9 keeps a long run of
    // zeros small in the archive.
    ASSERT_TRUE(membro.open(QIODevice::WriteOnly, QuaZipNewInfo(nome), senha.isEmpty() ? nullptr : senha.constData(),
                            crc, Z_DEFLATED, 9));
    const QByteArray bloco(Bloco, '\0');
    for (qint64 feito = 0; feito < zeros; feito += Bloco)
        membro.write(bloco.constData(), std::min<qint64>(Bloco, zeros - feito));
    // The bomb member holds only zeros, never `texto`.
    if (zeros == 0)
        membro.write(texto);
    membro.close();
    // The error is checked after close, where the member is finished.
    ASSERT_EQ(membro.getZipError(), UNZ_OK);
}

} // namespace

void ArquivosHostis::Lixo(const QString& caminho, qint64 bytes)
{
    QByteArray bloco(Bloco, '\0');
    // A xorshift generator with a fixed seed, so every run writes the same bytes. Only one block
    // is generated; Repetir repeats it, and each byte is the low byte of the state.
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (char& c : bloco) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }
    Repetir(caminho, bloco, bytes);
}

void ArquivosHostis::LinhaLonga(const QString& caminho, qint64 bytes)
{
    // All letters 'A', then CR LF after the last block.
    Repetir(caminho, QByteArray(Bloco, 'A'), bytes, "\r\n");
}

void ArquivosHostis::LinhasVazias(const QString& caminho, qint64 linhas)
{
    // One block holds Bloco / 2 CR LF pairs, and the total is 2 bytes per line: 3 lines give 6
    // bytes.
    Repetir(caminho, QByteArray("\r\n").repeated(Bloco / 2), 2 * linhas);
}

void ArquivosHostis::BombaZip(const QString& caminho, const QStringList& membros, const QString& bomba, qint64 tamanho,
                              const QString& senha)
{
    QuaZip zip(caminho);
    // Sizes in the local headers, where DeclararTamanho finds them.
    zip.setDataDescriptorWritingEnabled(false);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    const QByteArray chave = senha.toLatin1();
    for (const QString& nome : membros)
        EscreverMembro(zip, nome, chave, nome == bomba ? tamanho : 0, "1\r\n");
    zip.close();
    ASSERT_EQ(zip.getZipError(), UNZ_OK);
}

void ArquivosHostis::DeclararTamanho(const QString& caminho, const QString& membro, quint32 tamanho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray zip = f.readAll();
    auto u16 = [&](qsizetype p) { return qFromLittleEndian<quint16>(zip.constData() + p); };
    auto u32 = [&](qsizetype p) { return qFromLittleEndian<quint32>(zip.constData() + p); };
    // Finds the end-of-central-directory record by its signature, searching from the end. Offset
    // 10 holds the entry count and offset 16 the directory's start.
    const qsizetype fim = zip.lastIndexOf("PK\x05\x06");
    ASSERT_GE(fim, 0);
    qsizetype p = u32(fim + 16);
    bool achado = false;
    for (int i = 0; i < u16(fim + 10); ++i) {
        ASSERT_EQ(u32(p), 0x02014b50u);
        const quint16 nome = u16(p + 28);
        // Central directory header fields: the name is at 46, its length at 28, and the
        // uncompressed size at 24. The local header's offset is at 42, and that header keeps its
        // size at 22. Both copies are rewritten for every entry with that name.
        if (zip.mid(p + 46, nome) == membro.toLatin1()) {
            qToLittleEndian(tamanho, zip.data() + p + 24);
            qToLittleEndian(tamanho, zip.data() + u32(p + 42) + 22);
            achado = true;
        }
        // Skips the fixed 46 bytes plus the name, extra field and comment.
        p += 46 + nome + u16(p + 30) + u16(p + 32);
    }
    ASSERT_TRUE(achado) << membro.toStdString();
    // The patched bytes have the same length, so writing from the start replaces the file without
    // truncating it.
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(zip), zip.size());
}
