// Printing company guides to one PDF: loading the guides of the print list,
// laying out both copies and drawing each bar code with zint. 100 and 1,000
// guides show how the cost grows with the number of guides.
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "reports/TRelGuiaTotalizadora.h"
#include "support/BancoTeste.h"
#include "support/GuiasImpressaoTeste.h"
#include "util/FormatosRegionais.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void GuiasEmPdf(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    BancoTeste banco;
    {
        TUnidadeTrabalho unidade(banco.Banco());
        for (int i = 0; i < n; ++i)
            GuiasImpressaoTeste::InserirGuia(banco.Banco(), GuiasImpressaoTeste::Codigo(i + 1), 11222333000181LL + i,
                                    QStringLiteral("EMPRESA %1").arg(i + 1), 1);
        unidade.Confirmar();
    }
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("guias.pdf"));
    for (auto _ : state) {
        TFonteGuias fonte(banco.Banco());
        const TListaGuiasImpressao lista = fonte.ListarDados();
        TRelGuiaTotalizadora documento;
        documento.ImprimirGuias(fonte, lista);
        GravarPdf(documento, pdf);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["guias"] = n;
    state.counters["bytes_pdf"] = double(QFileInfo(pdf).size());
    state.counters["bytes_por_guia"] = double(QFileInfo(pdf).size()) / n;
}

} // namespace

BENCHMARK(GuiasEmPdf)->Arg(100)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AplicarFormatosRegionais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
