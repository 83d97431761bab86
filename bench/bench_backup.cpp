// Backup and restore of a large database: a movement of 500 companies of 100
// bonds (with their rescission rows and complements), written to the password
// archive and restored from it, with the archive's size.
//   bench_backup --benchmark_counters_tabular=true
#include "backup/OperacoesBackup.h"
#include "support/BancoTeste.h"
#include "support/MovimentoTeste.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

void BackupERestauracao(benchmark::State& estado)
{
    const int empresas = int(estado.range(0));
    BancoTeste b;
    MovimentoTeste::Inserir(b.Banco(), {empresas, 100, 1});
    const QString arquivo = b.Pasta() + QStringLiteral("/copia.zip");
    double backup = 0, restauracao = 0;
    for (auto _ : estado) {
        QElapsedTimer relogio;
        relogio.start();
        OperacoesBackup::FazerBackup(b.Banco(), arquivo);
        backup = relogio.elapsed() / 1000.0;
        relogio.restart();
        OperacoesBackup::RestaurarBackup(b.Banco(), arquivo, OperacoesBackup::TModoRestauracao::Atual,
                                         [] { return false; });
        restauracao = relogio.elapsed() / 1000.0;
    }
    estado.counters["vinculos"] = empresas * 100;
    estado.counters["backup_s"] = backup;
    estado.counters["restauracao_s"] = restauracao;
    estado.counters["arquivo_MB"] = QFileInfo(arquivo).size() / 1048576.0;
}
BENCHMARK(BackupERestauracao)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
