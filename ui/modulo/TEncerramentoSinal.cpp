#include "ui/modulo/TEncerramentoSinal.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Sinais[] = {SIGTERM, SIGINT, SIGHUP};
int Tubo[2] = {-1, -1};
struct sigaction Anteriores[std::size(Sinais)];

// Only what is safe in a handler: one byte down the pipe.
extern "C" void AoSinal(int sinal)
{
    const int erro = errno;
    const char byte = static_cast<char>(sinal);
    [[maybe_unused]] const ssize_t escrito = ::write(Tubo[1], &byte, 1);
    errno = erro;
}

} // namespace

TEncerramentoSinal::TEncerramentoSinal() : FPassos(std::make_unique<QTimer>())
{
    if (::pipe2(Tubo, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotificador = std::make_unique<QSocketNotifier>(Tubo[0], QSocketNotifier::Read);
    QObject::connect(FNotificador.get(), &QSocketNotifier::activated, [this] { Ler(); });
    FPassos->setInterval(50);
    QObject::connect(FPassos.get(), &QTimer::timeout, [this] { Passo(); });
    struct sigaction acao {};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Sinais); ++i)
        ::sigaction(Sinais[i], &acao, &Anteriores[i]);
}

TEncerramentoSinal::~TEncerramentoSinal()
{
    if (!FNotificador)
        return;
    for (std::size_t i = 0; i < std::size(Sinais); ++i)
        ::sigaction(Sinais[i], &Anteriores[i], nullptr);
    FNotificador.reset();
    ::close(Tubo[0]);
    ::close(Tubo[1]);
    Tubo[0] = Tubo[1] = -1;
}

void TEncerramentoSinal::Ler()
{
    char bytes[16];
    while (::read(Tubo[0], bytes, sizeof bytes) > 0) {
    }
    if (FRecebido)
        return;
    FRecebido = true;
    FPassos->start();
}

// One dialog per step, the topmost first: each returns to the code that
// opened it, which ends its own work before the next step runs.
void TEncerramentoSinal::Passo()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else
            modal->close();
        return;
    }
    FPassos->stop();
    if (Fechar)
        Fechar();
}
