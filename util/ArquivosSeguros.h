#pragma once

#include "util/Exception.h"

#include <QFile>
#include <QString>

// Checks and file operations that keep the program off what is not its own:
// an output never replaces a device, a FIFO, a socket, a folder or a link; an
// input is read only when it is a regular file, so a FIFO never hangs a job;
// scratch and private files are created by the program alone, mode 0600.
// Every refusal is an ERegraTexto naming the path, raised before a byte moves.
namespace ArquivosSeguros {

// Refuses a destination that exists and is not a regular file (a link is
// refused too: renaming over it would lose it, writing through it would reach
// another file). A missing destination passes.
void ConferirDestino(const QString& caminho);

// True when `caminho` names a regular file, a link being followed. Never opens
// it, so a FIFO cannot block the check.
bool ArquivoComum(const QString& caminho);
// Refuses an input that exists and is not a regular file; a missing one passes,
// for the reader to report as it always has.
void ConferirOrigem(const QString& caminho);

// Opens `arquivo` for writing, appending, as a file of the user's alone (0600):
// created when missing, never through a link, and an older file made with
// wider permissions is narrowed. False when it cannot be opened.
bool AbrirPrivado(QFile& arquivo);

// Opens `arquivo` as a new file of the user's alone (0600) for writing:
// refused when any name, a link included, is already there.
bool CriarExclusivo(QFile& arquivo);

// Creates the folder and its missing parents, each new one 0700; false when
// the path is not a folder at the end.
bool CriarPastaPrivada(const QString& pasta);

// Removes a file the program made: a link goes as a link (its target is never
// touched), a folder or other non-file is left alone. True when nothing stays.
bool RemoverArquivo(const QString& caminho);

// Removes the regular file the program wrote at `caminho`; anything else found
// there (a link planted in its place) is left as it is.
void RemoverCriado(const QString& caminho);

// Refuses a scratch folder that is a link, not a folder, or not the user's:
// emptying or writing there would reach someone else's files.
void ConferirPastaTemporaria(const QString& pasta);

// The failure to write `caminho`, told in Portuguese with its cause: the path
// is a folder, the folder is read-only or missing, the disk is full, else
// the system's own reason (`detalhe`, Qt's text). Reads errno first, so call
// it right after the failing write.
EArquivo FalhaGravacao(const QString& caminho, const QString& detalhe = {});

// Moves `caminho` to `caminho.1` (dropping an older `.1`) once it reaches
// `limite` bytes, so a log never grows without bound.
void Rodar(const QString& caminho, qint64 limite);

} // namespace ArquivosSeguros
