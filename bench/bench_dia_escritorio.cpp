// An accounting office's day, step by step, through the programs the office
// runs: the payroll imported, the movement opened, every bond marked,
// simulated, closed on the real clock, answered by the operator's simulator,
// received, the processed guides loaded and printed to PDF. Each step that
// has one is put beside its floor, measured in the same run on the same rows:
//   import          the same rows inserted into an empty copy of the database,
//                   one prepared statement per table, one transaction
//   marking         the simulation of the same bonds (what computing them costs)
//   simulation      one prepared SELECT per table it reads, and the reference
//                   tables its computation reads once (business days, indices,
//                   minimum balances), on a copy of the database taken just
//                   after the marking: the first reader of the bonds after the
//                   marking cleans the old versions the marking left, and the
//                   floor, reading the same rows in the same state, pays it
//                   too. The floor read afterwards, on rows already clean, and
//                   that floor without the reference tables are shown too
//   closing         those reads, and the rows it stored written again by one
//                   prepared statement per table (undone afterwards)
//   guide load      the guides and states it stored written by the same
//                   statements into a copy of the database taken just before
//                   the load, and committed as the load commits; the floor
//                   of those writes undone to a savepoint (no commit) is
//                   shown too
// The opening stores one row: its time is what starting drav-cli costs, and
// the ratios are of each step's time without it.
//
//   bench_dia_escritorio [VINCULOS]      default 5000, 100 bonds per company
//   bench_dia_escritorio VINCULOS --folha [PASTA]
//                                        the import alone; PASTA receives a copy of
//                                        the installation before the import, to run
//                                        it again by hand (its peak memory under
//                                        /usr/bin/time -v)
//   bench_dia_escritorio VINCULOS --carga PASTA
//                                        the whole day; PASTA receives a copy of the
//                                        installation just before the guide load
#include "bench/PisoRescisorio.h"
#include "db/TClientDataSet.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "support/BancoTeste.h"
#include "support/CertificadoTeste.h"
#include "support/GeradorEscritorio.h"
#include "util/FormatosRegionais.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

namespace G = GeradorEscritorio;

namespace {

constexpr int VinculosPorEmpresa = 100;

[[noreturn]] void Falhar(const QString& motivo)
{
    std::fprintf(stderr, "%s\n", qPrintable(motivo));
    std::exit(1);
}

struct TExecucao {
    double Segundos = 0;
    QString Saida;
};

// One run of a program of the installation; the bench lets go of the
// database meanwhile, as the program holds it alone.
TExecucao Rodar(BancoTeste& b, const QString& programa, const QStringList& argumentos)
{
    b.Desconectar();
    QProcess p;
    QElapsedTimer relogio;
    relogio.start();
    p.start(programa, QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Falhar(QStringLiteral("%1 %2 falhou:\n%3%4")
                   .arg(programa, argumentos.join(u' '), QString::fromUtf8(p.readAllStandardOutput()),
                        QString::fromUtf8(p.readAllStandardError())));
    const double segundos = relogio.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "%s %s: %.3f s\n", qPrintable(QFileInfo(programa).fileName()),
                 qPrintable(argumentos.value(0)), segundos);
    b.Conectar();
    return {segundos, QString::fromUtf8(p.readAllStandardOutput())};
}

TExecucao Cli(BancoTeste& b, const QStringList& argumentos)
{
    return Rodar(b, QStringLiteral(DRAV_PASTA_BIN "/drav-cli"), argumentos);
}

TParametro Parametro(const TClientDataSet& ds, int coluna)
{
    const TValorCampo& v = ds.ValorAtual(coluna);
    switch (v.index()) {
    case 0:
        return Sql::Nulo();
    case 1:
        return TParametro(std::get<qint64>(v));
    case 2:
        return TParametro(std::get<Decimal>(v));
    case 3: {
        const TTipoCampo tipo = ds.Definicao(coluna).Tipo;
        if (tipo == TTipoCampo::Flutuante)
            return TParametro(*Decimal::Ler(QString::number(std::get<double>(v), 'f', 6)));
        return TParametro(TDataSQL{std::get<double>(v), tipo == TTipoCampo::Data, false});
    }
    default:
        return TParametro(std::get<QString>(v));
    }
}

// Every row of each table, read beforehand.
using TLinhas = std::vector<std::pair<QString, std::unique_ptr<TClientDataSet>>>;

TLinhas Ler(TIbxUtils& banco, const QStringList& tabelas)
{
    TLinhas linhas;
    for (const QString& t : tabelas)
        linhas.emplace_back(t, banco.OpenQuery(QStringLiteral("SELECT * FROM ") + t));
    return linhas;
}

// Tables without a primary key take their rows again as new ones.
bool SemChave(const QString& tabela)
{
    return tabela == QLatin1String("VTQTBG14_OCORRENCIA_GUIA") || tabela == QLatin1String("VTQTBG16_ENVIO_EMPREGADO");
}

// The rows written through one prepared statement per table ("INSERT INTO" or
// "UPDATE OR INSERT INTO", which matches the primary key); seconds.
double Escrever(TIbxUtils& banco, const TLinhas& linhas, const QString& comandoChave)
{
    QElapsedTimer relogio;
    relogio.start();
    for (const auto& [tabela, ds] : linhas) {
        const QString comando = SemChave(tabela) ? QStringLiteral("INSERT INTO") : comandoChave;
        QStringList colunas, marcas;
        for (int c = 0; c < ds->FieldCount(); ++c) {
            colunas << ds->Definicao(c).Nome;
            marcas << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("%1 %2 (%3) VALUES (%4)")
                                .arg(comando, tabela, colunas.join(QStringLiteral(", ")), marcas.join(u','));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TParametros valores;
            for (int c = 0; c < ds->FieldCount(); ++c)
                valores.push_back(Parametro(*ds, c));
            banco.ExecuteSQL(sql, valores);
        }
    }
    return relogio.nsecsElapsed() / 1e9;
}

// Written again over themselves and undone: what storing them costs. Undone
// to a savepoint, out of the clock: the engine gives up the undo of a
// transaction this large and rolls it back by marking it dead, and the next
// step would then pay to clean every row's dead version.
double Regravar(TIbxUtils& banco, const QStringList& tabelas, bool comLeituras = false)
{
    const TLinhas linhas = Ler(banco, tabelas);
    TUnidadeTrabalho unidade(banco);
    banco.ExecuteSQL(QStringLiteral("SAVEPOINT PISO"));
    double leitura = 0;
    if (comLeituras) {
        QElapsedTimer relogio;
        relogio.start();
        PisoRescisorio::LerTabelas(banco);
        leitura = relogio.nsecsElapsed() / 1e9;
    }
    const double segundos = leitura + Escrever(banco, linhas, QStringLiteral("UPDATE OR INSERT INTO"));
    banco.ExecuteSQL(QStringLiteral("ROLLBACK TO SAVEPOINT PISO"));
    unidade.Confirmar();
    return segundos;
}

// The rows written again into `copia` (the database before they were stored)
// and committed: what storing them for the first time costs, commit included.
double RegravarConfirmando(TIbxUtils& banco, BancoTeste& copia, const QStringList& tabelas)
{
    const TLinhas linhas = Ler(banco, tabelas);
    copia.Conectar();
    QElapsedTimer relogio;
    relogio.start();
    TUnidadeTrabalho unidade(copia.Banco());
    Escrever(copia.Banco(), linhas, QStringLiteral("UPDATE OR INSERT INTO"));
    unidade.Confirmar();
    const double segundos = relogio.nsecsElapsed() / 1e9;
    copia.Desconectar();
    return segundos;
}

// The import's rows inserted into an empty copy of the database, committed.
double PisoImportacao(TIbxUtils& origem)
{
    const TLinhas linhas = Ler(origem, {QStringLiteral("VTQTBG02_EMPRESA"), QStringLiteral("VTQTBG01_ABERTURA_RECOLHIMENTO"),
                                        QStringLiteral("VTQTBG03_EMPREGADO"),
                                        QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"),
                                        QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                                        QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO")});
    BancoTeste vazio;
    QElapsedTimer relogio;
    relogio.start();
    TUnidadeTrabalho unidade(vazio.Banco());
    Escrever(vazio.Banco(), linhas, QStringLiteral("INSERT INTO"));
    unidade.Confirmar();
    return relogio.nsecsElapsed() / 1e9;
}

void Instalar(BancoTeste& b)
{
    for (const char* nome : {"libplxkvta.so", "drav-operadora"})
        if (!QFile::copy(QStringLiteral(DRAV_PASTA_BIN "/") + QLatin1String(nome),
                         b.Pasta() + u'/' + QLatin1String(nome)))
            Falhar(QStringLiteral("sem %1 em " DRAV_PASTA_BIN).arg(QLatin1String(nome)));
    QFile ini(b.Pasta() + QStringLiteral("/PLX.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        Falhar(QStringLiteral("PLX.ini"));
    ini.write("[Ambiente]\n[Certificado]\nArquivo=escritorio.p12\nSenha=senha\n");
    ini.close();
    CriarCertificado(b.Pasta() + QStringLiteral("/escritorio.p12"), "senha",
                     {QByteArray::number(GeradorFolha::CNPJResponsavel).rightJustified(14, '0'), {}});
}

// Copies the installation's files (the database, the payroll file).
void Copiar(const QString& origem, const QString& destino)
{
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + u'/' + QDir(origem).relativeFilePath(arquivo);
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (!QFile::copy(arquivo, alvo))
            Falhar(QStringLiteral("não foi possível copiar %1 para %2").arg(arquivo, alvo));
    }
}

// The database file as it stands, over `copia`'s.
void CopiarBanco(BancoTeste& b, BancoTeste& copia)
{
    b.Desconectar();
    if (!QFile::remove(copia.Arquivo()) || !QFile::copy(b.Arquivo(), copia.Arquivo()))
        Falhar(QStringLiteral("não foi possível copiar o banco para %1").arg(copia.Arquivo()));
    b.Conectar();
}

struct TPasso {
    const char* Nome;
    double Segundos;
    double Piso = 0;     // 0: none
    double Meta = 0;     // the goal's ratio; 0: none
    bool Partida = false; // the start of drav-cli itself: nothing taken off
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    const int vinculos = argc > 1 ? std::atoi(argv[1]) : 5000;
    const bool soFolha = argc > 2 && QByteArray(argv[2]) == "--folha";
    if (vinculos < VinculosPorEmpresa)
        Falhar(QStringLiteral("uso: bench_dia_escritorio [VINCULOS] (pelo menos %1)").arg(VinculosPorEmpresa));

    const G::TEscritorio o = G::Gerar({vinculos / VinculosPorEmpresa, VinculosPorEmpresa, 1});
    BancoTeste b;
    Instalar(b);
    G::PrepararIndices(b.Banco(), o);
    const QString folha = b.Pasta() + QStringLiteral("/DRAV.re");
    GeradorFolha::Gravar(folha, o.Linhas());
    const QString pagamento = o.Pagamento.toString(u"dd/MM/yyyy");
    const int n = o.QuantidadeVinculos();
    std::printf("%d vínculos em %zu empresas\n", n, o.Empresas.size());
    std::fflush(stdout);
    if (soFolha && argc > 3) {
        b.Desconectar();
        Copiar(b.Pasta(), QString::fromLocal8Bit(argv[3]));
        b.Conectar();
    }

    const double importacao = Cli(b, {QStringLiteral("importar-folha"), folha}).Segundos;
    const double pisoImportacao = PisoImportacao(b.Banco());
    const double abertura = Cli(b, {QStringLiteral("abrir"), pagamento}).Segundos;
    if (soFolha) {
        const double liquido = importacao - abertura;
        std::printf("importação da folha: %.3f s, líquido %.3f s, piso %.3f s, razão %.2f (meta 2), %.1f µs/vínculo\n",
                    importacao, liquido, pisoImportacao, liquido / pisoImportacao, liquido * 1e6 / n);
        return 0;
    }
    const double marcacao = Cli(b, {QStringLiteral("marcar"), QStringLiteral("todos")}).Segundos;
    BancoTeste aposMarcacao(false);
    CopiarBanco(b, aposMarcacao);
    const double simulacao = Cli(b, {QStringLiteral("simular")}).Segundos;
    aposMarcacao.Conectar();
    const double pisoSimulacao = PisoRescisorio::PisoLeitura(aposMarcacao.Banco());
    aposMarcacao.Desconectar();
    const double pisoSimulacaoLimpa = PisoRescisorio::PisoLeitura(b.Banco());
    const double pisoSimulacaoTabelas = PisoRescisorio::PisoLeitura(b.Banco(), false); // after the other: warm
    const double fechamento = Cli(b, {QStringLiteral("fechar")}).Segundos;
    const double pisoFechamento =
        Regravar(b.Banco(),
                 {QStringLiteral("VTQTBG14_OCORRENCIA_GUIA"), QStringLiteral("VTQTBG15_ENVIO_EMPRESA"),
                  QStringLiteral("VTQTBG16_ENVIO_EMPREGADO"), QStringLiteral("VTQTBG08_GUIA_TOTALIZADORA"),
                  QStringLiteral("VTQTBG09_GUIA_INDIVIDUAL"), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                  QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")},
                 true);
    const double operadora =
        Rodar(b, b.Pasta() + QStringLiteral("/drav-operadora"),
              {QStringLiteral("processar"), QStringLiteral("--banco"), QStringLiteral("237"), QStringLiteral("--agencia"),
               QStringLiteral("42"), QStringLiteral("--pagamento"), pagamento, QStringLiteral("--processamento"),
               QStringLiteral("16/05/2024")})
            .Segundos;
    const double recebimento = Cli(b, {QStringLiteral("receber")}).Segundos;
    const QJsonArray recebidos =
        QJsonDocument::fromJson(Cli(b, {QStringLiteral("arquivos"), QStringLiteral("QRP"), QStringLiteral("--json")})
                                    .Saida.toUtf8())
            .array();
    if (recebidos.size() != 1)
        Falhar(QStringLiteral("o arquivo de guias processadas não chegou"));
    const QString id = QString::number(recebidos[0][QStringLiteral("identificador")].toInteger());
    // The database as the load finds it, for its floor.
    BancoTeste antesCarga(false);
    CopiarBanco(b, antesCarga);
    if (argc > 3 && QByteArray(argv[2]) == "--carga") {
        b.Desconectar();
        Copiar(b.Pasta(), QString::fromLocal8Bit(argv[3]));
        b.Conectar();
    }
    const double carga = Cli(b, {QStringLiteral("carregar"), QStringLiteral("guias"), id}).Segundos;
    if (b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")) != n)
        Falhar(QStringLiteral("nem todos os vínculos foram processados"));
    const QStringList tabelasCarga = {QStringLiteral("VTQTBG08_GUIA_TOTALIZADORA"),
                                      QStringLiteral("VTQTBG09_GUIA_INDIVIDUAL"),
                                      QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")};
    const double pisoCarga = RegravarConfirmando(b.Banco(), antesCarga, tabelasCarga);
    const double pisoCargaDesfeito = Regravar(b.Banco(), tabelasCarga);
    const double impressao =
        Cli(b, {QStringLiteral("guias"), QStringLiteral("--pdf"), b.Pasta() + QStringLiteral("/guias.pdf")}).Segundos;

    // The simulation's own work is the reference of the marking.
    const double calculo = simulacao - abertura;
    const std::vector<TPasso> passos = {{"importação da folha", importacao, pisoImportacao, 2},
              {"abertura (partida do drav-cli)", abertura, 0, 0, true},
              {"marcar todos (piso: cálculo)", marcacao, calculo, 2},
              {"simulação", simulacao, pisoSimulacao, 1.5},
              {"simulação (piso em linhas limpas)", simulacao, pisoSimulacaoLimpa},
              {"simulação (piso sem referências)", simulacao, pisoSimulacaoTabelas},
              {"fechamento (relógio real)", fechamento, pisoFechamento, 2},
              {"processamento (drav-operadora)", operadora},
              {"recebimento", recebimento},
              {"carga das guias processadas", carga, pisoCarga, 1.5},
              {"carga (piso sem confirmação)", carga, pisoCargaDesfeito},
              {"impressão das guias em PDF", impressao}};
    std::printf("%-34s %10s %10s %10s %8s %6s %12s\n", "passo", "tempo_s", "líquido_s", "piso_s", "razão", "meta",
                "µs/vínculo");
    for (const TPasso& p : passos) {
        const double liquido = p.Partida ? p.Segundos : p.Segundos - abertura;
        std::printf("%-34s %10.3f %10.3f", p.Nome, p.Segundos, liquido);
        if (p.Piso > 0)
            std::printf(" %10.3f %8.2f %6.1f", p.Piso, liquido / p.Piso, p.Meta);
        else
            std::printf(" %10s %8s %6s", "-", "-", "-");
        std::printf(" %12.1f\n", liquido * 1e6 / n);
    }
    return 0;
}
