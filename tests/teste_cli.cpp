/*
 * Runs the drav-cli executable as a separate process against the test's database folder and checks
 * its exit status, standard output and standard error. Each test starts from the same seed: an
 * office and a company under establishment 1 and one worker in state 1, whose key is kept in
 * chave. AbrirMovimento then opens a collection period with a chosen date. Rodar drops the test's
 * connection, runs the program with --pasta set to the test folder, and reconnects so the test can
 * query what the run left. The tests expect 0 on success, 1 when a computation fails or a search
 * finds nothing, and 2 for usage errors, a missing open period and unexpected failures.
 */
#include "db/TIbxUtils.h"
#include "model/TTrabalhador.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "util/TUtilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// Outcome of one run: codigo and the two streams decoded as UTF-8, all filled by Rodar from the
// finished QProcess.
struct Execucao {
    int codigo = -1;
    QString saida, erros;
};

class LinhaDeComando : public ::testing::Test {
protected:
    // Seeds the bond every test computes or searches for: the office (type R) and the company
    // (type E), both under establishment 1, and one worker whose state is set to 1. chave keeps
    // that worker's key so tests can build arguments and expected output from it.
    void SetUp() override
    {
        InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        chave = InserirTrabalhador(b.Banco(), ChavePadrao());
        DefinirEstado(b.Banco(), chave, 1);
    }
    // Inserts the open collection period with the given ISO date. The date decides whether the
    // computation is on time, as with 2024-04-05, or late, as with 2024-06-20.
    void AbrirMovimento(const char* data)
    {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, '%1')")
                                 .arg(QLatin1String(data)));
    }
    // The program holds its database alone: the test lets go before running it.
    Execucao Rodar(const QStringList& argumentos)
    {
        b.Desconectar();
        QProcess p;
        p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                QStringList{QStringLiteral("--pasta"), b.Pasta()} + argumentos);
        // A run that does not finish within 60 s fails the test. Rodar still reconnects and
        // returns whatever status and output QProcess holds.
        EXPECT_TRUE(p.waitForFinished(60000));
        b.Conectar();
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    BancoTeste b;
    TChaveVinculo chave;
};

} // namespace

TEST_F(LinhaDeComando, CalculaOsParticipantesEmJson)
{
    AbrirMovimento("2024-04-05"); // on time: the earliest line is due on 05/04/2024
    const Execucao r = Rodar({QStringLiteral("calcular"), QStringLiteral("--json")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    // The JSON output is an array with one object per bond; only the seeded worker exists, so
    // there is exactly one.
    const QJsonArray lista = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    ASSERT_EQ(lista.size(), 1) << r.saida.toStdString();
    const QJsonObject v = lista[0].toObject();
    EXPECT_EQ(v[QStringLiteral("inscricao")].toString(), QStringLiteral("11222333000181"));
    EXPECT_EQ(v[QStringLiteral("pis")].toString(), QStringLiteral("12056412545"));
    EXPECT_EQ(v[QStringLiteral("admissao")].toString(), QStringLiteral("02/03/2015"));
    EXPECT_TRUE(v[QStringLiteral("calculado")].toBool());
    const QJsonObject l407 = v[QStringLiteral("linhas")].toObject()[QStringLiteral("407")].toObject();
    EXPECT_EQ(l407[QStringLiteral("deposito")].toString(), QStringLiteral("120.00")); // 8 % of 1500.00
    EXPECT_EQ(l407[QStringLiteral("contribuicao")].toString(), QStringLiteral("0.00"));
    EXPECT_EQ(l407[QStringLiteral("vencimento")].toString(), QStringLiteral("25/04/2024")); // ten days after
    const QJsonObject l408 = v[QStringLiteral("linhas")].toObject()[QStringLiteral("408")].toObject();
    EXPECT_EQ(l408[QStringLiteral("vencimento")].toString(), QString()) << "sem aviso indenizado";
    // Fine base: the deposits of 3000.00 and 1500.00; 40 % of it with its contribution.
    EXPECT_EQ(v[QStringLiteral("baseMulta")].toString(), QStringLiteral("360.00"));
    EXPECT_EQ(v[QStringLiteral("total")].toString(), QStringLiteral("540.00"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL")), 0)
        << "nada é gravado";

    // Without --json the same computation prints a table with a decimal comma, so the total reads
    // 540,00.
    const Execucao tabela = Rodar({QStringLiteral("calcular")});
    EXPECT_EQ(tabela.codigo, 0);
    EXPECT_TRUE(tabela.saida.contains(QLatin1String("Total: 540,00"))) << tabela.saida.toStdString();
}

TEST_F(LinhaDeComando, FalhasDizemOQueFaltou)
{
    // With no open period the command stops before any computation, with status 2.
    Execucao r = Rodar({QStringLiteral("calcular")});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("Não há movimento aberto"))) << r.erros.toStdString();

    AbrirMovimento("2024-06-20"); // late, and no index tables
    r = Rodar({QStringLiteral("calcular"), QStringLiteral("--json")});
    // A bond that cannot be computed gives status 1 and a message naming its PIS, the line and
    // code 372. In JSON it appears with calculado false, codigoErro set and no linhas.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erros.contains(QLatin1String("PIS 12056412545"))) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QLatin1String("linha 406"))) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("código 372"))) << r.erros.toStdString();
    const QJsonObject v = QJsonDocument::fromJson(r.saida.toUtf8()).array()[0].toObject();
    EXPECT_FALSE(v[QStringLiteral("calculado")].toBool());
    EXPECT_EQ(v[QStringLiteral("codigoErro")].toInt(), 372);
    EXPECT_FALSE(v.contains(QStringLiteral("linhas")));

    // A key typed on the command line is checked before any lookup: 31/02/2015 is not a real date,
    // so the status is 2.
    r = Rodar({QStringLiteral("calcular"), QStringLiteral("1"), QStringLiteral("11222333000181"),
               QStringLiteral("12056412545"), QStringLiteral("1"), QStringLiteral("31/02/2015")});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("Data de admissão inválida")));
    r = Rodar({QStringLiteral("importar")});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QLatin1String("uso:")));
}

// A key argument that is not exactly a number of its field is a usage error,
// never a search for key 0.
TEST_F(LinhaDeComando, ChaveQueNaoENumeroEErroDeUso)
{
    AbrirMovimento("2024-04-15");
    const QStringList valida{QStringLiteral("1"), QStringLiteral("11222333000181"), QStringLiteral("12056412545"),
                             QStringLiteral("1"), QStringLiteral("02/03/2015")};
    // Each case replaces one of the five key fields with text that is not exactly a value of it.
    // Field 0 is the leading value, then the inscription, the PIS, the category and the admission
    // date. The cases include a quote injection, hex, 2147483648 (one past the largest 32-bit
    // int), a trailing space, a sign, extra digits, a decimal, a five-digit year and trailing SQL.
    const struct {
        int campo;
        const char* valor;
    } casos[] = {
        {0, "1' OR '1'='1"},    {0, "0x1"},           {0, "2147483648"}, {0, "3"},           {1, "11222333000181 "},
        {1, "-11222333000181"}, {2, "1205641254500"}, {3, "1.0"},        {4, "02/03/20150"}, {4, "02/03/2015 OR 1=1"}};
    for (const auto& c : casos) {
        QStringList argumentos = valida;
        argumentos[c.campo] = QString::fromUtf8(c.valor);
        const Execucao r = Rodar(QStringList{QStringLiteral("calcular")} + argumentos);
        EXPECT_EQ(r.codigo, 2) << c.valor;
        EXPECT_TRUE(r.erros.contains(QStringLiteral("inválid"))) << c.valor << ": " << r.erros.toStdString();
        // None of these may reach the lookup, which would report the bond as not found.
        EXPECT_FALSE(r.erros.contains(QStringLiteral("Vínculo não encontrado"))) << c.valor;
    }
    // The well-formed key reaches the bond (its computation then fails for want of indices).
    const Execucao certa = Rodar(QStringList{QStringLiteral("calcular")} + valida);
    EXPECT_EQ(certa.codigo, 1) << certa.erros.toStdString();
    EXPECT_TRUE(certa.erros.contains(QLatin1String("PIS 12056412545"))) << certa.erros.toStdString();
}

// QProcess is run directly here because Rodar always passes b.Pasta(). An empty folder argument
// must end as a usage error with status 2.
TEST_F(LinhaDeComando, PastaVaziaEErroDeUso)
{
    b.Desconectar();
    QProcess p;
    p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
            {QStringLiteral("--pasta"), QString(), QStringLiteral("calcular")});
    ASSERT_TRUE(p.waitForFinished(60000));
    b.Conectar();
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("uso:"));
}

// A failure the command does not expect (here a table it reads is gone) ends
// with its message, an entry in the error log and exit status 2, never a crash.
TEST_F(LinhaDeComando, FalhaDoBancoTerminaComMensagemELog)
{
    AbrirMovimento("2024-04-15");
    // Dropping a table the calculation reads makes the failure come from the database layer rather
    // than from the command's own checks.
    b.Banco().ExecuteSQL(QStringLiteral("DROP TABLE VTQTBT15_DIA_UTIL"));
    const Execucao r = Rodar({QStringLiteral("calcular")});
    EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados")))
        << r.erros.toStdString();
    // "terminate called" is what the C++ runtime prints when an exception escapes main; its
    // absence shows the error was caught and reported.
    EXPECT_FALSE(r.erros.contains(QLatin1String("terminate called")));
    QFile log(b.Pasta() + QStringLiteral("/LogErro.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Tipo de Erro: EBancoDados"));
}

// The window's search on the command line: the rows and the key the tree selects.
TEST_F(LinhaDeComando, LocalizaEmpresasETrabalhadores)
{
    const Execucao empresa = Rodar(
        {QStringLiteral("localizar"), QStringLiteral("empresa"), QStringLiteral("nome"), QStringLiteral("empr")});
    ASSERT_EQ(empresa.codigo, 0) << empresa.erros.toStdString();
    // The output is tab separated with a header line, so one matching company gives exactly two
    // lines.
    const QStringList linhas = empresa.saida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << empresa.saida.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Razão Social\tInscrição\tChave"));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("EMPRESA\t"))) << linhas[1].toStdString();
    // The last column is the key the tree selects: establishment 1 followed by the CNPJ.
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("\t1 %1").arg(CNPJEmpresa))) << linhas[1].toStdString();

    const Execucao trabalhador = Rodar({QStringLiteral("localizar"), QStringLiteral("trabalhador"),
                                        QStringLiteral("pis"), QStringLiteral("0") + QString::number(chave.PIS)});
    ASSERT_EQ(trabalhador.codigo, 0) << trabalhador.erros.toStdString();
    EXPECT_TRUE(trabalhador.saida.contains(QStringLiteral("\t1 %1 %2 %3 %4\n")
                                               .arg(chave.Inscricao)
                                               .arg(chave.PIS)
                                               .arg(chave.Categoria)
                                               .arg(TUtilitarios::DataParaTexto(chave.DataAdmissao))))
        << trabalhador.saida.toStdString();

    // A wildcard is a plain character; an empty content and a wrong key are usage errors.
    EXPECT_EQ(
        Rodar({QStringLiteral("localizar"), QStringLiteral("empresa"), QStringLiteral("nome"), QStringLiteral("%")})
            .codigo,
        1);
    // Content of only a space counts as empty, giving status 2, and cpf is not a field the company
    // search accepts.
    EXPECT_EQ(
        Rodar({QStringLiteral("localizar"), QStringLiteral("empresa"), QStringLiteral("nome"), QStringLiteral(" ")})
            .codigo,
        2);
    EXPECT_EQ(
        Rodar({QStringLiteral("localizar"), QStringLiteral("empresa"), QStringLiteral("cpf"), QStringLiteral("1")})
            .codigo,
        2);
}

// Names stored as the forms keep them (as typed) are found whatever the case
// of the search; a wildcard stays a plain character.
TEST_F(LinhaDeComando, LocalizaNomesComoQuerQueTenhamSidoDigitados)
{
    InserirEstabelecimento(b.Banco(), 1, 11444777000161LL, QStringLiteral("Padaria Pao Quente Ltda"),
                           QStringLiteral("E"));
    // A second worker with another valid PIS, named in mixed case as a form would store it.
    auto maria = TrabalhadorValido(b.Banco(), ChavePadrao(CNPJEmpresa, OutroPISValido));
    maria->Nome = QStringLiteral("Maria da Conceicao");
    maria->Incluir();

    // The searches differ only in case or accents from the stored names. _ is the single-character
    // wildcard of SQL LIKE, so finding nothing for it shows it is matched as a plain character.
    const struct {
        const char* alvo;
        const char* conteudo;
        const char* nome; // the one row expected; none: nothing found
    } casos[] = {
        {"empresa", "padaria", "Padaria Pao Quente Ltda"},
        {"empresa", "PADARIA", "Padaria Pao Quente Ltda"},
        {"empresa", "Padaria", "Padaria Pao Quente Ltda"},
        {"trabalhador", "CONCEIÇÃO", "Maria da Conceicao"},
        {"empresa", "_", nullptr},
    };
    for (const auto& c : casos) {
        const Execucao r = Rodar({QStringLiteral("localizar"), QString::fromLatin1(c.alvo), QStringLiteral("nome"),
                                  QString::fromUtf8(c.conteudo)});
        const QStringList linhas = r.saida.split(u'\n', Qt::SkipEmptyParts);
        // A null nome marks a search that must find nothing: status 1 and message 990092 on
        // standard error.
        if (!c.nome) {
            EXPECT_EQ(r.codigo, 1) << c.conteudo;
            EXPECT_TRUE(r.erros.contains(QStringLiteral("990092"))) << r.erros.toStdString();
            continue;
        }
        EXPECT_EQ(r.codigo, 0) << c.conteudo << r.erros.toStdString();
        ASSERT_EQ(linhas.size(), 2) << c.conteudo << r.saida.toStdString();
        EXPECT_TRUE(linhas[1].startsWith(QString::fromLatin1(c.nome) + u'\t')) << linhas[1].toStdString();
    }
}

// Every start brings the database up to date, the command line's too: an
// older database opened by drav-cli comes out at the current version with
// what the upgrade adds.
TEST_F(LinhaDeComando, BancoAntigoEAtualizadoNaPartida)
{
    // Older than the last step, without the occupations it adds.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO IN ('001115', '002212', "
                                        "'002239', '005135', '005136', '005143', '005153')"));
    // Marking the database as version 2.0.3 makes the next start run the later upgrade steps.
    // Afterwards the version must read 2.0.5 and all seven deleted occupation codes must be back.
    b.Banco().ExecuteSQL(QStringLiteral(
        "UPDATE VTQTBT22_PARAMETRO_SISTEMA SET CO_VERSAO_SISTEMA = '2.0.3', DT_VERSAO_SISTEMA = '2007-01-01'"));
    // chaves is used only to start the program; the upgrade happens at start-up, before the
    // command runs.
    const Execucao r = Rodar({QStringLiteral("chaves")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT TRIM(CO_VERSAO_SISTEMA) FROM VTQTBT22_PARAMETRO_SISTEMA")),
              QStringLiteral("2.0.5"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO IN ('001115', '002212', '002239', "
                                      "'005135', '005136', '005143', '005153')")),
              7);
}
