#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <memory>
#include <optional>

class QIODevice;

// Exchange files are single-byte text (Windows-1252) of fixed-width lines.
// Bytes become text here and nowhere else.

// How much of an unknown file a reader takes before it gives up on it. The
// widest layout is 500 characters, the largest file a few thousand lines.
struct TLimitesLeitura {
    qint64 TamanhoLinha = 4096;         // bytes of one line, without its line end
    qint64 TamanhoArquivo = 64ll << 20; // bytes of the whole file
    // Lines of the whole file: each line costs memory of its own, so a file
    // of line ends alone would take far more memory than its size.
    qint64 QuantidadeLinhas = 1'000'000;
};

// A file's lines one at a time, in memory of one line, under the same limits
// and line ends as LerLinhasTroca. A file read in several passes is told
// apart from one changed between them by the fingerprint of its bytes (a
// 64-bit hash chained over the lines: it tells a changed file, it is no seal).
class TLeitorLinhasTroca {
public:
    explicit TLeitorLinhasTroca(const TLimitesLeitura& limites = {});
    ~TLeitorLinhasTroca();
    // False when the path is no regular file, cannot be opened or is too large.
    bool Abrir(const QString& caminho);
    // Reads from a device already open (it must outlive the reader).
    void Abrir(QIODevice& origem);
    // The next line; false at the end and on a failure (Falhou tells them apart).
    bool Proxima(QString& linha);
    bool Falhou() const { return FFalhou; }
    qint64 Lidas() const { return FLidas; }
    // The fingerprint of the bytes read so far, within this process.
    size_t Impressao() const { return FImpressao; }

private:
    TLimitesLeitura FLimites;
    std::unique_ptr<QIODevice> FProprio;
    QIODevice* FOrigem = nullptr;
    QStringDecoder FDecodificador;
    QByteArray FBuffer;
    size_t FImpressao = 0;
    qint64 FTotal = 0;
    qint64 FLidas = 0;
    bool FFalhou = false;
};

// The lines of a file, read line by line. A line ends at LF, with or without
// CR before it; the last line may have no line end. Nothing when the file
// cannot be read or breaks a limit: a bad file is rejected whole.
std::optional<QStringList> LerLinhasTroca(const QString& caminho, const TLimitesLeitura& limites = {});
// The same for a file's bytes already in memory (a received message).
std::optional<QStringList> DecodificarLinhasTroca(const QByteArray& bytes, const TLimitesLeitura& limites = {});

// Whether the last line of a written file ends with CR LF too.
enum class TFinalArquivo { ComQuebra, SemQuebra };

// Writes the lines in Windows-1252, each followed by CR LF (the last one as
// `final` says), through a temporary file renamed over `caminho`: a failure
// never leaves half a file. Raises Exception when the file cannot be written
// or a character has no Windows-1252 byte.
void GravarLinhasTroca(const QString& caminho, const QStringList& linhas,
                       TFinalArquivo final = TFinalArquivo::ComQuebra);
