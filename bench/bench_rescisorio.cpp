// Generating the rescission collection file of a large movement, from the first
// read to the committed transaction, against a floor: one prepared SELECT per
// table over the same rows and one prepared statement per row the generation
// stores, in one transaction.
//   bench_rescisorio --benchmark_counters_tabular=true
// It runs on the real clock: the guide identifiers never wait for it.
#include "bench/PisoRescisorio.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TArqRescisorio.h"
#include "support/BancoTeste.h"
#include "support/MovimentoTeste.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace PisoRescisorio;

void GerarArquivo(benchmark::State& state)
{
    const int vinculos = static_cast<int>(state.range(0));
    const int empresas = vinculos / VinculosPorEmpresa;
    for (auto _ : state) {
        state.PauseTiming();
        // The floor on a copy of its own: it stores what it writes.
        const MovimentoTeste::TTamanho tamanho{empresas, VinculosPorEmpresa, 1};
        double piso = 0;
        {
            BancoTeste banco;
            MovimentoTeste::Inserir(banco.Banco(), tamanho);
            // Header, a 10 and an 80 per company, a 40, 42 and 44 per bond, trailer.
            piso = Piso(banco.Banco(), vinculos, empresas, 2 + 2 * empresas + 3 * vinculos);
        }
        BancoTeste banco;
        MovimentoTeste::Inserir(banco.Banco(), tamanho);
        TAmbienteGeracao ambiente;
        auto carregador = std::make_unique<TCarregadorRescisorio>(banco.Banco(), ambiente);
        const TCarregadorRescisorio& geracao = *carregador;
        TTarefa tarefa(banco.Banco(), TModoTarefa::Rescisorio, std::move(carregador));
        state.ResumeTiming();

        QElapsedTimer relogio;
        relogio.start();
        const TResultadoTarefa r = tarefa.Executar();
        const double segundos = relogio.nsecsElapsed() / 1e9;
        state.SetIterationTime(segundos);
        if (!r.Sucesso() || geracao.Arquivo().TotaisArquivo().Registros42 != vinculos)
            state.SkipWithError("a geração falhou");
        state.counters["vinculos"] = vinculos;
        state.counters["empresas"] = empresas;
        state.counters["piso_s"] = piso;
        state.counters["geracao_s"] = segundos;
        state.counters["razao"] = segundos / piso;
    }
}

} // namespace

BENCHMARK(GerarArquivo)->Arg(5000)->Arg(20000)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
