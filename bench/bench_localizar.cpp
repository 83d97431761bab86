// The general search over 50,000 bonds whose names all match: the first page
// (what the dialog reads when the search runs), a page near the end (what
// scrolling to the bottom costs) and an exact PIS.
//
//   ./bench_localizar [--benchmark_repetitions=3]
#include "db/TIbxUtils.h"
#include "model/TPesquisaLocalizar.h"
#include "support/BancoTeste.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int Vinculos = 50000;
constexpr int Pagina = 200;

BancoTeste& Banco()
{
    // Built on the first call and never deleted, so both benchmarks share one database of 50,000
    // bonds for the whole process, and the building happens before any timed loop.
    static BancoTeste* banco = [] {
        auto* b = new BancoTeste;
        b->Banco().ExecuteSQL(QStringLiteral(
            "INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
            "VALUES (1, 12345678000195, 'PADARIA BOM PAO LTDA', 'E')"));
        // One server-side loop inserts each worker and its bond; names use MOD(I × 7919, 50000)
        // padded to five digits, so I = 1 gives OPERARIO 07919 and I = 7 gives OPERARIO 05433,
        // unlike insertion order, and every name contains "OPERARIO".
        b->Banco().ExecuteSQL(
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, IC_SEXO, DT_NASCIMENTO) "
                           "VALUES (30000000000 + :I, 'OPERARIO ' || LPAD(MOD(:I * 7919, %1), 5, '0'), 1, "
                           "'1980-01-01'); "
                           "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, "
                           "IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) VALUES (1, 12345678000195, 30000000000 + :I, "
                           "1, '2015-02-01', 'I1', '2024-04-30', 0, 'N'); I = I + 1; END END")
                .arg(Vinculos));
        return b;
    }();
    return *banco;
}

void PaginaDoNome(benchmark::State& estado)
{
    // Built once outside the loop, so each iteration times only the page read.
    const TPesquisaLocalizar pesquisa(Banco().Banco(), TAlvoLocalizar::Trabalhador, TChaveLocalizar::Nome,
                                      QStringLiteral("operario"));
    // 0 for the first page or 49,800 for the last full page of 200.
    const int inicio = static_cast<int>(estado.range(0));
    for (auto _ : estado)
        benchmark::DoNotOptimize(pesquisa.Linhas(inicio, Pagina));
}
BENCHMARK(PaginaDoNome)->Arg(0)->Arg(Vinculos - Pagina)->Unit(benchmark::kMillisecond);

void PISExato(benchmark::State& estado)
{
    // 30000000000 + 12345, the PIS of the bond inserted at I = 12345, so exactly one row matches.
    const TPesquisaLocalizar pesquisa(Banco().Banco(), TAlvoLocalizar::Trabalhador, TChaveLocalizar::PIS,
                                      QStringLiteral("30000012345"));
    for (auto _ : estado)
        benchmark::DoNotOptimize(pesquisa.Linhas(0, Pagina));
}
BENCHMARK(PISExato)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
