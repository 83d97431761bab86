/*
 * Tests employer guides (TGuiaEmpresa) and worker records (TGuiaTrabalhador) kept on a BancoTeste
 * database and keyed by a 48-character line. Two helpers store a fixed employer guide or one
 * worker under a given line. Each test then reads the data back through LocalizarPorCodigo or
 * ListarTrabalhadores, or counts rows in VTQTBG08_GUIA_TOTALIZADORA and VTQTBG09_GUIA_INDIVIDUAL
 * through Contar. Every test builds its own BancoTeste, so no rows carry over from one test to the
 * next.
 */
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "guides/TGuiaEmpresa.h"
#include "guides/TGuiaTrabalhador.h"
#include "support/BancoTeste.h"
#include "util/ENegocio.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Forty-eight nines, the same length as Definitiva, so both can serve as line keys side by side.
const QString Provisoria = QString(48, QLatin1Char('9'));
const QString Definitiva = S("858200000015702390200501070010037011222330000001");

// The ASSERT_TRUE here returns only from this void helper, so a failed Gravar is reported but the
// calling test still runs on.
void GravarEmpresa(TIbxUtils& banco, const QString& linha)
{
    TGuiaEmpresa g(banco);
    g.LinhaDigitavel = linha;
    g.TipoInscricao = 1;
    g.Inscricao = 11222333000181LL;
    g.RazaoSocial = S("EMPRESA TESTE");
    g.Uf = S("DF");
    g.Cep = 70000000;
    g.Fpas = 515;
    g.DataRecolhimento = EncodeDate(2005, 1, 7);
    ASSERT_TRUE(g.Gravar());
}

// Only Valores[0] and Valores[19] are set, so a worker's Total is the deposit plus 0.01; the
// result of Gravar is not checked.
void GravarTrabalhador(TIbxUtils& banco, const QString& linha, qint64 pis, int categoria, const char* deposito)
{
    TGuiaTrabalhador t(banco);
    t.LinhaDigitavel = linha;
    t.Pis = pis;
    t.DataAdmissao = EncodeDate(2000, 3, 1);
    t.Categoria = categoria;
    t.Nome = S("JOSE DA SILVA");
    t.BaseMulta = *Decimal::Ler(S("900.00"));
    t.Valores[0] = *Decimal::Ler(S(deposito));
    t.Valores[19] = *Decimal::Ler(S("0.01"));
    t.Gravar();
}

} // namespace

TEST(Guias, EmpresaGravadaELocalizadaPelaLinhaDigitavel)
{
    BancoTeste b;
    GravarEmpresa(b.Banco(), Definitiva);

    TGuiaEmpresa g(b.Banco());
    g.LinhaDigitavel = Definitiva;
    ASSERT_TRUE(g.LocalizarPorCodigo());
    EXPECT_EQ(g.RazaoSocial, S("EMPRESA TESTE"));
    EXPECT_EQ(g.Inscricao, 11222333000181LL);
    EXPECT_EQ(g.DataRecolhimento, EncodeDate(2005, 1, 7));
    // A guide stored without bank data reads back with DataNula as its settlement date and an
    // empty Banco.
    EXPECT_EQ(g.DataQuitacao, DataNula);
    EXPECT_TRUE(g.Banco.isEmpty());

    g.LinhaDigitavel = Provisoria;
    EXPECT_FALSE(g.LocalizarPorCodigo());
    // With an empty line both writes refuse, and the count below shows that neither added a row.
    g.LinhaDigitavel.clear();
    EXPECT_FALSE(g.Gravar());
    EXPECT_FALSE(g.GravarDadosBancarios());
    EXPECT_EQ(b.Contar(S("FROM VTQTBG08_GUIA_TOTALIZADORA")), 1);
}

// The operator's copy completes an existing guide with the bank data only; a
// guide this installation never wrote is stored whole.
TEST(Guias, DadosBancariosCompletamAGuiaOuCriamUmaNova)
{
    BancoTeste b;
    GravarEmpresa(b.Banco(), Definitiva);

    TGuiaEmpresa g(b.Banco());
    g.LinhaDigitavel = Definitiva;
    g.RazaoSocial = S("NOME DA OPERADORA");
    g.Banco = S("104");
    g.Agencia = S("00123");
    g.DataQuitacao = EncodeDate(2005, 1, 10);
    g.DataProcessamento = EncodeDate(2005, 1, 11);
    ASSERT_TRUE(g.GravarDadosBancarios());
    // No guide is stored under Provisoria, so this call stores a whole new one, with the
    // operator's company name.
    g.LinhaDigitavel = Provisoria;
    ASSERT_TRUE(g.GravarDadosBancarios());

    TGuiaEmpresa lida(b.Banco());
    lida.LinhaDigitavel = Definitiva;
    ASSERT_TRUE(lida.LocalizarPorCodigo());
    EXPECT_EQ(lida.RazaoSocial, S("EMPRESA TESTE"));
    EXPECT_EQ(lida.Banco, S("104"));
    // The branch was given as "00123" and reads back as "123", so leading zeros are not kept.
    EXPECT_EQ(lida.Agencia, S("123"));
    EXPECT_EQ(lida.DataProcessamento, EncodeDate(2005, 1, 11));
    lida.LinhaDigitavel = Provisoria;
    ASSERT_TRUE(lida.LocalizarPorCodigo());
    EXPECT_EQ(lida.RazaoSocial, S("NOME DA OPERADORA"));

    // Storing the guide again (a new generation) forgets the bank data.
    GravarEmpresa(b.Banco(), Definitiva);
    lida.LinhaDigitavel = Definitiva;
    ASSERT_TRUE(lida.LocalizarPorCodigo());
    EXPECT_TRUE(lida.Banco.isEmpty());
}

TEST(Guias, TrabalhadorGravadoDuasVezesFicaNumaLinha)
{
    BancoTeste b;
    GravarTrabalhador(b.Banco(), Definitiva, 12056412545LL, 1, "10.00");
    GravarTrabalhador(b.Banco(), Definitiva, 12056412545LL, 1, "25.50");
    // The same PIS and category written twice share one row, and the later deposit (25.50) wins;
    // category 2 adds a second row.
    GravarTrabalhador(b.Banco(), Definitiva, 12056412545LL, 2, "1.00"); // second bond, other category

    TGuiaTrabalhador t(b.Banco());
    t.LinhaDigitavel = Definitiva;
    ASSERT_TRUE(t.ListarTrabalhadores());
    ASSERT_EQ(t.QuantidadeRegistros(), 2);
    EXPECT_EQ(t.Categoria, 1);
    EXPECT_EQ(t.Valores[0], *Decimal::Ler(S("25.50")));
    EXPECT_EQ(t.BaseMulta, *Decimal::Ler(S("900.00")));
    // Traced: 25.50 from Valores[0] plus 0.01 from Valores[19] gives 25.51; the 900.00 in
    // BaseMulta adds nothing.
    EXPECT_EQ(t.Total(), *Decimal::Ler(S("25.51"))); // the fine base is not paid
    EXPECT_EQ(t.DataAdmissao, EncodeDate(2000, 3, 1));
    // Proximo moves to the next listed worker, the category 2 row.
    t.Proximo();
    EXPECT_EQ(t.Categoria, 2);
}

// A guide written under the provisional line moves with its workers to the
// line of its real bar code; other guides stay where they are.
TEST(Guias, TrabalhadoresAcompanhamACodigoDeBarrasDefinitivo)
{
    BancoTeste b;
    // A separate guide whose single worker must stay under its own line.
    const QString outra = S("858000000000002390200501070010037011222330000002");
    GravarEmpresa(b.Banco(), Provisoria);
    GravarTrabalhador(b.Banco(), Provisoria, 12056412545LL, 1, "10.00");
    GravarTrabalhador(b.Banco(), Provisoria, 10000000016LL, 1, "20.00");
    GravarEmpresa(b.Banco(), outra);
    GravarTrabalhador(b.Banco(), outra, 12056412545LL, 1, "5.00");

    TGuiaEmpresa g(b.Banco());
    g.LinhaDigitavel = Provisoria;
    // Besides moving the rows, the call also changes the object's own LinhaDigitavel to the new
    // line.
    g.AlterarCodigoBarras(Provisoria, Definitiva);
    EXPECT_EQ(g.LinhaDigitavel, Definitiva);

    // Both workers under Provisoria moved to Definitiva, while the worker under the other guide
    // stayed put.
    EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '") + Definitiva + S("'")), 2);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '") + Provisoria + S("'")), 0);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '") + outra + S("'")), 1);
    g.LinhaDigitavel = Definitiva;
    EXPECT_TRUE(g.LocalizarPorCodigo());

    // No guide under the old line: nothing to move, and the caller learns it.
    EXPECT_THROW(g.AlterarCodigoBarras(Provisoria, S("1")), ENegocio);

    // Deleting the Definitiva guide also removes its two workers, so only the other guide and its
    // one worker remain.
    g.ExcluirGuia();
    EXPECT_EQ(b.Contar(S("FROM VTQTBG08_GUIA_TOTALIZADORA")), 1);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL")), 1);
}
