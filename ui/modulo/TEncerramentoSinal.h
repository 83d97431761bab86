#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

// SIGTERM, SIGINT and SIGHUP for the window program (a logout, a kill). The
// database engine installs its own handlers when it starts and would drop the
// connection under an open window; this one, installed after it, only writes
// the signal to a pipe. The event loop then reads it and ends the program in
// order: each open dialog is cancelled (a running job finishes or rolls back
// first, as the loop only gets there between events), then `Fechar` leaves
// the current window, which closes the database. The previous handlers come
// back when it goes.
class TEncerramentoSinal {
public:
    TEncerramentoSinal();
    ~TEncerramentoSinal();
    TEncerramentoSinal(const TEncerramentoSinal&) = delete;
    TEncerramentoSinal& operator=(const TEncerramentoSinal&) = delete;

    // How the window now open is left; empty while none is.
    std::function<void()> Fechar;
    // Whether a signal asked the program to end.
    bool Recebido() const { return FRecebido; }

private:
    void Ler();
    void Passo();

    bool FRecebido = false;
    std::unique_ptr<QSocketNotifier> FNotificador;
    std::unique_ptr<QTimer> FPassos;
};
