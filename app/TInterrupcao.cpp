#include "app/TInterrupcao.h"

#include "db/TIbxUtils.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace {

std::atomic<int> SinalRecebido{0};
std::atomic<TIbxUtils*> BancoVigiado{nullptr};

sigset_t SinaisTratados()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    return sinais;
}

void Esperar(sigset_t sinais)
{
    for (;;) {
        int sinal = 0;
        if (sigwait(&sinais, &sinal) != 0)
            continue;
        if (SinalRecebido.exchange(sinal) != 0)
            std::_Exit(128 + sinal);
        if (TIbxUtils* banco = BancoVigiado.load())
            banco->CancelarOperacao();
    }
}

} // namespace

void TInterrupcao::Instalar()
{
    const sigset_t sinais = SinaisTratados();
    // Every thread started from here on inherits the blocked signals.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread(Esperar, sinais).detach();
}

void TInterrupcao::Vigiar(TIbxUtils* banco) { BancoVigiado = banco; }

int TInterrupcao::Sinal() { return SinalRecebido.load(); }

void TInterrupcao::Verificar()
{
    if (const int sinal = Sinal())
        throw EInterrompido(sinal);
}

EInterrompido::EInterrompido(int sinal)
    : Exception(QStringLiteral("Interrompido pelo sinal %1; nada foi gravado.")
                    .arg(sinal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT"))),
      FSinal(sinal)
{
}
