#pragma once

#include "exchange/LinhasTroca.h"
#include "exchange/TArquivo.h"

#include <optional>

// An exchange file that is read: its lines loaded in bounded memory, then
// checked and loaded by its own run. Made for one run and opened at most once.
class TArquivoLido : public TArquivo {
public:
    using TArquivo::TArquivo;

    // Limits past which a file is rejected whole.
    TLimitesLeitura Limites;

    bool Aberto() const { return FAberto; }
    // 'L' while open for reading.
    QChar Modo() const { return FModo; }

    // False when there is no name, its folder does not exist, or (when asked)
    // the file is already open.
    bool ValidarArquivo(bool verificarAberto) const;
    // Reads the whole file into Linhas and marks it open. False when it cannot
    // be read or breaks the limits; Linhas is then empty and the caller records
    // that the file could not be opened.
    bool AbrirLeitura();
    // The same for a received file's bytes; NomeArquivo only names it.
    bool AbrirConteudo(const QByteArray& bytes);
    // Reloads Linhas from NomeArquivo; false when the file is rejected.
    bool CarregarLinhas();
    void Fechar();

    // The format error of a date field of a file ("ddmmyyyy"): "0212" for a
    // text that is not a number, empty otherwise. A number that names no day
    // (31/02) is no format error: the field's own rule tells it with its code.
    static QString ErroFormatoData(const QString& texto);

    // The run: checks the lines and loads what they hold. Its success.
    virtual bool Importar() = 0;

protected:
    // Marks the file open for a reader that streams it itself instead of
    // loading Linhas (after ValidarArquivo and a first read of its own).
    void MarcarAberto();

private:
    bool Abrir(const std::optional<QStringList>& linhas);
    bool FAberto = false;
    QChar FModo;
};
