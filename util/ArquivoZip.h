#pragma once

#include <QString>
#include <QStringList>

// Password ZIP archives (deflate level 9, traditional encryption) that the
// ordinary unzip reads with -P.
namespace ArquivoZip {

// Writes the files, each under its own name without folders, into a new
// archive at `destino`. The archive is built beside it and renamed over it
// at the end, so a failure never leaves half an archive. Raises Exception.
void Compactar(const QStringList& arquivos, const QString& destino, const QString& senha);

// Limits of an extraction: an archive that breaks one is refused whole. The
// sizes the archive declares are checked before anything is written, and a
// member that expands past its declared size is refused as damaged, so an
// archive that expands a thousandfold never fills the disk.
struct TLimitesExtracao {
    qint64 TamanhoMembro = 2ll << 30; // bytes of one extracted member
    qint64 TamanhoTotal = 8ll << 30;  // bytes of all extracted members
};

// The member names of an archive, in archive order, as stored. Raises
// Exception when it cannot be opened as an archive.
QStringList Membros(const QString& arquivo);

// Extracts, flat into `pasta`, the members (an empty `senha`: an archive without password) named in `esperados` (compared
// without regard to case); other plain names are skipped. An archive that
// cannot be opened or decrypted, a damaged member, a member named with a
// folder, ".." or an absolute path, one past the limits or larger than the
// free space of `pasta` is refused whole:
// the files already written are removed and Exception is raised. Each file
// keeps its member's stored modification time. Returns the names written, as
// `esperados` spells them.
QStringList Extrair(const QString& arquivo, const QString& pasta, const QString& senha, const QStringList& esperados,
                    const TLimitesExtracao& limites = {});

} // namespace ArquivoZip
