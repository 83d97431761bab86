#pragma once

#include <QByteArray>
#include <QString>

namespace plx {

// The whole file; a missing file raises Inexistente, any other failure Leitura.
QByteArray LerArquivo(const QString& caminho);

// Written under a temporary name and renamed over the target: a reader sees
// the old file or the new one, never half of it. Raises Gravacao.
void GravarAtomico(const QString& caminho, const QByteArray& dados);

// One rename, refused when the target exists. Raises Gravacao.
void MoverSemSubstituir(const QString& origem, const QString& destino);

// The folder, made when missing; raises PastaTrabalho when it cannot be.
void GarantirPasta(const QString& pasta);

// An exclusive lock on a file, held for the life of the object, so that the
// program and the operator simulator never issue the same identifier.
class TTravaCaixa {
public:
    explicit TTravaCaixa(const QString& arquivo);
    ~TTravaCaixa();
    TTravaCaixa(const TTravaCaixa&) = delete;
    TTravaCaixa& operator=(const TTravaCaixa&) = delete;

private:
    int descritor_ = -1;
};

} // namespace plx
