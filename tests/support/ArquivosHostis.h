#pragma once

#include <QString>
#include <QStringList>

// Hostile inputs for the file readers, written on the fly in bounded memory:
// none of them is kept in the repository.
namespace ArquivosHostis {

// `bytes` of pseudo-random bytes (line ends included, as garbage has them).
void Lixo(const QString& caminho, qint64 bytes);
// One line of `bytes` letters, then CR LF.
void LinhaLonga(const QString& caminho, qint64 bytes);
// `linhas` empty lines (CR LF only).
void LinhasVazias(const QString& caminho, qint64 linhas);

// A ZIP archive with `membros` (names) of a few bytes each, except `bomba`,
// which expands to `tamanho` zero bytes. Encrypted when `senha` is not empty.
void BombaZip(const QString& caminho, const QStringList& membros, const QString& bomba, qint64 tamanho,
              const QString& senha = {});

// Rewrites the uncompressed size `membro` declares, in its local header and in
// the central directory, as an archive that lies about its content does.
void DeclararTamanho(const QString& caminho, const QString& membro, quint32 tamanho);

} // namespace ArquivosHostis
