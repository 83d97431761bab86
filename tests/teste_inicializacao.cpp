/*
 * Tests start-up. TConfiguracao turns KVTA.ini lines into settings, and TInicializacao opens the
 * connection into a TContexto, reads dates from the database, prepares the temporary folder and
 * closes it all with Encerrar. The Inicio fixture routes everything shown to the user into a
 * TInterfaceRoteirizada whose Mostrados list the tests inspect. IniciarNoTopo replays the
 * program's top level: an exception from IniciarConexao goes to TratarExcecao, which shows it and
 * writes it to the error log that LogErro reads back.
 */
#include "app/TConfiguracao.h"
#include "app/TContexto.h"
#include "app/TInicializacao.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "util/TUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into the list of lines TConfiguracao::Ler takes.
TConfiguracao Ler(std::initializer_list<const char*> linhas)
{
    QStringList l;
    for (const char* s : linhas)
        l << QString::fromUtf8(s);
    return TConfiguracao::Ler(l);
}

} // namespace

// Without a key, the defaults are S, N and false. The cases show that a flag's value must be
// exactly S after the '=', compared upper-cased, with no spaces allowed before or after it. A key
// counts even after ';'. For SELECIONA_ARQUIVO_NEXILO, an N on any line wins over an S, whichever
// line comes first. A bare key with no '=' sets nothing.
TEST(Configuracao, ChavesComoOSistemaLe)
{
    const struct {
        std::initializer_list<const char*> linhas;
        const char* seleciona;
        const char* grava;
        bool logSql;
    } casos[] = {
        {{}, "S", "N", false},
        {{"[KVTA]", "OUTRA=1"}, "S", "N", false},
        {{"GRAVA_ARQUIVO = S"}, "S", "N", false}, // the value " S" is not "S"
        {{"GRAVA_ARQUIVO=S"}, "S", "S", false},
        {{"LOGSQL=s"}, "S", "N", true},                     // compared upper-cased
        {{";SELECIONA_ARQUIVO_NEXILO=N"}, "N", "N", false}, // the key counts anywhere in a line
        {{"SELECIONA_ARQUIVO_NEXILO=N", "SELECIONA_ARQUIVO_NEXILO=S"}, "N", "N", false},
        {{"SELECIONA_ARQUIVO_NEXILO=S", "SELECIONA_ARQUIVO_NEXILO=n"}, "N", "N", false},
        {{"LOGSQL=S ", "GRAVA_ARQUIVO=SIM"}, "S", "N", false},
        {{"LOGSQL"}, "S", "N", false},
    };
    for (const auto& c : casos) {
        QStringList linhas;
        for (const char* l : c.linhas)
            linhas << QString::fromUtf8(l);
        const TConfiguracao cfg = TConfiguracao::Ler(linhas);
        const std::string contexto = linhas.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(cfg.SelecionaArquivo, QLatin1String(c.seleciona)) << contexto;
        EXPECT_EQ(cfg.GravaArquivo, QLatin1String(c.grava)) << contexto;
        EXPECT_EQ(cfg.LogSQL, c.logSql) << contexto;
    }
    // Unlike the flags, BancoDados is taken with its surrounding spaces removed.
    EXPECT_EQ(Ler({"BANCO_DADOS = servidor:/dados/DRAV.FDB "}).BancoDados, QStringLiteral("servidor:/dados/DRAV.FDB"));
    // The wait for a record in use: whole seconds from 1 to 600, else the default.
    for (const auto& [linha, segundos] :
         std::initializer_list<std::pair<const char*, int>>{{"ESPERA_BLOQUEIO=5", 5},
                                                            {"ESPERA_BLOQUEIO = 600 ", 600},
                                                            {"ESPERA_BLOQUEIO=0", 0},
                                                            {"ESPERA_BLOQUEIO=601", 0},
                                                            {"ESPERA_BLOQUEIO=-3", 0},
                                                            {"ESPERA_BLOQUEIO=dez", 0}}) {
        // The parsed field holds 0 for zero, out-of-range, negative or non-numeric values. Spaces
        // around the key and value are allowed, as "= 600 " shows.
        EXPECT_EQ(Ler({linha}).EsperaBloqueio, segundos) << linha;
        // A value out of range is an error that names the key, never a silent default.
        EXPECT_EQ(Ler({linha}).Erro.contains(QLatin1String("ESPERA_BLOQUEIO")), segundos == 0) << linha;
    }
}

namespace {

class Inicio : public ::testing::Test {
protected:
    // Every message shown during a test lands in roteiro. TearDown clears the route so that it
    // does not outlive the fixture.
    void SetUp() override { DefinirInterfaceUsuario(&roteiro); }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }
    void EscreverIni(const QByteArray& conteudo)
    {
        // The file is truncated, so each call replaces the previous contents.
        QFile ini(b.Pasta() + QStringLiteral("/KVTA/KVTA.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(conteudo);
    }
    // The start as the program's top level makes it: a failure is raised,
    // then shown and logged there. Whether the connection was made.
    bool IniciarNoTopo(TContexto& contexto)
    {
        try {
            return TInicializacao::IniciarConexao(contexto);
        } catch (const std::exception& e) {
            // Nothing may be shown before TratarExcecao; showing the error is the top level's job.
            EXPECT_TRUE(roteiro.Mostrados.isEmpty()) << "the start itself shows nothing";
            TUtilitarios::TratarExcecao(QStringLiteral("CallMainForm"), e, true);
            return false;
        }
    }

    QString LogErro()
    {
        QFile f(TUtilitarios::CaminhoLogErro());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The test database starts unconnected here; tests that need rows connect with Conectar and
    // disconnect before the start.
    BancoTeste b{false};
    TInterfaceRoteirizada roteiro;
};

} // namespace

TEST_F(Inicio, ConectaELeChavesEDatas)
{
    EscreverIni("[KVTA]\r\nSELECIONA_ARQUIVO_NEXILO=N\r\nGRAVA_ARQUIVO=S\r\nLOGSQL=S\r\n");
    b.Conectar();
    // The row is written on the test's own connection, which is then closed, so IniciarConexao
    // must read DataPagamento from the stored row.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, '2024-05-20')"));
    b.Desconectar();
    TContexto contexto;
    ASSERT_TRUE(TInicializacao::IniciarConexao(contexto));
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    EXPECT_EQ(contexto.Configuracao.SelecionaArquivo, QStringLiteral("N"));
    EXPECT_EQ(contexto.Configuracao.GravaArquivo, QStringLiteral("S"));
    EXPECT_TRUE(contexto.Banco().LogSQL);
    EXPECT_EQ(contexto.DataPagamento, EncodeDate(2024, 5, 20));
    EXPECT_EQ(contexto.DataEditalProrata, DataNula);
    EXPECT_FALSE(TInicializacao::ExisteEmpresa(contexto));
    // Encerrar leaves the connection closed.
    TInicializacao::Encerrar(contexto);
    EXPECT_FALSE(contexto.Banco().Connected);
}

TEST_F(Inicio, ConfiguracaoAusenteAvisaENaoTocaNoBanco)
{
    // Without the ini file, the start returns false without showing anything or connecting. The
    // text and title are public so the front end can show them.
    QFile::remove(b.Pasta() + QStringLiteral("/KVTA/KVTA.ini"));
    TContexto contexto;
    EXPECT_FALSE(TInicializacao::IniciarConexao(contexto));
    EXPECT_TRUE(roteiro.Mostrados.isEmpty()) << "the front end tells it";
    EXPECT_EQ(TInicializacao::TextoSemConfiguracao, QStringLiteral("Arquivo KVTA.ini não existente."));
    EXPECT_EQ(TInicializacao::TituloSemConfiguracao, QStringLiteral("DRAV Eletrônica - Arquivo não encontrado"));
    EXPECT_FALSE(contexto.Banco().Connected);
}

TEST_F(Inicio, BancoAusenteOuCorrompidoVaiAoLogDeErros)
{
    const QByteArray lixo = QByteArray("isto não é um banco de dados").repeated(400);
    for (const bool corromper : {false, true}) {
        // Mostrados is cleared on each pass so the size check counts only that attempt. The error
        // log is not cleared, so it collects both attempts, hence the count of 2.
        roteiro.Mostrados.clear();
        QFile::remove(b.Arquivo());
        // The first pass leaves no file at all. The second writes non-database bytes that the
        // start must refuse and must not alter.
        if (corromper) {
            QFile f(b.Arquivo());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lixo);
        }
        TContexto contexto;
        EXPECT_FALSE(IniciarNoTopo(contexto));
        ASSERT_EQ(roteiro.Mostrados.size(), 1);
        EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(
            QLatin1String("Ocorreu um erro ao tentar acessar o banco de dados.")));
        // The engine's own words follow, for the user or support to act on.
        EXPECT_TRUE(roteiro.Mostrados[0].Texto.contains(QLatin1String("\nDetalhe: "))) << corromper;
        EXPECT_EQ(roteiro.Mostrados[0].Titulo, QStringLiteral("DRAV Eletrônica"));
    }
    EXPECT_EQ(LogErro().count(QStringLiteral("Erro Técnico: ")), 2);
    QFile f(b.Arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), lixo) << "o arquivo do usuário não é alterado";
}

TEST_F(Inicio, BancoEmUsoPorOutroProgramaDizOMotivo)
{
    QProcess outro;
    // The test waits up to 20 s for the helper's first output before starting. Afterwards it
    // closes the helper's standard input and waits up to 10 s for it to exit.
    outro.start(ExecutavelTeste(QStringLiteral("segurar_banco")), {b.Arquivo()});
    ASSERT_TRUE(outro.waitForReadyRead(20000));
    TContexto contexto;
    EXPECT_FALSE(IniciarNoTopo(contexto));
    outro.closeWriteChannel();
    outro.waitForFinished(10000);
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.contains(QLatin1String("em uso por outro programa")));
    EXPECT_TRUE(LogErro().contains(QLatin1String("Tipo de Erro: EBancoDados")));
}

TEST_F(Inicio, BancoConfiguradoNoIni)
{
    const QString outro = b.Pasta() + QStringLiteral("/outro.fdb");
    ASSERT_TRUE(QFile::rename(b.Arquivo(), outro));
    // BANCO_DADOS points at the renamed file. With no ESPERA_BLOQUEIO, the connection gets
    // TIbxUtils::EsperaBloqueioPadrao. A second context then checks that 3 is applied after the
    // first one is closed.
    EscreverIni("BANCO_DADOS=" + outro.toUtf8() + "\n");
    TContexto contexto;
    ASSERT_TRUE(TInicializacao::IniciarConexao(contexto));
    EXPECT_EQ(contexto.Banco().DatabaseName, outro);
    EXPECT_EQ(contexto.Banco().EsperaBloqueio, TIbxUtils::EsperaBloqueioPadrao);
    TInicializacao::Encerrar(contexto);
    EscreverIni("BANCO_DADOS=" + outro.toUtf8() + "\nESPERA_BLOQUEIO=3\n");
    TContexto outroContexto;
    ASSERT_TRUE(TInicializacao::IniciarConexao(outroContexto));
    EXPECT_EQ(outroContexto.Banco().EsperaBloqueio, 3);
    TInicializacao::Encerrar(outroContexto);
}

TEST_F(Inicio, PastaTemporariaEsvaziadaOuCriada)
{
    // The first call creates the folder. After a file and a subfolder are added, the second call
    // removes the file but keeps the subfolder.
    const QString temp = TInicializacao::PastaTemporaria();
    TInicializacao::PrepararPastaTemporaria();
    EXPECT_TRUE(QDir(temp).exists());
    QFile f(temp + QStringLiteral("/sobra.KVT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir().mkpath(temp + QStringLiteral("/sub"));
    TInicializacao::PrepararPastaTemporaria();
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("/sobra.KVT")));
    EXPECT_TRUE(QDir(temp + QStringLiteral("/sub")).exists());
}

TEST_F(Inicio, EmpresaCadastradaDispensaOAssistente)
{
    TContexto contexto;
    ASSERT_TRUE(TInicializacao::IniciarConexao(contexto));
    EXPECT_FALSE(TInicializacao::ExisteEmpresa(contexto));
    // ExisteEmpresa turns true as soon as VTQTBG02_EMPRESA has a row.
    contexto.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                               "IC_ESTADO_EMPRESA) VALUES (1, 191, 'A')"));
    EXPECT_TRUE(TInicializacao::ExisteEmpresa(contexto));
    TInicializacao::Encerrar(contexto);
}

// A reconnect keeps the same connection object: what was made on it before
// still works afterwards.
TEST_F(Inicio, ReconectarNaoDeixaObjetoComConexaoPerdida)
{
    TContexto contexto;
    ASSERT_TRUE(TInicializacao::IniciarConexao(contexto));
    // Addresses are taken before the second IniciarConexao. Both the context's connection and the
    // tree's Utils must still point to the same object, which must still run a query.
    TIbxUtils* antes = &contexto.Banco();
    TArvore& arvore = contexto.Arvore();
    ASSERT_TRUE(TInicializacao::IniciarConexao(contexto));
    EXPECT_EQ(&contexto.Banco(), antes);
    EXPECT_EQ(arvore.Utils, antes);
    EXPECT_EQ(contexto.Banco().OpenQuery(QStringLiteral("SELECT 1 FROM RDB$DATABASE"))->RecordCount(), 1);
    TInicializacao::Encerrar(contexto);
}
