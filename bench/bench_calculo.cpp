// Computing the collection lines of many participating bonds whose lines are
// all late, so that every line looks its indices up.
//   bench_calculo --benchmark_counters_tabular=true
#include "calc/TCalculo.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// n bonds of one company, rescinded on 03/03/2005 with worked notice and paid
// on 15/04/2005: every line is late, with the index rows it needs.
void Preparar(TIbxUtils& banco, int n)
{
    banco.ExecuteSQL(QStringLiteral(
        "INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_INSS, "
        "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'EMPRESA', 1, 515, 'A')"));
    banco.ExecuteSQL(
        QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 11222333000181, '2005-04-15')"));
    banco.ExecuteSQL(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_OPCAO, IC_AVISO_PREVIO, DT_MOVIMENTACAO_VINCULO, "
            "IC_ESTADO_MOVIMENTO) "
            "VALUES (1, 11222333000181, 10000000000 + :I, 1, '2003-01-02', 'I1', '2003-01-02', 1, '2005-03-03', 1); "
            "INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
            "VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO) VALUES (1, 11222333000181, 10000000000 + :I, 1, "
            "'2003-01-02', 2000.00, 1234.56, 0, 5000.00, 'E'); I = I + 1; END END")
            .arg(n));
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT16_INDICE_GUIA_RESCISORIA VALUES "
                                    "('2005-04-01', '2005-03-04', '2005-04-15', 0.08712345, 0.7)"));
    for (const char* competencia : {"2005-02-01", "2005-03-01"})
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                        "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_MAIOR_0971) VALUES "
                                        "('2005-04-01', '%1', 0.0123)")
                             .arg(QLatin1String(competencia)));
}

// Each query outside a unit of work runs in a transaction of its own; the
// second form runs the whole computation in one, as the file generation does.
void CalcularParticipantes(benchmark::State& state, bool umaTransacao)
{
    const int n = static_cast<int>(state.range(0));
    BancoTeste banco;
    Preparar(banco.Banco(), n);
    int calculados = 0;
    for (auto _ : state) {
        std::unique_ptr<TUnidadeTrabalho> unidade;
        if (umaTransacao)
            unidade = std::make_unique<TUnidadeTrabalho>(banco.Banco());
        TCalculo calculo(banco.Banco());
        TVinculo vinculo(banco.Banco());
        vinculo.CarregarParticipantes();
        calculados = 0;
        for (vinculo.Primeiro(); !vinculo.Fim(); vinculo.Proximo())
            calculados += calculo.Calcular(&vinculo) ? 1 : 0;
    }
    if (calculados != n)
        state.SkipWithError("nem todos os vínculos foram calculados");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["vinculos"] = n;
}

} // namespace

BENCHMARK_CAPTURE(CalcularParticipantes, consultas_soltas, false)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(CalcularParticipantes, uma_transacao, true)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
