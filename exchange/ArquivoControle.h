#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The control file ".KV1" that travels with every generated ".KVT" file: one
// line with a ten-digit number derived from a file's modification time. The
// operator's side checks the pair.

// When a file was last modified, local time; invalid when it cannot be told.
using TFonteModificacao = std::function<QDateTime(const QString& caminho)>;
// The file system's modification time.
QDateTime ModificacaoNoDisco(const QString& caminho);

// The control number of a modification time, to the minute: ten digits.
QString NumeroControle(const QDateTime& modificacao);
// The control number of a file. Raises Exception when its time cannot be told
// (the file is missing).
QString CalcularNumeroControle(const QString& arquivo, const TFonteModificacao& fonte = ModificacaoNoDisco);
// Writes `base`.KV1 with the control number of `base`.KVT as its only line
// (CR LF). A file still being written takes its number from the moment the
// control file is made: its writer hands in a source that gives its clock.
void GravarArquivoControle(const QString& base, const TFonteModificacao& fonte = ModificacaoNoDisco);
