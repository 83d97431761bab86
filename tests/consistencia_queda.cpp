// Crash consistency of the long writes: each job runs as drav-cli on a copy
// of a populated installation and is killed with SIGKILL at seeded moments
// spread over its duration. Afterwards the database must equal the state
// before or the completed state (every table compared by a checksum of its
// rows), the program must start on it, and every file of the installation
// must be as before or as completed: no half-written file left in place of a
// whole one. DRAV_QUEDAS sets the kills per job (20), DRAV_SEMENTE_QUEDA the
// seed; a failure names the seed and the moment, so it can be run again.
#include "app/TContexto.h"
#include "backup/OperacoesBackup.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TSolicitacaoSaldoRecisorio.h"
#include "plx/caixa/EFalhaCaixa.h"
#include "plx/caixa/TRegistroCaixa.h"
#include "support/ArquivoIndicesTeste.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GeradorChave.h"
#include "support/GeradorFolha.h"
#include "support/GuiasTeste.h"
#include "support/MovimentoTeste.h"
#include "util/Credenciais.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

int Ambiente(const char* nome, int padrao)
{
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(nome, &ok);
    return ok ? valor : padrao;
}

// ---------------------------------------------------------------- states

// A table's rows, each the list of its values as text.
using TLinhas = QList<QStringList>;

// Every table's rows. Time stamps count only as present or not: a completed
// run stamps the moment it ran.
std::map<QString, TLinhas> LinhasTabelas(TIbxUtils& banco)
{
    std::map<QString, TLinhas> tabelas;
    auto nomes = banco.OpenQuery(S("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                   "AND RDB$VIEW_BLR IS NULL"));
    for (nomes->First(); !nomes->Eof(); nomes->Next())
        tabelas[nomes->Fields(0).AsString()];
    for (auto& [tabela, linhas] : tabelas) {
        QStringList colunas;
        auto campos = banco.OpenQuery(
            S("SELECT TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
              "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ?"),
            TParametros{Sql::Texto(tabela)});
        for (campos->First(); !campos->Eof(); campos->Next()) {
            const QString coluna = u'"' + campos->Fields(0).AsString() + u'"';
            colunas << (campos->Fields(1).AsString() == S("35") ? S("IIF(%1 IS NULL, 0, 1)").arg(coluna) : coluna);
        }
        auto ds = banco.OpenQuery(S("SELECT ") + colunas.join(u',') + S(" FROM \"") + tabela + u'"');
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList valores;
            for (int i = 0; i < ds->FieldCount(); ++i)
                valores << (ds->Fields(i).IsNull() ? S("\x01") : ds->Fields(i).AsString());
            linhas << valores;
        }
    }
    return tabelas;
}

struct TArquivoEstado {
    QByteArray Soma;
    qint64 Tamanho = 0;
};

// The installation's files but the database and the logs, by relative path.
std::map<QString, TArquivoEstado> Arquivos(const QString& pasta)
{
    std::map<QString, TArquivoEstado> arquivos;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = QDir(pasta).relativeFilePath(caminho);
        if (relativo.endsWith(S(".FDB")) || relativo.endsWith(S(".log"), Qt::CaseInsensitive))
            continue;
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        arquivos[relativo] = {QCryptographicHash::hash(bytes, QCryptographicHash::Sha1), bytes.size()};
    }
    return arquivos;
}

struct TEstado {
    QString Pasta;
    std::map<QString, TLinhas> Tabelas;
    std::map<QString, TArquivoEstado> Arquivos;
};

TEstado Estado(const QString& pasta)
{
    TContexto contexto;
    TIbxUtils& banco = contexto.Banco();
    banco.DatabaseName = pasta + S("/KVTA/BD/DRAV.FDB");
    banco.UserName = Credenciais::Usuario;
    banco.Password = Credenciais::Senha;
    banco.Connect();
    TUnidadeTrabalho leitura(banco);
    return {pasta, LinhasTabelas(banco), Arquivos(pasta)};
}

// What two completed runs of a job do not agree on, since it depends on the
// moment of the run (bar codes, identifiers, the sent file): the columns by
// table and the files. Those columns are left out of the comparison; those
// files need only be whole.
struct TVolateis {
    std::map<QString, QSet<int>> Colunas;
    QSet<QString> Arquivos;
};

QList<QByteArray> Coluna(const TLinhas& linhas, int i)
{
    QList<QByteArray> valores;
    for (const QStringList& l : linhas)
        valores << l.value(i).toUtf8();
    std::sort(valores.begin(), valores.end());
    return valores;
}

TVolateis Volateis(const TEstado& a, const TEstado& b)
{
    TVolateis v;
    for (const auto& [tabela, linhas] : a.Tabelas) {
        const TLinhas& outras = b.Tabelas.at(tabela);
        const int colunas = linhas.isEmpty() ? 0 : int(linhas.first().size());
        for (int i = 0; i < colunas; ++i)
            if (Coluna(linhas, i) != Coluna(outras, i))
                v.Colunas[tabela].insert(i);
    }
    for (const auto& [arquivo, e] : a.Arquivos)
        if (b.Arquivos.count(arquivo) && b.Arquivos.at(arquivo).Soma != e.Soma)
            v.Arquivos.insert(arquivo);
    return v;
}

// Each row hashed without the left-out columns, the sorted hashes hashed
// again: the order the engine returns rows in does not count.
QByteArray Soma(const TLinhas& linhas, const QSet<int>& fora)
{
    QList<QByteArray> somas;
    for (const QStringList& l : linhas) {
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (int i = 0; i < l.size(); ++i)
            if (!fora.contains(i))
                h.addData((l[i] + u'\x02').toUtf8());
        somas << h.result();
    }
    std::sort(somas.begin(), somas.end());
    return QCryptographicHash::hash(somas.join(), QCryptographicHash::Sha1);
}

// The tables that differ between two states.
QStringList TabelasDiferentes(const TEstado& a, const TEstado& b, const TVolateis& v)
{
    QStringList diferentes;
    for (const auto& [tabela, linhas] : a.Tabelas) {
        const QSet<int> fora = v.Colunas.count(tabela) ? v.Colunas.at(tabela) : QSet<int>();
        if (Soma(linhas, fora) != Soma(b.Tabelas.at(tabela), fora))
            diferentes << tabela;
    }
    return diferentes;
}

// A file whose content depends on the moment is whole when it has the
// completed run's size (the layouts are fixed width) and, in the mailbox,
// reads as a message whose parts agree with their checksums.
bool Inteiro(const TEstado& e, const QString& arquivo, const TArquivoEstado& depois)
{
    if (e.Arquivos.at(arquivo).Tamanho != depois.Tamanho)
        return false;
    if (!arquivo.startsWith(S("PLX/")))
        return true;
    try {
        plx::TRegistroCaixa::Ler(e.Pasta + u'/' + arquivo);
        return true;
    } catch (const plx::EFalhaCaixa&) {
        return false;
    }
}

// ---------------------------------------------------------------- copies and runs

void CopiarPasta(const QString& de, const QString& para)
{
    QDirIterator it(de, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origem = it.next();
        const QString destino = para + u'/' + QDir(de).relativeFilePath(origem);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!QFile::copy(origem, destino))
            throw std::runtime_error("cópia falhou: " + origem.toStdString());
        QFile::setPermissions(destino, QFile::permissions(origem) | QFile::WriteOwner);
    }
}

QStringList Argumentos(const QStringList& modelo, const QString& pasta)
{
    QStringList argumentos{S("--pasta"), pasta};
    for (QString a : modelo)
        argumentos << a.replace(S("{pasta}"), pasta);
    return argumentos;
}

QString Cli() { return S(DRAV_PASTA_BIN "/drav-cli"); }

// A job run to its end on a copy: its exit code, its output, how long it took.
struct TExecucao {
    int Codigo = -1;
    QString Saida;
    qint64 Milissegundos = 0;
};

TExecucao Rodar(const QStringList& argumentos)
{
    QElapsedTimer relogio;
    relogio.start();
    QProcess p;
    p.start(Cli(), argumentos);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()), relogio.elapsed()};
}

// Starts the job and kills it after `atraso` ms; whether it had ended first.
bool Derrubar(const QStringList& argumentos, int atraso)
{
    QProcess p;
    p.start(Cli(), argumentos);
    if (!p.waitForStarted(30000))
        throw std::runtime_error("drav-cli não iniciou");
    if (p.waitForFinished(atraso))
        return true;
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished(30000);
    return false;
}

// ---------------------------------------------------------------- the jobs

struct TTrabalho {
    const char* Nome;
    // Populates the connected installation and puts the job's input in it;
    // the drav-cli arguments, "{pasta}" standing for the installation folder.
    std::function<QStringList(BancoTeste&)> Preparar;
    // The send cannot be taken back and comes before the commit. The file is
    // registered under the provisional key before it is sent, so only the
    // change to the operator's key and the commit are left after the send; a
    // kill in that moment leaves a message sent and nothing recorded. Such
    // kills are counted apart.
    bool EnvioAntesDoRegistro = false;
    // The job names its scratch files by the moment it runs, so a run after
    // a kill writes its own and leaves the killed run's ones behind (stale,
    // never read as a whole file).
    bool RascunhoPorExecucao = false;
};

// Named in the test's output by its job, not as raw bytes.
void PrintTo(const TTrabalho& t, std::ostream* os) { *os << t.Nome; }

QStringList Folha(BancoTeste& b)
{
    GeradorFolha::PrepararBanco(b.Banco());
    GeradorFolha::Gravar(b.Pasta() + S("/DRAV.re"),
                         GeradorFolha::Linhas({.Trabalhadores = 100, .Empresas = 10, .ComplementoACada = 3}));
    return {S("importar-folha"), S("{pasta}/DRAV.re")};
}

// The balance answer of the seed corpus, to the request it answers.
QStringList Saldo(BancoTeste& b)
{
    using namespace Cenario;
    InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, S("RESPONSAVEL"), S("R"));
    InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, S("EMPRESA"), S("E"));
    InserirTrabalhador(b.Banco(), ChavePadrao(CNPJEmpresa, PISValido));
    InserirTrabalhador(b.Banco(), ChavePadrao(CNPJEmpresa, OutroPISValido));
    const TTrabalhadorSolicitado solicitado{S("1"), S("11222333000181"), S("EMPRESA"), S("12056412545"),
                                            S("1"), S("02032015"),       S("JOSE")};
    TSolicitacaoSaldoRecisorio::RegistrarSolicitacao(b.Banco(), S("12345620240305143010123"), {solicitado},
                                                     S("202403051430101230000000001421"), EncodeDate(2024, 3, 5), {});
    QFile::copy(S(DRAV_PASTA_FONTES "/fuzz/corpus/saldo/valido.qrs"), b.Pasta() + S("/saldo.qrs"));
    return {S("carregar"), S("saldo"), S("--arquivo"), S("{pasta}/saldo.qrs")};
}

QStringList Guias(BancoTeste& b)
{
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 6, 10);
    Escrever(b.Pasta() + S("/GUIAS.QRP"), GuiasTeste::Bytes(GuiasTeste::ArquivoProcessado(cenario)));
    return {S("carregar"), S("guias"), S("--arquivo"), S("{pasta}/GUIAS.QRP")};
}

// A key occurrence file of 40 companies with 100 workers each.
QStringList Chave(BancoTeste& b)
{
    Escrever(b.Pasta() + S("/CHAVE.QRR"),
             GeradorChave::Bytes(GeradorChave::Linhas({.Empresas = 40, .Trabalhadores = 100})));
    return {S("carregar"), S("chave"), S("--arquivo"), S("{pasta}/CHAVE.QRR")};
}

// The delivered index rows with one business day fewer, over an open movement.
QStringList Indices(BancoTeste& b)
{
    MovimentoTeste::Inserir(b.Banco(), {2, 10, 2});
    GravarArquivoIndices(b.Banco(), b.Pasta() + S("/IND_DRAV.ZIP"), QDateTime(QDate(2026, 3, 17), QTime(10, 42, 30)),
                         [](int tabela, QStringList& linhas) {
                             if (tabela == 0)
                                 linhas.removeLast();
                         });
    return {S("indices"), S("{pasta}/IND_DRAV.ZIP")};
}

void InstalarComponente(BancoTeste& b)
{
    QFile::copy(S(DRAV_PASTA_BIN "/libplxkvta.so"), b.Pasta() + S("/libplxkvta.so"));
    Escrever(b.Pasta() + S("/PLX.ini"), "[Ambiente]\n");
}

// The collection file generated and sent into the mailbox.
QStringList Rescisorio(BancoTeste& b)
{
    MovimentoTeste::Inserir(b.Banco(), {4, 10, 1});
    InstalarComponente(b);
    return {S("gerar-arquivo")};
}

// A backup of another populated installation restored over this one.
QStringList Restauracao(BancoTeste& b)
{
    {
        BancoTeste outra;
        MovimentoTeste::Inserir(outra.Banco(), {4, 10, 1});
        OperacoesBackup::FazerBackup(outra.Banco(), b.Pasta() + S("/copia.zip"));
    }
    GuiasTeste::Preparar(b.Banco(), 2, 3);
    return {S("restaurar"), S("{pasta}/copia.zip")};
}

// Adding a job is one row.
const TTrabalho Trabalhos[] = {
    {"folha", Folha},           {"saldo", Saldo},     {"guias", Guias},
    {"chave", Chave},           {"indices", Indices}, {"rescisorio", Rescisorio, true, true},
    {"restaurar", Restauracao},
};

// ---------------------------------------------------------------- the check

enum class TDesfecho { Antes, Depois, EnviadoSemRegistro, Outro };

// Where a job extracts and builds its files: a killed run may leave them
// there, and the next run must clear them rather than take them.
bool Rascunho(const QString& arquivo) { return arquivo.startsWith(S("KVTA/TEMP/")); }

struct TComparacao {
    TDesfecho Desfecho = TDesfecho::Outro;
    QString Diferenca;  // what matches neither state
    QStringList Restos; // scratch files of the killed run
};

struct TReferencia {
    TEstado Antes, Depois;
    TVolateis Volateis;
};

// The database as before and the mailbox as completed, its messages whole:
// the send happened, its record did not.
bool EnviadoSemRegistro(const TEstado& e, const TReferencia& ref)
{
    for (const auto& [arquivo, estado] : e.Arquivos) {
        const auto a = ref.Antes.Arquivos.find(arquivo), d = ref.Depois.Arquivos.find(arquivo);
        if (Rascunho(arquivo) || (a != ref.Antes.Arquivos.end() && a->second.Soma == estado.Soma))
            continue;
        if (!arquivo.startsWith(S("PLX/")) || d == ref.Depois.Arquivos.end())
            return false;
        if (d->second.Soma != estado.Soma && !Inteiro(e, arquivo, d->second))
            return false;
    }
    return true;
}

TComparacao Comparar(const TEstado& e, const TReferencia& ref)
{
    TComparacao c;
    const QStringList desdeAntes = TabelasDiferentes(e, ref.Antes, ref.Volateis);
    const QStringList desdeDepois = TabelasDiferentes(e, ref.Depois, ref.Volateis);
    if (!desdeAntes.isEmpty() && !desdeDepois.isEmpty()) {
        c.Diferenca = S("tabelas ") + desdeDepois.join(u' ');
        return c;
    }
    const bool comoAntes = desdeAntes.isEmpty();
    // The other files go with the database: as before when it is as before (a
    // file sent but not recorded is a fault), whole and as completed when it
    // is completed.
    const TEstado& par = comoAntes ? ref.Antes : ref.Depois;
    for (const auto& [arquivo, estado] : e.Arquivos) {
        const auto p = par.Arquivos.find(arquivo);
        if (p != par.Arquivos.end()
            && (p->second.Soma == estado.Soma
                || (!comoAntes && ref.Volateis.Arquivos.contains(arquivo) && Inteiro(e, arquivo, p->second))))
            continue;
        const auto a = ref.Antes.Arquivos.find(arquivo);
        if (Rascunho(arquivo) || (a != ref.Antes.Arquivos.end() && a->second.Soma == estado.Soma))
            c.Restos << arquivo;
        else
            c.Diferenca += S(" arquivo ") + arquivo;
    }
    for (const auto& [arquivo, estado] : par.Arquivos)
        if (!Rascunho(arquivo) && !e.Arquivos.count(arquivo))
            c.Diferenca += S(" falta ") + arquivo;
    if (c.Diferenca.isEmpty())
        c.Desfecho = comoAntes ? TDesfecho::Antes : TDesfecho::Depois;
    else if (comoAntes && EnviadoSemRegistro(e, ref))
        c.Desfecho = TDesfecho::EnviadoSemRegistro;
    return c;
}

class ConsistenciaQueda : public ::testing::TestWithParam<TTrabalho> {};

TEST_P(ConsistenciaQueda, BancoEArquivosFicamComoAntesOuComoDepois)
{
    const TTrabalho& trabalho = GetParam();
    const int quedas = Ambiente("DRAV_QUEDAS", 20);
    const int semente = Ambiente("DRAV_SEMENTE_QUEDA", 1903);

    BancoTeste base;
    const QStringList modelo = trabalho.Preparar(base);
    base.Desconectar();
    TReferencia ref;
    ref.Antes = Estado(base.Pasta());

    // Two completed runs in different seconds: what they disagree on depends
    // on the moment (times, protocols, guide identifiers). The second run
    // starts after the second in which the first one ended: a run that
    // started late in one second sends in the next, and a second run started
    // at once would send in that same second and agree with it.
    QTemporaryDir completa, outra;
    TExecucao referencia;
    for (const QTemporaryDir* pasta : {&outra, &completa}) {
        CopiarPasta(base.Pasta(), pasta->path());
        referencia = Rodar(Argumentos(modelo, pasta->path()));
        ASSERT_EQ(referencia.Codigo, 0) << referencia.Saida.toStdString();
        const qint64 fim = QDateTime::currentSecsSinceEpoch();
        while (QDateTime::currentSecsSinceEpoch() == fim)
            QThread::msleep(20);
    }
    ref.Depois = Estado(completa.path());
    ref.Volateis = Volateis(ref.Depois, Estado(outra.path()));
    ASSERT_FALSE(TabelasDiferentes(ref.Depois, ref.Antes, ref.Volateis).isEmpty()) << "the job changed nothing";
    const TExecucao vivo = Rodar({S("--pasta"), completa.path(), S("localizar"), S("empresa"), S("nome"), S("X")});

    std::mt19937 gerador(static_cast<unsigned>(semente) + static_cast<unsigned>(qHash(QLatin1String(trabalho.Nome))));
    // The moments fall between the program's start (a trivial command's run)
    // and a little past the job's end. A job quicker than that start (a short
    // job, a slow start under the sanitizers) would leave no moments between
    // them: the window then opens before the job's own end, and never empty.
    const int inicio = static_cast<int>(std::min(vivo.Milissegundos, referencia.Milissegundos) * 8 / 10);
    const int fim = std::max(inicio + 1, static_cast<int>(referencia.Milissegundos * 11 / 10));
    std::uniform_int_distribution<int> momento(inicio, fim);
    std::map<TDesfecho, int> desfechos;
    int restos = 0;
    for (int i = 0; i < quedas; ++i) {
        const int atraso = momento(gerador);
        SCOPED_TRACE(QStringLiteral("semente %1, queda %2 aos %3 ms").arg(semente).arg(i).arg(atraso).toStdString());
        QTemporaryDir copia;
        CopiarPasta(base.Pasta(), copia.path());
        Derrubar(Argumentos(modelo, copia.path()), atraso);
        const TComparacao c = Comparar(Estado(copia.path()), ref);
        ++desfechos[c.Desfecho];
        EXPECT_NE(c.Desfecho, TDesfecho::Outro) << c.Diferenca.toStdString();
        if (!trabalho.EnvioAntesDoRegistro) {
            EXPECT_NE(c.Desfecho, TDesfecho::EnviadoSemRegistro) << c.Diferenca.toStdString();
        }
        const TExecucao r = Rodar({S("--pasta"), copia.path(), S("localizar"), S("empresa"), S("nome"), S("X")});
        EXPECT_EQ(r.Codigo, vivo.Codigo) << "the program starts on the database: " << r.Saida.toStdString();
        if (c.Restos.isEmpty())
            continue;
        // The job run again clears what the killed run left and completes.
        ++restos;
        const TExecucao denovo = Rodar(Argumentos(modelo, copia.path()));
        EXPECT_EQ(denovo.Codigo, 0) << c.Restos.join(u' ').toStdString() << denovo.Saida.toStdString();
        const TComparacao final = Comparar(Estado(copia.path()), ref);
        // A file sent but not recorded goes out again with the new run: the
        // mailbox then holds both, which no rerun can undo.
        if (c.Desfecho != TDesfecho::EnviadoSemRegistro) {
            EXPECT_EQ(final.Desfecho, TDesfecho::Depois) << final.Diferenca.toStdString();
        }
        // Files named by the moment stay unless the new run fell in the same second.
        for (const QString& resto : final.Restos)
            EXPECT_TRUE(trabalho.RascunhoPorExecucao && c.Restos.contains(resto)) << resto.toStdString();
    }
    std::printf("%s: %d quedas em %lld ms de trabalho: antes %d, depois %d, enviado sem registro %d, outro %d; "
                "restos de rascunho "
                "refeitos %d\n",
                trabalho.Nome, quedas, referencia.Milissegundos, desfechos[TDesfecho::Antes],
                desfechos[TDesfecho::Depois], desfechos[TDesfecho::EnviadoSemRegistro], desfechos[TDesfecho::Outro],
                restos);
}

INSTANTIATE_TEST_SUITE_P(Trabalhos, ConsistenciaQueda, ::testing::ValuesIn(Trabalhos),
                         [](const auto& info) { return std::string(info.param.Nome); });

} // namespace
