// Generating the rescission collection file of a large movement, from the first
// read to the committed transaction, against a floor: one prepared SELECT per
// table over the same rows and one prepared statement per row the generation
// stores, in one transaction.
//   bench_rescisorio --benchmark_counters_tabular=true
// The guide identifiers take one second per company on the real clock; the
// benchmark hands in a clock that does not wait, so it measures the work.
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TArqRescisorio.h"
#include "support/BancoTeste.h"
#include "support/MovimentoTeste.h"
#include "support/RelogioFixo.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int VinculosPorEmpresa = 100;

// A statement run `vezes` times with the same text and fresh values.
void Repetir(TIbxUtils& banco, const QString& sql, int vezes, const std::function<TParametros(int)>& valores)
{
    for (int i = 0; i < vezes; ++i)
        banco.ExecuteSQL(sql, valores(i));
}

// The reads and writes the generation cannot do without, committed.
double Piso(TIbxUtils& banco, int vinculos, int empresas, int linhas)
{
    QElapsedTimer relogio;
    relogio.start();
    TUnidadeTrabalho unidade(banco);
    for (const char* sql :
         {"SELECT * FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1",
          "SELECT * FROM VTQTBG03_EMPREGADO", "SELECT * FROM VTQTBG06_INFORMACAO_RESCISAO",
          "SELECT * FROM VTQTBG02_EMPRESA", "SELECT * FROM VTQTBG07_COMPLEMENTO_SALDO",
          "SELECT * FROM VTQTBG05_ALTERACAO_CADASTRAL", "SELECT * FROM VTQTBG10_CONTA_EMPREGADO_FGTS"})
        benchmark::DoNotOptimize(banco.OpenQuery(QLatin1String(sql))->RecordCount());
    const QString linha(500, u'9');
    const TParametro protocolo = Sql::Texto(QStringLiteral("XX"));
    const TParametro envio = Sql::Data(EncodeDate(2004, 1, 1), false);
    const TParametro dia = Sql::Data(MovimentoTeste::DataPagamento());
    const TParametro quantia = TParametro(Decimal(1234));
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG13_PROTOCOLO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_ARQUIVO) "
                                    "VALUES (?, ?, 3)"),
                     {protocolo, envio});
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG14_OCORRENCIA_GUIA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, NU_LINHA, "
                           "DE_LINHA_ARQUIVO) VALUES (?, ?, ?, ?)"),
            linhas, [&](int i) {
                return TParametros{protocolo, envio, Sql::Numero(i + 1), Sql::Texto(linha)};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG15_ENVIO_EMPRESA (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                           "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, "
                           "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES (?, ?, 1, ?, 'E', ?, ?, ?)"),
            empresas, [&](int i) {
                return TParametros{
                    protocolo, envio, Sql::Numero(MovimentoTeste::CNPJ(i + 1)), quantia, Sql::Texto(linha.left(48)),
                    dia};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, "
                           "NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO) VALUES (?, 1, ?, 'E', ?)"),
            empresas, [&](int i) {
                return TParametros{Sql::Texto(QString::number(i).rightJustified(48, u'0')),
                                   Sql::Numero(MovimentoTeste::CNPJ(i + 1)), dia};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG16_ENVIO_EMPREGADO (CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                           "NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, "
                           "DT_ADMISSAO_ENVIO, NO_EMPREGADO, VR_TOTAL_RECOLHIDO) VALUES (?, ?, 1, ?, ?, 1, ?, 'T', ?)"),
            vinculos, [&](int i) {
                return TParametros{protocolo,
                                   envio,
                                   Sql::Numero(MovimentoTeste::CNPJ(i / VinculosPorEmpresa + 1)),
                                   Sql::Numero(MovimentoTeste::PIS(i + 1)),
                                   dia,
                                   quantia};
            });
    Repetir(banco,
            QStringLiteral("INSERT INTO VTQTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                           "NU_CATEGORIA_GUIA, NO_EMPREGADO, VR_DEPOSITO_RESCISAO, VR_MULTA_RESCISORIA) "
                           "VALUES (?, ?, ?, 1, 'T', ?, ?)"),
            vinculos, [&](int i) {
                return TParametros{Sql::Texto(QString::number(i / VinculosPorEmpresa).rightJustified(48, u'0')),
                                   Sql::Numero(MovimentoTeste::PIS(i + 1)), dia, quantia, quantia};
            });
    // The calculation's lines go into the existing rescission rows.
    Repetir(banco,
            QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = ?, VR_JAM_RESCISAO = ? "
                           "WHERE NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = 1 "
                           "AND DT_ADMISSAO_VINCULO = '2015-03-02'"),
            vinculos, [&](int i) {
                return TParametros{quantia, quantia, Sql::Numero(MovimentoTeste::CNPJ(i / VinculosPorEmpresa + 1)),
                                   Sql::Numero(MovimentoTeste::PIS(i + 1))};
            });
    unidade.Confirmar();
    return relogio.nsecsElapsed() / 1e9;
}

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
        RelogioFixo relogioGuias(QDateTime(QDate(2024, 4, 5), QTime(10, 0)));
        TAmbienteGeracao ambiente;
        ambiente.Relogio = &relogioGuias;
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
