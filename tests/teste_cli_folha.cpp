/*
 * Runs drav-cli importar-folha as a separate process against a database prepared by
 * GeradorFolha::PrepararBanco, then checks the exit code, both output streams and the stored rows.
 * Each test writes generated lines to DRAV.re in the database folder. Rodar releases the database,
 * runs the program on that file, waits up to 120 seconds, reconnects and returns code, stdout and
 * stderr. The tests cover a first import, a re-import that needs --sobre, rejected files whose
 * findings are listed, and wrong usage.
 */
#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "support/GeradorFolha.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace G = GeradorFolha;

namespace {

// codigo starts at -1 and is overwritten with the process exit code.
struct Execucao {
    int codigo = -1;
    QString saida, erros;
};

class ImportarFolhaCli : public ::testing::Test {
protected:
    BancoTeste b;
    // This initializer reads b. It works because b is declared first, and members are initialized
    // in declaration order.
    QString Caminho = b.Pasta() + QStringLiteral("/DRAV.re");

    void SetUp() override { G::PrepararBanco(b.Banco()); }
    // The program holds its database alone: the test lets go before running it.
    Execucao Rodar(const QStringList& argumentos)
    {
        b.Desconectar();
        QProcess p;
        p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                QStringList{QStringLiteral("--pasta"), b.Pasta(), QStringLiteral("importar-folha")} + argumentos);
        // The exit code and both streams are read after the wait, once the database has been
        // reconnected.
        EXPECT_TRUE(p.waitForFinished(120000));
        b.Conectar();
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Counts every bond row, not only those from the last import.
    int Vinculos() const { return b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO")); }
};

TEST_F(ImportarFolhaCli, CarregaERecusaSobreOCadastroSemAOpcao)
{
    // The generated file loads three bonds. The run exits 0, and stderr still mentions
    // "solicitação de saldo".
    G::Gravar(Caminho, G::Linhas({3, 2, 0, false}));
    Execucao r = Rodar({Caminho});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Importação concluída"))) << r.saida.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("solicitação de saldo"))) << r.erros.toStdString();
    EXPECT_EQ(Vinculos(), 3);

    // A registration exists now: only with --sobre.
    G::Gravar(Caminho, G::Linhas({4, 2, 0, false}));
    // A second file over an existing registration exits 2 and names --sobre, leaving three bonds.
    // With --sobre it loads, and the count becomes 4, not 7.
    r = Rodar({Caminho});
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("--sobre"))) << r.erros.toStdString();
    EXPECT_EQ(Vinculos(), 3);
    r = Rodar({Caminho, QStringLiteral("--sobre")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(Vinculos(), 4);
}

// Each finding a line, its message whole: the payment date outside the
// window names the edital's window in place of the message's "&".
TEST_F(ImportarFolhaCli, ArquivoRecusadoListaOsAchados)
{
    struct Caso {
        int linha;
        int posicao;
        QString texto;
        QString achado;
    };
    const Caso casos[] = {
        {2, 149, QStringLiteral("999999"), QStringLiteral("linha 3 [40] 990337")}, // no such occupation
        {0, 0, G::Cabecalho(G::CNPJResponsavel, QDate(2024, 7, 15)),
         QStringLiteral("linha 1 [00] 990201 - Data de recolhimento fora do período permitido. Informe uma data no "
                        "período de 10/05/2024 à 09/06/2024.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.achado.toStdString());
        QStringList linhas = G::Linhas({3, 2, 0, false});
        // A position of 0 replaces the whole line. Otherwise G::Trocar writes the text at that
        // position; for example, "999999" at position 149 of line index 2 gives the finding "linha
        // 3 [40] 990337".
        linhas[c.linha] = c.posicao ? G::Trocar(linhas[c.linha], c.posicao, c.texto) : c.texto;
        G::Gravar(Caminho, linhas);
        const Execucao r = Rodar({Caminho});
        // A file with findings exits 1, unlike the usage errors, which exit 2.
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.erros.contains(c.achado)) << r.erros.toStdString();
        EXPECT_FALSE(r.erros.contains(u'&')) << r.erros.toStdString();
        // A rejected file loads no bonds and leaves one inconsistency row for file number 1.
        EXPECT_EQ(Vinculos(), 0);
        EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")), 1);
    }
}

TEST_F(ImportarFolhaCli, UsoErrado)
{
    // No arguments, --sobre alone, or two paths all exit 2.
    for (const QStringList& a :
         {QStringList{}, QStringList{QStringLiteral("--sobre")}, QStringList{QStringLiteral("a"), QStringLiteral("b")}})
        EXPECT_EQ(Rodar(a).codigo, 2) << a.join(u' ').toStdString();
}

} // namespace
