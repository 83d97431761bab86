#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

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
