#include "app/TInterrupcao.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace {

std::atomic<int> SinalRecebido{0};
std::atomic<TIbxUtils*> BancoVigiado{nullptr};
std::atomic<bool> UnidadeGravada{false};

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
        throw EInterrompido(sinal, Gravado() ? TMomentoInterrupcao::DepoisDeGravar : TMomentoInterrupcao::Durante);
}

void TInterrupcao::Confirmar(TUnidadeTrabalho& unidade)
{
    Verificar();
    unidade.Confirmar();
    if (unidade.Dona())
        UnidadeGravada = true;
}

bool TInterrupcao::Gravado() { return UnidadeGravada.load(); }

namespace {

QString TextoInterrupcao(int sinal, TMomentoInterrupcao momento)
{
    const QString nome = sinal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT");
    switch (momento) {
    case TMomentoInterrupcao::DepoisDeGravar:
        return QStringLiteral("Interrompido pelo sinal %1 depois de o comando gravar o seu trabalho, que permanece "
                              "gravado.")
            .arg(nome);
    case TMomentoInterrupcao::DepoisDeTerminar:
        return QStringLiteral("Interrompido pelo sinal %1 depois de o comando terminar; nada foi desfeito.").arg(nome);
    case TMomentoInterrupcao::Durante:
        break;
    }
    return QStringLiteral("Interrompido pelo sinal %1; nada foi gravado.").arg(nome);
}

} // namespace

EInterrompido::EInterrompido(int sinal, TMomentoInterrupcao momento)
    : Exception(TextoInterrupcao(sinal, momento)), FSinal(sinal)
{
}
