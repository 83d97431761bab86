// The navigation tree of an accounting office: companies with 100 bonds each
// (50,000 bonds unless told), a fifth of them with a balance account and some
// with a second account and a pending name divergence. Measures the rebuild
// with the view attached until it has painted, the main window opening until
// it has painted, the first opening of a company, a rename, and scrolling.
//
//   ./bench_arvore [--vinculos=200000] [--benchmark_repetitions=3]
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "ui/ImagensArvore.h"
#include "ui/TInterfaceQt.h"
#include "ui/TfrmPrincipal.h"

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

// Not const because main can overwrite it from --vinculos before any benchmark builds the office.
// PovoarEscritorio and RenomearTrabalhador both read it.
int Empresas = 500;
constexpr int VinculosPorEmpresa = 100;
// Each bond takes the next PIS after this one, so the PIS values span Empresas * 100 consecutive
// numbers. Their remainders decide each bond's state, its accounts and its divergence.
constexpr qint64 PrimeiroPIS = 10000000000LL;
constexpr int LoteSQL = 150;

const char* const Nomes[] = {"ANA",    "BRUNO", "CARLA",  "DIEGO",  "ÉRICA", "FÁBIO",  "GISELE",
                             "HUGO",   "ÍRIS",  "JOÃO",   "KARINA", "LUCAS", "MÁRCIA", "NELSON",
                             "OTÁVIO", "PAULA", "RENATO", "SÍLVIA", "TIAGO", "VERA"};
const char* const Sobrenomes[] = {"ALVES", "BARBOSA",  "CARDOSO", "DIAS",    "FERREIRA", "GOMES", "LIMA",    "MARTINS",
                                  "NUNES", "OLIVEIRA", "PEREIRA", "RIBEIRO", "SANTOS",   "SOUZA", "TEIXEIRA"};

// n is multiplied by a fixed constant with 64-bit wraparound. The result picks the first name with
// u % 20 and two surnames with (u / 20) % 15 and (u / 300) % 15. These moduli equal the array
// sizes (20 and 15), so resizing either array requires changing them too. The suffix n % 100000
// separates consecutive PIS values, which end in ...0 and ...1.
QString Nome(qint64 n)
{
    const auto u = static_cast<quint64>(n) * 2654435761ULL;
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromUtf8(Nomes[u % 20]), QString::fromUtf8(Sobrenomes[(u / 20) % 15]),
             QString::fromUtf8(Sobrenomes[(u / 300) % 15]))
        .arg(n % 100000);
}

// Inserts in blocks: one round trip per LoteSQL statements.
class TLote {
public:
    explicit TLote(TIbxUtils& banco) : FBanco(banco) {}
    // Queues one statement. When the queue reaches LoteSQL statements it sends them all, so each
    // round trip carries at most LoteSQL statements.
    void operator<<(const QString& comando)
    {
        FComandos << comando;
        if (FComandos.size() >= LoteSQL)
            Descarregar();
    }
    // Joins the queued statements with semicolons inside a single EXECUTE BLOCK. With an empty
    // queue it sends nothing. The caller must call it once at the end to flush the remainder.
    void Descarregar()
    {
        if (FComandos.isEmpty())
            return;
        FBanco.ExecuteSQL(QStringLiteral("EXECUTE BLOCK AS BEGIN\n") + FComandos.join(QStringLiteral(";\n"))
                          + QStringLiteral(";\nEND"));
        FComandos.clear();
    }

private:
    TIbxUtils& FBanco;
    QStringList FComandos;
};

// Inserts the office company (state 'R'), then Empresas companies (state 'E'), each with 100
// workers and bonds plus their accounts and divergences, all in one unit of work committed at the
// end.
void PovoarEscritorio(TIbxUtils& banco)
{
    TUnidadeTrabalho unidade(banco);
    TLote lote(banco);
    lote << QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                           "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'ESCRITORIO CONTABIL', 'R')");
    qint64 pis = PrimeiroPIS;
    for (int e = 0; e < Empresas; ++e) {
        // Inscriptions step by 1000: e = 3 gives 10000000003000.
        const qint64 inscricao = 10000000000000LL + e * 1000;
        lote << QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                               "IC_ESTADO_EMPRESA) VALUES (1, %1, 'EMPRESA %2 %3 LTDA', 'E')")
                    .arg(inscricao)
                    .arg(QString::fromUtf8(Sobrenomes[(e * 7) % 15]))
                    .arg(e);
        for (int v = 0; v < VinculosPorEmpresa; ++v, ++pis) {
            // This key is shared by the bond, its accounts and its divergence: type 1, this
            // inscription and PIS, category 1, admission 2015-01-02.
            const QString chave = QStringLiteral("1, %1, %2, 1, '2015-01-02'").arg(inscricao).arg(pis);
            lote << QStringLiteral("INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                        .arg(pis)
                        .arg(Nome(pis));
            // IC_ESTADO_MOVIMENTO is pis % 4, so the bonds cycle through states 0 to 3.
            lote << QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                   "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (%1, %2)")
                        .arg(chave)
                        .arg(pis % 4);
            // A bond gets one account when pis is a multiple of 5 and a second when it is also a
            // multiple of 50; every multiple of 50 is a multiple of 5. So a fifth of the bonds
            // have accounts and a fiftieth have two. conta (0 or 1) goes into the account number
            // pis * 10 + conta and into the account situation.
            for (int conta = 0; conta < (pis % 5 == 0 ? 1 : 0) + (pis % 50 == 0 ? 1 : 0); ++conta)
                lote << QStringLiteral("INSERT INTO VTQTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                       "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_VORNA, NO_EMPREGADO, "
                                       "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) "
                                       "VALUES (%1, %2, 'NOME NA OPERADORA', %3, 0)")
                            .arg(chave)
                            .arg(pis * 10 + conta)
                            .arg(conta);
            // Only bonds with two accounts get a divergence, which points at the second account,
            // pis * 10 + 1.
            if (pis % 50 == 0)
                lote << QStringLiteral("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                       "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, "
                                       "IC_CONFIRMACAO, NU_EMPREGADO_VORNA_ALT_CDSTL) VALUES (%1, 406, 'N', %2)")
                            .arg(chave)
                            .arg(pis * 10 + 1);
        }
    }
    // Sends the final partial block, up to LoteSQL - 1 statements, before the commit.
    lote.Descarregar();
    unidade.Confirmar();
}

// One database and one view for every benchmark of the run.
struct TEscritorio {
    // Members are built in declaration order: the database first, then the tree over it, the model
    // over the tree, and the view last. They are destroyed in reverse order.
    BancoTeste banco;
    TArvore arvore{banco.Banco()};
    TModeloArvoreImagens modelo{arvore};
    QTreeView vista;

    TEscritorio()
    {
        // The rows are inserted after arvore was constructed on the empty database, so the tree
        // only sees them once Montar calls MontarArvore.
        PovoarEscritorio(banco.Banco());
        vista.setUniformRowHeights(true);
        vista.setHeaderHidden(true);
        vista.setModel(&modelo);
        vista.resize(420, 700);
        vista.show();
    }
    // Handles pending events such as layout and expansion, then repaints synchronously, so a timed
    // iteration includes the painting.
    void Pintar()
    {
        QApplication::processEvents();
        vista.repaint();
    }
    // Returns MontarArvore's result so the caller can report ErroMontagem.
    bool Montar()
    {
        const bool ok = arvore.MontarArvore();
        vista.expand(modelo.index(0, 0));
        vista.setCurrentIndex(modelo.index(0, 0));
        Pintar();
        return ok;
    }
};

// Built on first use and let go before the application: its view is a
// widget, which must not outlive QApplication.
std::unique_ptr<TEscritorio> EscritorioAtual;

// Because the office is built lazily, the database is populated once, in whichever benchmark runs
// first, before that benchmark's timing loop starts.
TEscritorio& Escritorio()
{
    if (!EscritorioAtual)
        EscritorioAtual = std::make_unique<TEscritorio>();
    return *EscritorioAtual;
}

void MontarArvoreComVista(benchmark::State& estado)
{
    TEscritorio& e = Escritorio();
    for (auto _ : estado)
        if (!e.Montar())
            estado.SkipWithError(e.arvore.ErroMontagem().toUtf8().constData());
    estado.counters["registros"] = e.arvore.Quantidade();
}
BENCHMARK(MontarArvoreComVista)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the operator waits for at start-up: the window built, its tree read
// and the first screen painted.
void AbrirJanelaPrincipal(benchmark::State& estado)
{
    TEscritorio& e = Escritorio();
    TInterfaceQt interface;
    // The window needs a user interface installed; it is removed again after the loop.
    DefinirInterfaceUsuario(&interface);
    for (auto _ : estado) {
        TfrmPrincipal janela(e.banco.Contexto());
        janela.Inicializar();
        janela.Mostrar();
        QApplication::processEvents();
        janela.repaint();
        // Only closing the window is excluded from timing. janela is destroyed at the end of the
        // loop body, after ResumeTiming, so its destruction is measured.
        estado.PauseTiming();
        janela.close();
        QApplication::processEvents();
        estado.ResumeTiming();
    }
    DefinirInterfaceUsuario(nullptr);
    // Counts the records of the context's tree, not e.arvore.
    estado.counters["registros"] = e.banco.Contexto().Arvore().Quantidade();
}
BENCHMARK(AbrirJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(3);

// A company opened for the first time: its workers read and painted.
void AbrirEmpresa(benchmark::State& estado)
{
    TEscritorio& e = Escritorio();
    e.Montar();
    const QModelIndex raiz = e.modelo.index(0, 0);
    int linha = 0;
    for (auto _ : estado) {
        // linha cycles over the root's companies: with 500 companies and 20 iterations, it opens
        // companies 0 to 19 once each.
        const QModelIndex empresa = e.modelo.index(linha++ % e.modelo.rowCount(raiz), 0, raiz);
        e.vista.expand(empresa);
        // Brings the company's first worker to the top so that its rows are the ones painted.
        e.vista.scrollTo(e.modelo.index(0, 0, empresa), QAbstractItemView::PositionAtTop);
        e.Pintar();
    }
}
BENCHMARK(AbrirEmpresa)->Unit(benchmark::kMillisecond)->Iterations(20);

void RenomearTrabalhador(benchmark::State& estado)
{
    TEscritorio& e = Escritorio();
    e.Montar();
    // Picks the middle company (Empresas / 2) and its middle worker (row VinculosPorEmpresa / 2)
    // and selects that worker before renaming it.
    const QModelIndex empresa = e.modelo.index(Empresas / 2, 0, e.modelo.index(0, 0));
    e.vista.expand(empresa);
    TNoArvore* no = TModeloArvore::NoDoIndice(e.modelo.index(VinculosPorEmpresa / 2, 0, empresa));
    e.vista.setCurrentIndex(e.modelo.IndiceDoNo(no));
    int n = 0;
    for (auto _ : estado) {
        // n alternates between the two names, so every rename really changes the text.
        e.arvore.RenomearNo(n++ % 2 ? QStringLiteral("AAAA PRIMEIRO") : QStringLiteral("ZZZZ ULTIMO"),
                            TipoNo::Trabalhador, no);
        e.Pintar();
    }
}
BENCHMARK(RenomearTrabalhador)->Unit(benchmark::kMicrosecond);

// Every company open (every bond shown), then one page down per iteration.
void RolarPagina(benchmark::State& estado)
{
    TEscritorio& e = Escritorio();
    e.Montar();
    // Every company is loaded before expandAll, so every bond becomes a row to scroll through.
    e.arvore.CarregarTodas();
    e.vista.expandAll();
    e.Pintar();
    QScrollBar* barra = e.vista.verticalScrollBar();
    for (auto _ : estado) {
        const int proximo = barra->value() + barra->pageStep();
        // Wraps back to the top after the last page, so any number of iterations keeps scrolling.
        barra->setValue(proximo > barra->maximum() ? 0 : proximo);
        e.Pintar();
    }
    estado.counters["linhas"] = barra->maximum() + barra->pageStep();
}
BENCHMARK(RolarPagina)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // When no platform is given, Qt runs offscreen so the widgets can be built and painted without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--vinculos=", 11) == 0) {
            // Rounds down to whole companies, with at least one: --vinculos=250 gives 2 companies
            // (200 bonds), and --vinculos=50 or a non-numeric value gives 1.
            Empresas = std::max(1, std::atoi(argv[i] + 11) / VinculosPorEmpresa);
            // Removes the flag by shifting the later arguments down, so benchmark::Initialize
            // never sees it.
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The office is reset explicitly here, while app still exists, rather than at static
    // destruction.
    EscritorioAtual.reset();
    return 0;
}
