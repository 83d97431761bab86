#pragma once

#include "util/Exception.h"

class TIbxUtils;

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
};

// The command was interrupted by a signal; the unit of work it was in rolled back.
class EInterrompido : public Exception {
public:
    explicit EInterrompido(int sinal);
    QString ClassName() const override { return QStringLiteral("EInterrompido"); }
    int Sinal() const { return FSinal; }

private:
    int FSinal;
};
