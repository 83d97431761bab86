// The payroll import of a generated file (N workers, 100 per company) into an
// empty registration, against its floor: the same rows inserted through one
// prepared statement per table in one transaction. Peak memory is the
// process's high-water mark, reset before each run.
//   bench_folha --benchmark_counters_tabular=true
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TArqFolha.h"
#include "support/BancoTeste.h"
#include "support/GeradorFolha.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace G = GeradorFolha;

namespace {

// Opcoes derives the company count by integer division, so 5000 workers gives 50 companies; every
// registered size is a multiple of 100, and InserirPiso writes Empresas × 100 workers, so a size
// such as 5050 would store only 5000.
constexpr int TrabalhadoresPorEmpresa = 100;

// Resets the high-water mark of the resident memory (Linux 4.0 and later).
void ZerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // When the file cannot be opened, nothing is reset and the peak read afterwards covers the
    // whole process so far, including earlier sizes.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Peak resident memory in MB from the VmHWM line, which the kernel gives in kB: "VmHWM:   204800
// kB" is cut after the six-character tag, trimmed to "204800 kB", and its first word gives 204800
// / 1024 = 200.0. Returns 0 when the file or the line is absent.
double PicoMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The last two fields of TOpcoes stay at 0 and false for every size.
G::TOpcoes Opcoes(int trabalhadores) { return {trabalhadores, trabalhadores / TrabalhadoresPorEmpresa, 0, false}; }

void Contadores(benchmark::State& state, int trabalhadores, double pico)
{
    // With Iterations(1) this is n, so the items-per-second rate reads as workers per second; pico
    // is the value from the last iteration only.
    state.SetItemsProcessed(state.iterations() * trabalhadores);
    state.counters["trabalhadores"] = trabalhadores;
    state.counters["pico_MB"] = pico;
}

// The database preparation and the generated file are done before the timed loop, so only building
// and running the job is measured.
void Importar(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    BancoTeste banco;
    G::PrepararBanco(banco.Banco());
    const QString caminho = banco.Pasta() + QStringLiteral("/DRAV.re");
    G::Gravar(caminho, G::Linhas(Opcoes(n)));
    double pico = 0;
    for (auto _ : state) {
        ZerarPico();
        // The job owns the loader; both are built inside the timed loop, so their construction is
        // part of the measured time.
        TTarefa tarefa(banco.Banco(), TModoTarefa::Folha, std::make_unique<TCarregadorFolha>(banco.Banco(), caminho));
        const TResultadoTarefa r = tarefa.Executar();
        // Read right after the job, before anything else allocates, so the peak is that of the
        // import alone.
        pico = PicoMB();
        if (!r.Sucesso())
            state.SkipWithError(qPrintable(QStringLiteral("importação falhou: ") + r.Codigo));
    }
    // Checked once after the loop: with one iteration per size the table must hold exactly n
    // bonds, one per generated worker.
    if (banco.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")) != n)
        state.SkipWithError("nem todos os vínculos foram gravados");
    Contadores(state, n, pico);
}

// The rows the import stores, with the values it binds, each table through
// its one statement.
void InserirPiso(TIbxUtils& b, int n)
{
    const G::TOpcoes o = Opcoes(n);
    const QString empresa = QStringLiteral(
        "INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, NU_INSS, "
        "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
        "CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString empregado = QStringLiteral(
        "INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, IC_SEXO, DT_NASCIMENTO, "
        "NU_INSCRICAO_CPF, NU_CTPS, NU_SERIE_CTPS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QString vinculo = QStringLiteral(
        "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, NU_TIPO_INSO_TMDR, NU_INSCRICAO_TMDR, "
        "IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, DT_MOVIMENTACAO_VINCULO, "
        "NU_BANCO_CONTA, NU_AGENCIA_CONTA, NU_CONTA_BANCARIA, IC_ESTADO_MOVIMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString rescisao = QStringLiteral(
        "INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
        "VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto linhaEmpresa = [&](qint64 inscricao, const QString& nome, const QString& estado) {
        b.ExecuteSQL(empresa,
                     {Sql::Numero(1), Sql::Numero(inscricao), Sql::Inteiro(1), Sql::Texto(QStringLiteral("DF")),
                      Sql::Inteiro(6201501), Sql::Inteiro(515), Sql::Texto(nome),
                      Sql::Texto(QStringLiteral("RUA A 100")), Sql::Texto(QStringLiteral("CENTRO")),
                      Sql::Inteiro(70040010), Sql::Texto(QStringLiteral("BRASILIA")), Sql::Inteiro(61),
                      Sql::Inteiro(33334444), Sql::Nulo(), Sql::Nulo(), Sql::Texto(estado)});
    };
    const TDateTime admissao = EncodeDate(2015, 3, 2);
    TUnidadeTrabalho unidade(b);
    linhaEmpresa(G::CNPJResponsavel, QStringLiteral("RESPONSAVEL DA FOLHA"), QStringLiteral("R"));
    b.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (?, ?, ?)"),
                 {Sql::Numero(1), Sql::Numero(G::CNPJResponsavel), Sql::Data(EncodeDate(2024, 5, 15))});
    // t runs across companies, so company e holds workers e×100 to e×100+99 and every PIS(t) is
    // distinct in the floor.
    int t = 0;
    for (int e = 0; e < o.Empresas; ++e) {
        const qint64 cnpj = G::CNPJ(e);
        linhaEmpresa(cnpj, QStringLiteral("EMPRESA %1").arg(e), QStringLiteral("E"));
        for (int k = 0; k < TrabalhadoresPorEmpresa; ++k, ++t) {
            // The five key values shared by the bond and rescission rows; appending 15 more values
            // gives the bond statement's 20 placeholders, and appending 9 gives the rescission
            // statement's 14.
            const TParametros chave{Sql::Numero(1), Sql::Numero(cnpj), Sql::Numero(G::PIS(t)), Sql::Numero(1),
                                    Sql::Data(admissao)};
            b.ExecuteSQL(empregado,
                         {Sql::Numero(G::PIS(t)), Sql::Inteiro(7),
                          Sql::Texto(QStringLiteral("JOSE %1 DA SILVA").arg(t)), Sql::Inteiro(1),
                          Sql::Data(EncodeDate(1980, 5, 10)), Sql::Inteiro(0), Sql::Inteiro(1234567),
                          Sql::Inteiro(12345)});
            b.ExecuteSQL(vinculo,
                         chave
                             + TParametros{Sql::Texto(QStringLiteral("I1")), Sql::Texto(QStringLiteral("002521")),
                                           Sql::Texto(QStringLiteral("01")), Sql::Data(admissao), Sql::Inteiro(0),
                                           Sql::Inteiro(0), Sql::Inteiro(1), Sql::Data(EncodeDate(2024, 3, 16)),
                                           Sql::Texto(QStringLiteral("N")), Sql::Inteiro(44),
                                           Sql::Data(EncodeDate(2024, 4, 15)), Sql::Inteiro(0), Sql::Inteiro(0),
                                           Sql::Inteiro(0), Sql::Numero(0)});
            b.ExecuteSQL(rescisao,
                         chave
                             + TParametros{Sql::Data(DataNula), Sql::Valor(Decimal()),
                                           Sql::Valor(*Decimal::Ler(QStringLiteral("3000.00"))),
                                           Sql::Valor(*Decimal::Ler(QStringLiteral("1500.00"))), Sql::Valor(Decimal()),
                                           Sql::Texto(QStringLiteral("N")), Sql::Valor(Decimal()),
                                           Sql::Texto(QStringLiteral("N")), Sql::Valor(Decimal())});
        }
    }
    // Every row goes in under this one unit, so the floor pays a single commit, like the import's
    // one transaction.
    unidade.Confirmar();
}

void Piso(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Unlike Importar, the database is not prepared with PrepararBanco and the row count is not
    // checked afterwards.
    BancoTeste banco;
    double pico = 0;
    for (auto _ : state) {
        ZerarPico();
        InserirPiso(banco.Banco(), n);
        pico = PicoMB();
    }
    Contadores(state, n, pico);
}

} // namespace

// Piso is registered first, so all its sizes run before any import; one iteration per size keeps
// each size's peak and time to a single pass.
BENCHMARK(Piso)->Arg(5000)->Arg(10000)->Arg(25000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Importar)->Arg(5000)->Arg(10000)->Arg(25000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The Qt application object exists before any benchmark touches files or the database, and the
    // regional formats are applied before the first run.
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
