#pragma once

#include "util/Exception.h"

class TIbxUtils;
class TUnidadeTrabalho;

// SIGINT and SIGTERM for drav-cli. The database engine would otherwise catch
// them and drop the connection under the running command. Installed before
// anything else starts a thread, it blocks both signals and waits for them on
// a thread of its own; the first one is recorded and stops the statement the
// connection is running, a second one ends the process at once.
class TInterrupcao {
public:
    static void Instalar();
    // The connection whose running statement an interruption stops.
    static void Vigiar(TIbxUtils* banco);
    // The signal received, or 0.
    static int Sinal();
    // Raises EInterrompido when a signal arrived.
    static void Verificar();
    // Commits a command's unit of work unless a signal arrived first; from
    // then on an interruption no longer undoes what the command stored.
    static void Confirmar(TUnidadeTrabalho& unidade);
    // A command's unit of work was committed.
    static bool Gravado();
};

// When the signal came, for a truthful message.
enum class TMomentoInterrupcao {
    Durante,         // before anything was committed: it was all rolled back
    DepoisDeGravar,  // after the command's unit of work was committed
    DepoisDeTerminar // after the command returned
};

// The command was interrupted by a signal; the message says what was stored.
class EInterrompido : public Exception {
public:
    explicit EInterrompido(int sinal, TMomentoInterrupcao momento = TMomentoInterrupcao::Durante);
    QString ClassName() const override { return QStringLiteral("EInterrompido"); }
    int Sinal() const { return FSinal; }

private:
    int FSinal;
};
