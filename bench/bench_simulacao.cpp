// The simulation and the closing of a large movement against their floors:
// the simulation against the reads alone (one prepared SELECT per table the
// generation reads), the closing (the participants' check, then the
// generation to the committed transaction) against the reads and one prepared
// statement per row the generation stores.
//   bench_simulacao --benchmark_counters_tabular=true
#include "app/FechamentoMovimento.h"
#include "app/TContexto.h"
#include "bench/PisoRescisorio.h"
#include "exchange/TArqRescisorio.h"
#include "exchange/TSimulacao.h"
#include "support/BancoTeste.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace PisoRescisorio;

MovimentoTeste::TTamanho Tamanho(int vinculos) { return {vinculos / VinculosPorEmpresa, VinculosPorEmpresa, 1}; }

void Contar(benchmark::State& state, int vinculos, double piso, double segundos)
{
    state.SetIterationTime(segundos);
    state.counters["vinculos"] = vinculos;
    state.counters["piso_s"] = piso;
    state.counters["tempo_s"] = segundos;
    state.counters["razao"] = segundos / piso;
}

void Simular(benchmark::State& state)
{
    const int vinculos = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BancoTeste banco;
        MovimentoTeste::Inserir(banco.Banco(), Tamanho(vinculos));
        const double piso = PisoLeitura(banco.Banco());
        state.ResumeTiming();

        QElapsedTimer relogio;
        relogio.start();
        const TSimulacao s = TSimulacao::Simular(banco.Banco(), MovimentoTeste::DataPagamento(), EncodeDate(2024, 4, 2),
                                                 TChaveVinculo{});
        const double segundos = relogio.nsecsElapsed() / 1e9;
        if (s.Falhas > 0 || s.QuantidadeVinculos() != vinculos)
            state.SkipWithError("a simulação falhou");
        Contar(state, vinculos, piso, segundos);
    }
}

// What "drav-cli fechar" runs after the certificate: every participant
// checked, then the generation as a job.
void Fechar(benchmark::State& state)
{
    const int vinculos = static_cast<int>(state.range(0));
    const int empresas = vinculos / VinculosPorEmpresa;
    for (auto _ : state) {
        state.PauseTiming();
        double piso = 0;
        {
            BancoTeste banco;
            MovimentoTeste::Inserir(banco.Banco(), Tamanho(vinculos));
            piso = Piso(banco.Banco(), vinculos, empresas, 2 + 2 * empresas + 3 * vinculos);
        }
        BancoTeste banco;
        MovimentoTeste::Inserir(banco.Banco(), Tamanho(vinculos));
        TContexto& contexto = banco.Contexto();
        contexto.LerDataPagamento();
        TAmbienteGeracao ambiente; // the real clock: guide identifiers never wait for it
        state.ResumeTiming();

        QElapsedTimer relogio;
        relogio.start();
        const int falhas = FechamentoMovimento::VerificarParticipantes(contexto);
        TTarefa tarefa(banco.Banco(), TModoTarefa::Rescisorio,
                       std::make_unique<TCarregadorRescisorio>(banco.Banco(), ambiente));
        const TResultadoTarefa r = tarefa.Executar();
        const double segundos = relogio.nsecsElapsed() / 1e9;
        if (falhas > 0 || !r.Sucesso())
            state.SkipWithError("o fechamento falhou");
        Contar(state, vinculos, piso, segundos);
    }
}

} // namespace

BENCHMARK(Simular)->Arg(5000)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Fechar)->Arg(5000)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
