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
#include "db/ExtracaoDados.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TArqSolicitaSaldo.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GeradorFolha.h"
#include "support/GuiasTeste.h"
#include "support/MovimentoTeste.h"
#include "util/Credenciais.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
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

// Each table's rows hashed one by one and the sorted hashes hashed again: the
// order the engine returns them in does not count. Time stamps count only as
// present or not: a completed run stamps the moment it ran.
std::map<QString, QByteArray> SomasTabelas(TIbxUtils& banco)
{
    std::map<QString, QByteArray> somas;
    auto tabelas = banco.OpenQuery(S("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                     "AND RDB$VIEW_BLR IS NULL"));
    QStringList nomes;
    for (tabelas->First(); !tabelas->Eof(); tabelas->Next())
        nomes << tabelas->Fields(0).AsString();
    for (const QString& tabela : nomes) {
        QStringList colunas;
        auto campos = banco.OpenQuery(
            S("SELECT TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
              "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = ?"),
            TParametros{Sql::Texto(tabela)});
        for (campos->First(); !campos->Eof(); campos->Next()) {
            const QString coluna = u'"' + campos->Fields(0).AsString() + u'"';
            colunas << (campos->Fields(1).AsString() == S("35") ? S("IIF(%1 IS NULL, 0, 1)").arg(coluna) : coluna);
        }
        QList<QByteArray> linhas;
        auto ds = banco.OpenQuery(S("SELECT ") + colunas.join(u',') + S(" FROM \"") + tabela + u'"');
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QCryptographicHash linha(QCryptographicHash::Sha1);
            for (int i = 0; i < ds->FieldCount(); ++i)
                linha.addData((ds->Fields(i).IsNull() ? S("\x01") : ds->Fields(i).AsString() + u'\x02').toUtf8());
            linhas << linha.result();
        }
        std::sort(linhas.begin(), linhas.end());
        somas[tabela] = QCryptographicHash::hash(linhas.join(), QCryptographicHash::Sha1).toHex();
    }
    return somas;
}

// The installation's files but the database and the logs, by relative path.
std::map<QString, QByteArray> SomasArquivos(const QString& pasta)
{
    std::map<QString, QByteArray> somas;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = QDir(pasta).relativeFilePath(caminho);
        if (relativo.endsWith(S(".FDB")) || relativo.endsWith(S(".log"), Qt::CaseInsensitive))
            continue;
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        somas[relativo] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return somas;
}

struct TEstado {
    std::map<QString, QByteArray> Tabelas, Arquivos;
};

std::map<QString, QByteArray> SomasBanco(const QString& pasta)
{
    TContexto contexto;
    TIbxUtils& banco = contexto.Banco();
    banco.DatabaseName = pasta + S("/KVTA/BD/DRAV.FDB");
    banco.UserName = Credenciais::Usuario;
    banco.Password = Credenciais::Senha;
    banco.Connect();
    TUnidadeTrabalho leitura(banco);
    return SomasTabelas(banco);
}

TEstado Estado(const QString& pasta) { return {SomasBanco(pasta), SomasArquivos(pasta)}; }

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
};

QStringList Folha(BancoTeste& b)
{
    GeradorFolha::PrepararBanco(b.Banco());
    GeradorFolha::Gravar(b.Pasta() + S("/DRAV.re"),
                         GeradorFolha::Linhas({.Trabalhadores = 60, .Empresas = 4, .ComplementoACada = 3}));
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

// The delivered index rows with one business day fewer, over an open movement.
QStringList Indices(BancoTeste& b)
{
    MovimentoTeste::Inserir(b.Banco(), {2, 10, 2});
    const QDateTime momento(QDate(2026, 3, 17), QTime(10, 42, 30));
    const char* const tabelas[] = {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA",
                                   "VTQTBT17_INDICE_SIMPLIFICADO", "VTQTBT18_INDICE_PRORATA"};
    const char* const dados[] = {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"};
    QuaZip zip(b.Pasta() + S("/IND_DRAV.ZIP"));
    zip.open(QuaZip::mdCreate);
    const auto membro = [&](const QString& nome, const QByteArray& bytes) {
        QuaZipNewInfo info(nome);
        info.dateTime = momento;
        QuaZipFile f(&zip);
        f.open(QIODevice::WriteOnly, info);
        f.write(bytes);
    };
    for (int i = 0; i < 4; ++i) {
        QByteArray linhas;
        ExtracaoDados::ExtrairInsercoes(b.Banco(), QLatin1String(tabelas[i]),
                                        [&](const QString& l) { linhas += l.toLatin1() + "\r\n"; });
        if (i == 0)
            linhas.truncate(linhas.lastIndexOf("INSERT"));
        membro(QLatin1String(dados[i]), linhas);
        membro(QLatin1String(dados[i]) + S(".001"), QByteArray::number(NumeroControleIndice(momento)) + "\r\n");
    }
    zip.close();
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
    {"folha", Folha},     {"saldo", Saldo},           {"guias", Guias},
    {"indices", Indices}, {"rescisorio", Rescisorio}, {"restaurar", Restauracao},
};

// ---------------------------------------------------------------- the check

enum class TDesfecho { Antes, Depois, Outro };

// Where a job extracts and builds its files: a killed run may leave them
// there, and the next run must clear them rather than take them.
bool Rascunho(const QString& arquivo) { return arquivo.startsWith(S("KVTA/TEMP/")); }

struct TComparacao {
    TDesfecho Desfecho = TDesfecho::Outro;
    QString Diferenca;  // what matches neither state
    QStringList Restos; // scratch files of the killed run
};

TComparacao Comparar(const TEstado& e, const TEstado& antes, const TEstado& depois)
{
    TComparacao c;
    if (e.Tabelas != antes.Tabelas && e.Tabelas != depois.Tabelas) {
        for (const auto& [tabela, soma] : e.Tabelas)
            if (soma != antes.Tabelas.at(tabela) && soma != depois.Tabelas.at(tabela))
                c.Diferenca += S(" tabela ") + tabela;
        return c;
    }
    const bool comoAntes = e.Tabelas == antes.Tabelas;
    // Every other file is as before or as completed: none is half written.
    for (const auto& [arquivo, soma] : e.Arquivos) {
        const auto a = antes.Arquivos.find(arquivo), d = depois.Arquivos.find(arquivo);
        if ((a != antes.Arquivos.end() && a->second == soma) || (d != depois.Arquivos.end() && d->second == soma))
            continue;
        if (Rascunho(arquivo))
            c.Restos << arquivo;
        else
            c.Diferenca += S(" arquivo ") + arquivo;
    }
    if (!comoAntes)
        for (const auto& [arquivo, soma] : depois.Arquivos)
            if (!e.Arquivos.count(arquivo))
                c.Diferenca += S(" falta ") + arquivo;
    if (c.Diferenca.isEmpty())
        c.Desfecho = comoAntes ? TDesfecho::Antes : TDesfecho::Depois;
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
    const TEstado antes = Estado(base.Pasta());

    QTemporaryDir completa;
    CopiarPasta(base.Pasta(), completa.path());
    const TExecucao referencia = Rodar(Argumentos(modelo, completa.path()));
    ASSERT_EQ(referencia.Codigo, 0) << referencia.Saida.toStdString();
    const TEstado depois = Estado(completa.path());
    ASSERT_NE(depois.Tabelas, antes.Tabelas) << "the job changed nothing";
    const TExecucao vivo = Rodar({S("--pasta"), completa.path(), S("localizar"), S("empresa"), S("nome"), S("X")});

    std::mt19937 gerador(static_cast<unsigned>(semente) + static_cast<unsigned>(qHash(QLatin1String(trabalho.Nome))));
    std::uniform_int_distribution<int> momento(0, static_cast<int>(referencia.Milissegundos * 11 / 10));
    std::map<TDesfecho, int> desfechos;
    int restos = 0;
    for (int i = 0; i < quedas; ++i) {
        const int atraso = momento(gerador);
        SCOPED_TRACE(QStringLiteral("semente %1, queda %2 aos %3 ms").arg(semente).arg(i).arg(atraso).toStdString());
        QTemporaryDir copia;
        CopiarPasta(base.Pasta(), copia.path());
        Derrubar(Argumentos(modelo, copia.path()), atraso);
        const TComparacao c = Comparar(Estado(copia.path()), antes, depois);
        ++desfechos[c.Desfecho];
        EXPECT_NE(c.Desfecho, TDesfecho::Outro) << c.Diferenca.toStdString();
        const TExecucao r = Rodar({S("--pasta"), copia.path(), S("localizar"), S("empresa"), S("nome"), S("X")});
        EXPECT_EQ(r.Codigo, vivo.Codigo) << "the program starts on the database: " << r.Saida.toStdString();
        if (c.Restos.isEmpty())
            continue;
        // The job run again clears what the killed run left and completes.
        ++restos;
        const TExecucao denovo = Rodar(Argumentos(modelo, copia.path()));
        EXPECT_EQ(denovo.Codigo, 0) << c.Restos.join(u' ').toStdString() << denovo.Saida.toStdString();
        const TComparacao final = Comparar(Estado(copia.path()), antes, depois);
        EXPECT_EQ(final.Desfecho, TDesfecho::Depois) << final.Diferenca.toStdString();
        EXPECT_EQ(final.Restos, QStringList());
    }
    std::printf("%s: %d quedas em %lld ms de trabalho: antes %d, depois %d, outro %d; restos de rascunho "
                "refeitos %d\n",
                trabalho.Nome, quedas, referencia.Milissegundos, desfechos[TDesfecho::Antes],
                desfechos[TDesfecho::Depois], desfechos[TDesfecho::Outro], restos);
}

INSTANTIATE_TEST_SUITE_P(Trabalhos, ConsistenciaQueda, ::testing::ValuesIn(Trabalhos),
                         [](const auto& info) { return std::string(info.param.Nome); });

} // namespace
