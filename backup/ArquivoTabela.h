#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSaveFile;
class QStringEncoder;

// A table file of a backup: Windows-1252 text, one statement or row per line.
// A quoted text may hold a line break, so an entry runs on until its quotes
// close.

// Calls `entrada` with each entry of the file, in order, without its line
// end. Raises Exception when the file cannot be read, breaks Windows-1252 or
// holds an entry longer than any row can be.
void LerEntradasTabela(const QString& caminho, const std::function<void(const QString&)>& entrada);

// Writes entries through a temporary file renamed over the name at Fechar.
// A file the disk refuses (read-only, full) raises EArquivo naming it and
// why, right where it fails; nothing is left under the name then.
class TGravadorTabela {
public:
    explicit TGravadorTabela(const QString& caminho);
    ~TGravadorTabela();
    void Escrever(const QString& entrada);
    // False when an entry held a character outside Windows-1252.
    bool Fechar();

private:
    QString FCaminho;
    std::unique_ptr<QSaveFile> FArquivo;
    std::unique_ptr<QStringEncoder> FCodificador;
    bool FFalhou = false;
};
