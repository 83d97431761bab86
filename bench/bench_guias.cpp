// Loading the operator's processed guide file of an accounting office: 500
// companies with 100 closed bonds each (50,000 bonds, 100,500 lines): the
// three passes, the guides stored and the bonds moved to processed.
//   bench_guias [--benchmark_repetitions=3]
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TArqRetornoGuia.h"
#include "support/BancoTeste.h"
#include "support/GuiasTeste.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// Every bond closed again and no guide stored: each run loads from scratch.
void Desfazer(TIbxUtils& banco)
{
    TUnidadeTrabalho unidade(banco);
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG09_GUIA_INDIVIDUAL"));
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG08_GUIA_TOTALIZADORA"));
    banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2"));
    banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG15_ENVIO_EMPRESA SET DT_PROCESSAMENTO = NULL"));
    unidade.Confirmar();
}

void CarregarGuiasProcessadas(benchmark::State& estado)
{
    const int empresas = static_cast<int>(estado.range(0));
    const int vinculos = static_cast<int>(estado.range(1));
    BancoTeste b;
    const auto cenario = GuiasTeste::Preparar(b.Banco(), empresas, vinculos);
    const QByteArray arquivo = GuiasTeste::Bytes(GuiasTeste::ArquivoProcessado(cenario));
    // Wall time of each step of the job, as its progress reports the steps.
    std::map<QString, double> etapas;
    for (auto _ : estado) {
        estado.PauseTiming();
        Desfazer(b.Banco());
        estado.ResumeTiming();
        TTarefa tarefa(b.Banco(), TModoTarefa::Guias,
                       std::make_unique<TCarregadorGuias>(b.Banco(), TOrigemCarga{QStringLiteral("GUIAS"), arquivo, {}, false}));
        QElapsedTimer relogio;
        QString atual;
        tarefa.AoProgredir = [&](const QString& etapa, int, int) {
            if (etapa == atual)
                return;
            if (!atual.isEmpty())
                etapas[atual] += relogio.restart() / 1000.0;
            atual = etapa;
            relogio.start();
        };
        if (!tarefa.Executar().Sucesso())
            estado.SkipWithError("a carga falhou");
        etapas[atual] += relogio.elapsed() / 1000.0;
    }
    for (const auto& [etapa, segundos] : etapas)
        estado.counters[QString(etapa).replace(u' ', u'_').toStdString() + "_s"] = segundos;
    const int processados = b.Contar(
        QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"));
    if (processados != empresas * vinculos)
        estado.SkipWithError("nem todos os vínculos ficaram processados");
    estado.counters["vinculos"] = processados;
    estado.counters["linhas"] = 2 + empresas * (2 + 2 * vinculos);
}

} // namespace

BENCHMARK(CarregarGuiasProcessadas)->Args({50, 100})->Args({500, 100})->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
