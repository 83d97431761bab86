// Paths a careless or hostile user hands the program: a FIFO, a socket, a
// folder or a link where a file is read or written, links planted in the
// scratch folder, logs and a mailbox that others could read.
#include "support/ArquivosHostis.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/CertificadoTeste.h"
#include "support/GeradorFolha.h"
#include "support/ProcessoTeste.h"

#include "app/TInicializacao.h"
#include "db/TDBUtils.h"
#include "db/TIbxUtils.h"
#include "plx/caixa/TConfiguracaoPLX.h"
#include "util/ArquivosSeguros.h"
#include "util/ERegraTexto.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

enum class TNo { Fifo, Soquete, Pasta, Link };

const char* NomeNo(TNo no)
{
    switch (no) {
    case TNo::Fifo:
        return "FIFO";
    case TNo::Soquete:
        return "soquete";
    case TNo::Pasta:
        return "pasta";
    case TNo::Link:
        return "link";
    }
    return "";
}

void Escrever(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(dados), dados.size());
}

QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct stat Lstat(const QString& caminho)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(caminho).constData(), &info), 0) << caminho.toStdString();
    return info;
}

mode_t Modo(const QString& caminho) { return Lstat(caminho).st_mode & 07777; }

// What a test compares before and after a probe: the node itself (kind and
// inode) and, for a link, its target's bytes and mode.
struct TEstadoNo {
    mode_t Tipo = 0;
    ino_t Inode = 0;
    QByteArray Alvo;
    mode_t ModoAlvo = 0;
    bool operator==(const TEstadoNo&) const = default;
};

// Every table's rows, as text: a refused probe leaves them all.
std::map<QString, QList<QStringList>> Linhas(TIbxUtils& banco)
{
    std::map<QString, QList<QStringList>> tabelas;
    auto nomes = banco.OpenQuery(S("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                   "AND RDB$VIEW_BLR IS NULL"));
    for (nomes->First(); !nomes->Eof(); nomes->Next())
        tabelas[nomes->Fields(0).AsString()];
    for (auto& [tabela, linhas] : tabelas) {
        auto ds = banco.OpenQuery(S("SELECT * FROM \"") + tabela + u'"');
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList valores;
            for (int i = 0; i < ds->FieldCount(); ++i)
                valores << (ds->Fields(i).IsNull() ? S("\x01") : ds->Fields(i).AsString());
            linhas << valores;
        }
    }
    return tabelas;
}

class CaminhosHostis : public ::testing::Test {
protected:
    // The program holds its database alone: the test connects only to compare.
    CaminhosHostis() : b(false)
    {
        ::umask(022); // the ordinary umask, inherited by the programs run: modes must not come from it
        QDir(b.Pasta()).mkpath(S("hostis"));
        Escrever(Alvo(), "conteudo de outro dono\n");
        QFile::setPermissions(Alvo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    QString Caminho(const QString& relativo) const { return b.Pasta() + u'/' + relativo; }
    // A file the program has no business with, the target of planted links.
    QString Alvo() const { return Caminho(S("hostis/alvo.txt")); }

    // Makes a node of the kind at `caminho`; a link points to Alvo().
    void Criar(TNo no, const QString& caminho)
    {
        QDir().mkpath(QFileInfo(caminho).path());
        const QByteArray nome = QFile::encodeName(caminho);
        switch (no) {
        case TNo::Fifo:
            ASSERT_EQ(::mkfifo(nome.constData(), 0644), 0);
            break;
        case TNo::Soquete: {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un endereco{};
            endereco.sun_family = AF_UNIX;
            ASSERT_LT(nome.size(), qsizetype(sizeof(endereco.sun_path)));
            std::memcpy(endereco.sun_path, nome.constData(), static_cast<size_t>(nome.size()));
            ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)), 0);
            ::close(s);
            break;
        }
        case TNo::Pasta:
            ASSERT_TRUE(QDir().mkpath(caminho));
            break;
        case TNo::Link:
            ASSERT_TRUE(QFile::link(Alvo(), caminho));
            break;
        }
    }

    TEstadoNo Estado(const QString& caminho) const
    {
        const struct stat info = Lstat(caminho);
        return {static_cast<mode_t>(info.st_mode & S_IFMT), info.st_ino, Ler(Alvo()), Modo(Alvo())};
    }

    auto Banco()
    {
        b.Conectar();
        auto linhas = Linhas(b.Banco());
        b.Desconectar();
        return linhas;
    }

    Saida Cli(const QStringList& argumentos) const
    {
        return Processo(S(DRAV_PASTA_BIN "/drav-cli"), QStringList{S("--pasta"), b.Pasta()} + argumentos);
    }

    // An office's registration: companies with CNPJ and a CEI establishment, workers.
    void Cadastrar()
    {
        GeradorFolha::TOpcoes opcoes;
        opcoes.Empresas = 3;
        opcoes.Trabalhadores = 12;
        opcoes.ComplementoACada = 4;
        b.Conectar();
        GeradorFolha::PrepararBanco(b.Banco());
        b.Desconectar();
        const QString folha = Caminho(S("DRAV.re"));
        GeradorFolha::Gravar(folha, GeradorFolha::Linhas(opcoes));
        const Saida r = Cli({S("importar-folha"), folha});
        ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
        b.Conectar();
        Cenario::InserirEstabelecimento(b.Banco(), 2, 123456789012LL, S("OBRA CEI"), S("E"), 507);
        b.Desconectar();
    }

    void InstalarComponente(const QByteArray& plxIni)
    {
        for (const char* nome : {"libplxkvta.so", "drav-operadora"})
            ASSERT_TRUE(QFile::copy(S(DRAV_PASTA_BIN "/") + QLatin1String(nome), Caminho(QLatin1String(nome))));
        Escrever(Caminho(S("PLX.ini")), plxIni);
    }

    BancoTeste b;
};

// Every writer of a chosen path: a backup, a report, the guides.
struct TSaidaCli {
    const char* Nome;
    QStringList (*Argumentos)(const QString& destino);
};

const TSaidaCli Saidas[] = {
    {"backup", [](const QString& d) { return QStringList{S("backup"), d}; }},
    {"relatorio", [](const QString& d) { return QStringList{S("relatorio"), S("empresas"), S("--pdf"), d}; }},
};

TEST_F(CaminhosHostis, SaidaQueNaoEArquivoComumERecusadaSemNadaMudar)
{
    ASSERT_NO_FATAL_FAILURE(Cadastrar());
    const auto antes = Banco();
    for (const TSaidaCli& saida : Saidas)
        for (TNo no : {TNo::Fifo, TNo::Soquete, TNo::Pasta, TNo::Link}) {
            SCOPED_TRACE(std::string(saida.Nome) + " em " + NomeNo(no));
            const QString destino = Caminho(S("hostis/%1_%2").arg(QLatin1String(saida.Nome), QLatin1String(NomeNo(no))));
            ASSERT_NO_FATAL_FAILURE(Criar(no, destino));
            const TEstadoNo estado = Estado(destino);
            const QStringList antesPasta = QDir(Caminho(S("hostis"))).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

            const Saida r = Cli(saida.Argumentos(destino));
            EXPECT_NE(r.codigo, 0);
            EXPECT_TRUE(r.erros.contains(destino) && r.erros.contains(S("não um arquivo comum: nada foi gravado")))
                << r.erros.toStdString();
            EXPECT_EQ(Estado(destino), estado) << "o nó foi substituído ou escrito";
            EXPECT_EQ(QDir(Caminho(S("hostis"))).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), antesPasta)
                << "nenhum temporário fica ao lado";
        }
    EXPECT_EQ(Banco(), antes);
}

// Every reader of a chosen path. The names are those the commands accept.
struct TEntradaCli {
    const char* Nome;
    const char* Arquivo;
    QStringList (*Argumentos)(const QString& origem);
};

const TEntradaCli Entradas[] = {
    {"carregar saldo", "saldo.txt",
     [](const QString& o) { return QStringList{S("carregar"), S("saldo"), S("--arquivo"), o}; }},
    {"carregar guias", "guias.txt",
     [](const QString& o) { return QStringList{S("carregar"), S("guias"), S("--arquivo"), o}; }},
    {"carregar chave", "chave.txt",
     [](const QString& o) { return QStringList{S("carregar"), S("chave"), S("--arquivo"), o}; }},
    {"importar-folha", "DRAV.re", [](const QString& o) { return QStringList{S("importar-folha"), o, S("--sobre")}; }},
    {"indices", "IND_DRAV.ZIP", [](const QString& o) { return QStringList{S("indices"), o}; }},
    {"restaurar", "backup.zip", [](const QString& o) { return QStringList{S("restaurar"), o}; }},
};

TEST_F(CaminhosHostis, EntradaQueNaoEArquivoComumERecusadaSemEsperarNemMudarNada)
{
    ASSERT_NO_FATAL_FAILURE(Cadastrar());
    const auto antes = Banco();
    // A link is followed: one to a FIFO is refused like the FIFO.
    for (const TEntradaCli& entrada : Entradas)
        for (TNo no : {TNo::Fifo, TNo::Soquete, TNo::Pasta, TNo::Link}) {
            SCOPED_TRACE(std::string(entrada.Nome) + " de " + NomeNo(no));
            const QString origem = Caminho(S("hostis/%1_%2/%3").arg(QString::number(&entrada - Entradas),
                                                                   QLatin1String(NomeNo(no)),
                                                                   QLatin1String(entrada.Arquivo)));
            if (no == TNo::Link) {
                const QString fifo = origem + S(".fifo");
                ASSERT_NO_FATAL_FAILURE(Criar(TNo::Fifo, fifo));
                ASSERT_TRUE(QFile::link(fifo, origem));
            } else {
                ASSERT_NO_FATAL_FAILURE(Criar(no, origem));
            }
            const Saida r = Cli(entrada.Argumentos(origem));
            EXPECT_NE(r.codigo, 0) << r.saida.toStdString();
            // The restore tells its own catalogue message for a file it cannot take.
            if (QLatin1String(entrada.Nome) != QLatin1String("restaurar")) {
                EXPECT_TRUE(r.erros.contains(origem) && r.erros.contains(S("não um arquivo comum: nada foi lido")))
                    << r.erros.toStdString();
            }
        }
    EXPECT_EQ(Banco(), antes);
}

// Without transmission the loads read the operator's stand-in files from KVTA/:
// a FIFO planted under such a name is refused the same way.
TEST_F(CaminhosHostis, ArquivoLocalDeTesteQueEFifoERecusado)
{
    Escrever(Caminho(S("KVTA/KVTA.ini")), "[KVTA]\nSELECIONA_ARQUIVO_NEXILO=N\n");
    const QString local = Caminho(S("KVTA/Teste_Saldo.txt"));
    ASSERT_NO_FATAL_FAILURE(Criar(TNo::Fifo, local));
    const auto antes = Banco();
    const Saida r = Cli({S("carregar"), S("saldo")});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.erros.contains(local) && r.erros.contains(S("um FIFO"))) << r.erros.toStdString();
    EXPECT_EQ(Banco(), antes);
}

// The balance request's pair is written in the scratch folder, which may sit
// on a shared path: links planted under its names are never written through.
TEST_F(CaminhosHostis, LinksPlantadosNaPastaTemporariaNaoSaoSeguidos)
{
    ASSERT_NO_FATAL_FAILURE(Cadastrar());
    CriarCertificado(Caminho(S("empresa.p12")), "senha", {"00000000000191", {}});
    ASSERT_NO_FATAL_FAILURE(InstalarComponente("[Ambiente]\n[Certificado]\nArquivo=empresa.p12\nSenha=senha\n"));
    const QString temporaria = Caminho(S("KVTA/TEMP"));
    ASSERT_TRUE(QDir().mkpath(temporaria));
    for (const char* nome : {"SolicitacaoIS.KVT", "SolicitacaoIS.KV1"})
        ASSERT_NO_FATAL_FAILURE(Criar(TNo::Link, temporaria + u'/' + QLatin1String(nome)));
    const TEstadoNo estado = Estado(temporaria + S("/SolicitacaoIS.KVT"));
    const auto antes = Banco();

    const Saida r = Cli({S("solicitar-saldo"), S("todos")});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.erros.contains(temporaria + S("/SolicitacaoIS.KVT")) && r.erros.contains(S("um link")))
        << r.erros.toStdString();
    EXPECT_EQ(Estado(temporaria + S("/SolicitacaoIS.KVT")), estado);
    EXPECT_TRUE(QFileInfo(temporaria + S("/SolicitacaoIS.KV1")).isSymLink()) << "só o que o programa criou é removido";
    EXPECT_EQ(Banco(), antes);

    // Without the links the same request goes out, and the mailbox it fills is the user's alone.
    for (const char* nome : {"SolicitacaoIS.KVT", "SolicitacaoIS.KV1"})
        ASSERT_TRUE(QFile::remove(temporaria + u'/' + QLatin1String(nome)));
    const Saida enviada = Cli({S("solicitar-saldo"), S("todos")});
    ASSERT_EQ(enviada.codigo, 0) << enviada.erros.toStdString();
    int arquivos = 0;
    for (QDirIterator i(Caminho(S("PLX")), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString caminho = i.next();
        const bool pasta = QFileInfo(caminho).isDir();
        arquivos += pasta ? 0 : 1;
        EXPECT_EQ(Modo(caminho), pasta ? 0700u : 0600u) << caminho.toStdString();
    }
    EXPECT_EQ(Modo(Caminho(S("PLX"))), 0700u);
    EXPECT_GE(arquivos, 1);
}

// The index import clears its members from the scratch folder before and
// after: a link planted under a member's name goes as a link, its target keeps
// its bytes and mode, whether the archive is damaged or shaped like the real one.
TEST_F(CaminhosHostis, ImportacaoDeIndicesNaoMudaOAlvoDeUmLink)
{
    const QString temporaria = Caminho(S("KVTA/TEMP"));
    const QString zip = Caminho(S("hostis/IND_DRAV.ZIP"));
    const QStringList membros{S("DIAUTIL"),     S("GUIARESCISORIA"),     S("SIMPLIFICADO"),     S("PRORATA"),
                              S("DIAUTIL.001"), S("GUIARESCISORIA.001"), S("SIMPLIFICADO.001"), S("PRORATA.001")};
    const auto antes = Banco();
    for (bool danificado : {true, false}) {
        SCOPED_TRACE(danificado ? "arquivo danificado" : "arquivo com os oito membros");
        if (danificado)
            ArquivosHostis::Lixo(zip, 4096);
        else
            ArquivosHostis::BombaZip(zip, membros, S("PRORATA"), 64);
        for (const QString& membro : {S("DIAUTIL"), S("PRORATA.001")})
            ASSERT_NO_FATAL_FAILURE(Criar(TNo::Link, temporaria + u'/' + membro));
        const TEstadoNo alvo = Estado(Alvo());

        const Saida r = Cli({S("indices"), zip});
        EXPECT_NE(r.codigo, 0);
        EXPECT_EQ(Estado(Alvo()), alvo) << r.erros.toStdString();
        EXPECT_EQ(Modo(Alvo()), 0644u);
        for (const QString& membro : membros)
            EXPECT_FALSE(QFileInfo(temporaria + u'/' + membro).isSymLink()) << membro.toStdString();
    }
    EXPECT_EQ(Banco(), antes);
}

// A scratch folder that is itself a link is refused before anything in it is
// touched: at start-up (which empties it), by a backup and by the component's commands.
TEST_F(CaminhosHostis, PastaTemporariaQueEUmLinkERecusada)
{
    const QString outra = Caminho(S("hostis/outra"));
    ASSERT_TRUE(QDir().mkpath(outra));
    Escrever(outra + S("/documento.txt"), "de outro\n");
    ASSERT_TRUE(QFile::link(outra, Caminho(S("KVTA/TEMP"))));

    try {
        TInicializacao::PrepararPastaTemporaria();
        ADD_FAILURE() << "a pasta ligada foi aceita";
    } catch (const ERegraTexto& e) {
        EXPECT_TRUE(e.Message().contains(Caminho(S("KVTA/TEMP"))) && e.Message().contains(S("um link")))
            << e.Message().toStdString();
    }
    for (const QStringList& argumentos :
         {QStringList{S("backup"), Caminho(S("hostis/copia.zip"))}, QStringList{S("indices"), Caminho(S("IND_DRAV.ZIP"))}}) {
        if (argumentos[0] == S("indices"))
            ArquivosHostis::Lixo(Caminho(S("IND_DRAV.ZIP")), 100);
        const Saida r = Cli(argumentos);
        EXPECT_NE(r.codigo, 0) << argumentos[0].toStdString();
        EXPECT_TRUE(r.erros.contains(S("A pasta temporária"))) << r.erros.toStdString();
    }
    EXPECT_EQ(QDir(outra).entryList(QDir::Files), QStringList{S("documento.txt")});
    EXPECT_EQ(Ler(outra + S("/documento.txt")), QByteArray("de outro\n"));
    EXPECT_FALSE(QFileInfo::exists(Caminho(S("hostis/copia.zip"))));
}

// A scratch folder of another user (a shared component path) is never
// emptied: root, who could, refuses it like anyone.
TEST_F(CaminhosHostis, PastaTemporariaDeOutroUsuarioERecusada)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "só root pode dar a pasta a outro usuário";
    const QString temporaria = Caminho(S("KVTA/TEMP"));
    ASSERT_TRUE(QDir().mkpath(temporaria));
    Escrever(temporaria + S("/documento.txt"), "de outro\n");
    ASSERT_EQ(::chown(QFile::encodeName(temporaria).constData(), 65534, 65534), 0);
    try {
        TInicializacao::PrepararPastaTemporaria();
        ADD_FAILURE() << "a pasta de outro usuário foi aceita";
    } catch (const ERegraTexto& e) {
        EXPECT_TRUE(e.Message().contains(temporaria) && e.Message().contains(S("pertence a outro usuário")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Ler(temporaria + S("/documento.txt")), QByteArray("de outro\n"));
}

// The logs name workers and amounts: created for the user alone, and an older
// log made with the umask is narrowed on its next entry.
TEST_F(CaminhosHostis, LogsSaoDoUsuarioSo)
{
    ASSERT_NO_FATAL_FAILURE(Cadastrar());
    Escrever(Caminho(S("KVTA/KVTA.ini")), "[KVTA]\nLOGSQL=S\n");
    ASSERT_NO_FATAL_FAILURE(Criar(TNo::Fifo, Caminho(S("hostis/relatorio.pdf"))));
    // The report reads the database (the SQL log) and its refusal is an error (the error log).
    const QStringList relatorio{S("relatorio"), S("empresas"), S("--pdf"), Caminho(S("hostis/relatorio.pdf"))};
    ASSERT_NE(Cli(relatorio).codigo, 0);
    for (const char* log : {"LogErro.log", "KVTABD.log"}) {
        SCOPED_TRACE(log);
        ASSERT_TRUE(QFileInfo::exists(Caminho(QLatin1String(log))));
        EXPECT_EQ(Modo(Caminho(QLatin1String(log))), 0600u);
        ASSERT_EQ(::chmod(QFile::encodeName(Caminho(QLatin1String(log))).constData(), 0644), 0);
    }
    ASSERT_NE(Cli(relatorio).codigo, 0);
    for (const char* log : {"LogErro.log", "KVTABD.log"})
        EXPECT_EQ(Modo(Caminho(QLatin1String(log))), 0600u) << log;
}

// The SQL log stops at ten megabytes: the full file becomes KVTABD.log.1
// (replacing an older one, never through a link) and a new log starts.
TEST_F(CaminhosHostis, LogSqlRodaAosDezMegabytes)
{
    const QString log = Caminho(S("KVTABD.log"));
    const QString antigo = log + S(".1");
    b.Conectar();
    struct TCaso {
        qint64 Tamanho;
        bool Roda;
    };
    for (const TCaso& caso : {TCaso{TDBUtils::TamanhoMaximoLog - 1, false}, TCaso{TDBUtils::TamanhoMaximoLog, true},
                              TCaso{TDBUtils::TamanhoMaximoLog + 5000, true}}) {
        SCOPED_TRACE(caso.Tamanho);
        QFile::remove(log);
        ArquivosSeguros::RemoverArquivo(antigo);
        Escrever(antigo, "rodada anterior\n");
        {
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(caso.Tamanho));
        }
        b.Banco().WriteLog(S("SELECT 1 FROM RDB$DATABASE"), nullptr);
        const qint64 tamanho = QFileInfo(log).size();
        if (caso.Roda) {
            EXPECT_EQ(QFileInfo(antigo).size(), caso.Tamanho);
            EXPECT_LT(tamanho, 1024);
            EXPECT_TRUE(Ler(log).contains("SELECT 1 FROM RDB$DATABASE"));
        } else {
            EXPECT_EQ(Ler(antigo), QByteArray("rodada anterior\n"));
            EXPECT_GT(tamanho, caso.Tamanho);
        }
    }
    // An old log planted as a link is replaced as a link; its target stays.
    QFile::remove(antigo);
    ASSERT_TRUE(QFile::link(Alvo(), antigo));
    const QByteArray alvo = Ler(Alvo());
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(TDBUtils::TamanhoMaximoLog));
    }
    b.Banco().WriteLog(S("SELECT 2 FROM RDB$DATABASE"), nullptr);
    EXPECT_FALSE(QFileInfo(antigo).isSymLink());
    EXPECT_EQ(Ler(Alvo()), alvo);
}

// A relative certificate path counts from the folder of PLX.ini (the user's
// data folder of an installed package) and, when nothing is there, from the
// component's own folder, where the installation keeps it.
TEST_F(CaminhosHostis, CertificadoRelativoProcuradoJuntoAoPlxIniEDepoisNaInstalacao)
{
    const QString dados = Caminho(S("dados"));
    const QString instalacao = Caminho(S("opt"));
    struct TCaso {
        bool NosDados, NaInstalacao;
        const char* Esperado; // folder of the path handed to OpenSSL
    };
    const TCaso casos[] = {{true, false, "dados"}, {false, true, "opt"}, {true, true, "dados"}, {false, false, "dados"}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.NosDados) + "/" + std::to_string(caso.NaInstalacao));
        QDir(dados).removeRecursively();
        QDir(instalacao).removeRecursively();
        QDir().mkpath(dados + S("/cert"));
        QDir().mkpath(instalacao + S("/cert"));
        Escrever(dados + S("/PLX.ini"), "[Certificado]\nArquivo=cert/empresa.p12\n");
        if (caso.NosDados)
            Escrever(dados + S("/cert/empresa.p12"), "x");
        if (caso.NaInstalacao)
            Escrever(instalacao + S("/cert/empresa.p12"), "x");
        const auto configuracao = plx::TConfiguracaoPLX::Ler(dados, instalacao);
        EXPECT_EQ(configuracao.ArquivoCertificado(), Caminho(QLatin1String(caso.Esperado)) + S("/cert/empresa.p12"));
        EXPECT_EQ(configuracao.PastaTrabalho(), dados);
    }
}

// A certificate that cannot be read is told to the user and recorded in the
// error log with the component's reason and the configured path.
TEST_F(CaminhosHostis, FalhaDoCertificadoFicaNoLogDeErros)
{
    ASSERT_NO_FATAL_FAILURE(Cadastrar());
    ASSERT_NO_FATAL_FAILURE(InstalarComponente("[Ambiente]\n[Certificado]\nArquivo=falta.p12\nSenha=senha\n"));
    const Saida r = Cli({S("solicitar-saldo"), S("todos")});
    EXPECT_NE(r.codigo, 0);
    const QString log = QString::fromUtf8(Ler(Caminho(S("LogErro.log"))));
    EXPECT_TRUE(log.contains(S("código 2 do componente: arquivo ausente ou ilegível")) && log.contains(S("falta.p12")))
        << log.toStdString();
}

} // namespace
