/*
 * Tests that a simulation of the open movement gives, per company and per bond, the totals the
 * calculator gives, and that it stores nothing except the findings of refused bonds. It also tests
 * the "simular" command's JSON and column output. Each test builds a fresh Movimento fixture with
 * six bonds, changes some of its rows, and then reads the result through TSimulacao::Simular or
 * through RodarCli. Estados and Achados read the database back to check which bonds still take
 * part and which findings were written.
 */
#include "calc/TCalculo.h"
#include "db/TIbxUtils.h"
#include "exchange/TSimulacao.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"
#include "support/MovimentoTeste.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Two companies of three participating bonds each; the bonds' amounts differ
// so that a total taken from the wrong bond shows.
struct Movimento {
    Movimento()
    {
        MovimentoTeste::Inserir(b.Banco(), {2, 3, 2});
        for (int i = 0; i < 6; ++i) {
            // Integer division puts bonds 0–2 in company 1 and bonds 3–5 in company 2; PIS runs
            // 1..6. Bond i gets remuneration 1000+250·i and balance 10000+3000·i, so bond 1 has
            // 1250 and 13000.
            chaves[i] = {1, MovimentoTeste::CNPJ(i / 3 + 1), MovimentoTeste::PIS(i + 1), 1, EncodeDate(2015, 3, 2)};
            b.Banco().ExecuteSQL(
                S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_RESCISAO = ?, VR_SALDO_RESCISORIO = ? "
                  "WHERE ")
                    + TChaveVinculo::Condicao(),
                TParametros{TParametro(Decimal(1000 + 250 * i)), TParametro(Decimal(10000 + 3000 * i))}
                    + chaves[i].Parametros());
        }
    }
    TSimulacao Simular(const TChaveVinculo& escopo = {}, TDateTime pagamento = MovimentoTeste::DataPagamento())
    {
        return TSimulacao::Simular(b.Banco(), pagamento, EncodeDate(2024, 4, 2), escopo);
    }
    QString Estados() const
    {
        // LIST with an empty separator joins one state character per bond in PIS order, so all six
        // bonds in state 1 read "111111".
        return b.Valor(S("SELECT LIST(IC_ESTADO_MOVIMENTO, '') FROM (SELECT IC_ESTADO_MOVIMENTO FROM "
                         "VTQTBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS)"));
    }
    QString Achados() const
    {
        return b.Valor(S("SELECT LIST(NU_MENSAGEM, ',') FROM (SELECT NU_MENSAGEM FROM VTQTBG18_INCONSISTENCIA_ARQUIVO "
                         "WHERE NU_ARQUIVO = 3 ORDER BY CO_PIS_INCONSISTENCIA, NU_MENSAGEM)"));
    }
    // What the calculator gives for the bond on its own.
    Decimal TotalCalculado(const TChaveVinculo& chave)
    {
        TVinculo v(b.Banco());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(v.CarregarPorChave(chave));
        TCalculo calculo(b.Banco());
        EXPECT_TRUE(calculo.Calcular(&v));
        return calculo.Total();
    }

    BancoTeste b;
    TChaveVinculo chaves[6];
};

// Returns the business error's code, or an empty string when f does not throw; any other exception
// propagates.
QString Codigo(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ENegocio& e) {
        return e.Codigo();
    }
    return {};
}

} // namespace

// Every scope gives, per company and per bond, what the calculator gives for
// the same bonds; the company totals are the sums of their bonds; nothing is stored.
TEST(Simulacao, EscoposSomamOQueOCalculoDaPorVinculo)
{
    Movimento t;
    Decimal esperado[6];
    for (int i = 0; i < 6; ++i)
        esperado[i] = t.TotalCalculado(t.chaves[i]);
    // Guards the fixture itself: if two bonds had equal totals, a total read from the wrong bond
    // would go unnoticed.
    ASSERT_NE(esperado[0], esperado[1]);

    struct Caso {
        const char* nome;
        TChaveVinculo escopo;
        QList<int> vinculos; // the bonds expected, by company in order
    };
    TChaveVinculo empresa2 = t.chaves[3];
    // With PIS zeroed the key selects the whole of company 2, which the case expects to yield
    // bonds 3, 4 and 5.
    empresa2.PIS = 0;
    const Caso casos[] = {
        {"todos", {}, {0, 1, 2, 3, 4, 5}},
        {"uma empresa", empresa2, {3, 4, 5}},
        {"um vínculo", t.chaves[4], {4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TSimulacao s = t.Simular(c.escopo);
        EXPECT_EQ(s.Falhas, 0);
        EXPECT_EQ(s.DataPagamento, MovimentoTeste::DataPagamento());
        QList<int> vistos;
        Decimal geral;
        for (const TEmpresaSimulada& e : s.Empresas) {
            Decimal soma;
            for (const TVinculoSimulado& v : e.Vinculos) {
                // std::find returns the end pointer when the key is none of the six, giving 6,
                // which the ASSERT rejects.
                const int i = static_cast<int>(std::find(t.chaves, t.chaves + 6, v.Chave) - t.chaves);
                ASSERT_LT(i, 6);
                vistos << i;
                EXPECT_EQ(e.Inscricao, v.Chave.Inscricao);
                EXPECT_EQ(v.Total(), esperado[i]) << i;
                EXPECT_EQ(v.Nome, S("TRABALHADOR %1").arg(i + 1));
                soma += v.Total();
            }
            EXPECT_EQ(e.Total, soma);
            EXPECT_EQ(e.Nome, S("EMPRESA %1").arg(e.Inscricao == MovimentoTeste::CNPJ(1) ? 1 : 2));
            geral += soma;
        }
        // The comparison is ordered, so it also checks that companies and their bonds come out in
        // key order.
        EXPECT_EQ(vistos, c.vinculos);
        EXPECT_EQ(s.Total(), geral);
    }
    // States unchanged, no deposit values, no protocol and the single opening row still present
    // show that the simulation wrote nothing.
    EXPECT_EQ(t.Estados(), S("111111"));
    EXPECT_EQ(t.b.Contar(S("FROM VTQTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NOT NULL")), 0);
    EXPECT_EQ(t.b.Contar(S("FROM VTQTBG13_PROTOCOLO")), 0);
    EXPECT_EQ(t.b.Contar(S("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_EQ(t.Achados(), QString());
}

// Without an open movement or a participant in the scope nothing runs.
TEST(Simulacao, SemMovimentoOuSemParticipanteNaoSimula)
{
    Movimento t;
    Cenario::DefinirEstado(t.b.Banco(), t.chaves[1], 0);
    TChaveVinculo empresa1 = t.chaves[0];
    empresa1.PIS = 0;
    // Bond 1 is set to state 0 and bonds 0 and 2 to state 2, so company 1 has no participant left;
    // reading by PIS gives "202111" at the end.
    for (int i : {0, 2})
        Cenario::DefinirEstado(t.b.Banco(), t.chaves[i], 2);
    // A null payment date fails before any scope is looked at.
    EXPECT_EQ(Codigo([&] { t.Simular({}, DataNula); }), S("FE0062"));
    EXPECT_EQ(Codigo([&] { t.Simular(empresa1); }), S("FE0108")) << "closed and unmarked bonds do not take part";
    EXPECT_EQ(Codigo([&] { t.Simular(t.chaves[1]); }), S("FE0108"));
    EXPECT_EQ(t.Estados(), S("202111"));
}

// A bond that fails a check or whose fine base is below its category's
// minimum leaves the movement with its finding; a bond without a fine base is
// never compared; the others stay and are still computed.
TEST(Simulacao, RecusadosSaemDoMovimentoComSeusAchados)
{
    Movimento t;
    TIbxUtils& banco = t.b.Banco();
    // Bond 0 gets a dispute date that makes one of its checks fail.
    banco.ExecuteSQL(S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2024-04-30' WHERE ")
                         + TChaveVinculo::Condicao(),
                     t.chaves[0].Parametros());
    // Minimum 20000: bonds 1 and 3 have fine bases below it; bond 2 no fine at all.
    ASSERT_GT(banco.ExecuteSQL(S("UPDATE VTQTBT14_ALIQUOTA_CALCULO_DPSTO SET VR_SALDO_RESCISORIO_MINIMO = 20000 "
                                 "WHERE NU_CATEGORIA = 1")),
              0);
    // Bond 2 is given a movement code under which it has no fine base, so it is never compared
    // with the minimum.
    banco.ExecuteSQL(S("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = 'J' WHERE ")
                         + TChaveVinculo::Condicao(),
                     t.chaves[2].Parametros());
    // Against the 20000 minimum, bond 1 (13000) and bond 3 (19000) fall below it, while bonds 4
    // (22000) and 5 (25000) pass. Bond 0 is already refused by its check.
    const TSimulacao s = t.Simular();
    EXPECT_EQ(s.Falhas, 3);
    // Bonds 0, 1 and 3 drop to state 0. Their findings, ordered by PIS, give one code for bond 0
    // and then two equal ones.
    EXPECT_EQ(t.Estados(), S("001011"));
    EXPECT_EQ(t.Achados(), S("420,449,449"));
    EXPECT_EQ(s.QuantidadeVinculos(), 3);
}

// "drav-cli simular --json": every bond object is the one "calcular --json"
// prints for it, grouped by company with its total; bad input changes nothing.
TEST(SimulacaoPelaLinhaDeComando, JsonTemOsVinculosDoCalcular)
{
    Movimento t;
    const ExecucaoCli calculo = RodarCli(t.b, {S("calcular"), S("--json")});
    ASSERT_EQ(calculo.Codigo, 0) << calculo.Erros.toStdString();
    // "calcular --json" prints a flat array of the six bonds; the simulation's bond objects are
    // matched against it in that order.
    const QJsonArray calculados = QJsonDocument::fromJson(calculo.Saida.toUtf8()).array();
    ASSERT_EQ(calculados.size(), 6);

    const ExecucaoCli e = RodarCli(t.b, {S("simular"), S("--json")});
    ASSERT_EQ(e.Codigo, 0) << e.Erros.toStdString();
    const QJsonObject simulacao = QJsonDocument::fromJson(e.Saida.toUtf8()).object();
    EXPECT_EQ(simulacao[S("dataPagamento")].toString(), S("05/04/2024"));
    const QJsonArray empresas = simulacao[S("empresas")].toArray();
    ASSERT_EQ(empresas.size(), 2);
    int i = 0;
    Decimal geral;
    for (const QJsonValue& empresa : empresas) {
        const QJsonObject o = empresa.toObject();
        EXPECT_EQ(o[S("nome")].toString(), S("EMPRESA %1").arg(i / 3 + 1));
        EXPECT_EQ(o[S("inscricao")].toString(), QString::number(MovimentoTeste::CNPJ(i / 3 + 1)));
        Decimal soma;
        for (const QJsonValue& v : o[S("vinculos")].toArray()) {
            // The index i runs across both companies, so company 1's three bonds match entries 0–2
            // and company 2's match entries 3–5.
            EXPECT_EQ(v.toObject(), calculados[i++].toObject());
            // Decimal::Ler is dereferenced directly, so an unreadable total fails the test rather
            // than being skipped.
            soma += *Decimal::Ler(v[S("total")].toString());
        }
        EXPECT_EQ(*Decimal::Ler(o[S("total")].toString()), soma);
        geral += soma;
    }
    EXPECT_EQ(i, 6);
    EXPECT_EQ(*Decimal::Ler(simulacao[S("total")].toString()), geral);

    const ExecucaoCli empresa = RodarCli(
        t.b, {S("simular"), S("--empresa"), QString::number(MovimentoTeste::CNPJ(2)), S("--json")});
    ASSERT_EQ(empresa.Codigo, 0) << empresa.Erros.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(empresa.Saida.toUtf8())[S("empresas")].toArray().size(), 1);

    struct Recusa {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    };
    // Each refusal exits with code 2 and names its cause on the error stream.
    const Recusa recusas[] = {
        {{S("simular"), S("--empresa"), S("99999999000191")}, 2, "Empresa não encontrada"},
        {{S("simular"), S("--vinculo"), S("1"), QString::number(MovimentoTeste::CNPJ(1)), S("12056412545"), S("1"),
          S("02/03/2015")},
         2,
         "Vínculo não encontrado"},
        {{S("simular"), S("--outro")}, 2, "uso: drav-cli simular"},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.argumentos.join(u' ').toStdString());
        const ExecucaoCli x = RodarCli(t.b, r.argumentos);
        EXPECT_EQ(x.Codigo, r.codigo);
        EXPECT_TRUE(x.Erros.contains(S(r.mensagem))) << x.Erros.toStdString();
    }
    // Removing every opening row leaves no open movement, so the plain command fails with the same
    // code as the null-date case.
    t.b.Banco().ExecuteSQL(S("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    const ExecucaoCli fechado = RodarCli(t.b, {S("simular")});
    EXPECT_NE(fechado.Codigo, 0);
    EXPECT_TRUE(fechado.Erros.contains(S("0062"))) << fechado.Erros.toStdString();
    // None of the refusals or the failed run changed bond states or wrote findings.
    EXPECT_EQ(t.Estados(), S("111111"));
    EXPECT_EQ(t.Achados(), QString());
}

// "drav-cli simular": a line per bond in fixed columns, the name upper-cased
// and cut at 36, each amount right-aligned and kept whole when wider than its
// column; a bond whose worker row is missing is not simulated.
TEST(SimulacaoPelaLinhaDeComando, TextoEmColunas)
{
    Movimento t;
    TIbxUtils& banco = t.b.Banco();
    // The leading space and lower case show that the printed name is trimmed and upper-cased; the
    // name is also longer than 36 characters.
    banco.ExecuteSQL(S("UPDATE VTQTBG03_EMPREGADO SET NO_EMPREGADO = ? WHERE NU_PIS = ?"),
                     {Sql::Texto(S(" maria aparecida dos santos de oliveira costa")),
                      Sql::Numero(MovimentoTeste::PIS(1))});
    // A balance of 90000000 makes bond 1's total wider than its 11-character column.
    banco.ExecuteSQL(S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = 90000000 WHERE ")
                         + TChaveVinculo::Condicao(),
                     t.chaves[1].Parametros());
    // Without its worker row bond 5 is left out, so five bonds remain.
    banco.ExecuteSQL(S("DELETE FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ?"), {Sql::Numero(MovimentoTeste::PIS(6))});
    const TSimulacao s = t.Simular();
    ASSERT_EQ(s.QuantidadeVinculos(), 5);
    const ExecucaoCli e = RodarCli(t.b, {S("simular")});
    ASSERT_EQ(e.Codigo, 0) << e.Erros.toStdString();
    const QStringList linhas = e.Saida.split(u'\n');

    const auto linha = [&](int i) {
        // Each bond line starts with two spaces, the PIS zero-padded to 11 digits and two more
        // spaces; that is why mid(15) skips 2+11+2 characters.
        const QString pis = QString::number(MovimentoTeste::PIS(i + 1)).rightJustified(11, u'0');
        for (const QString& l : linhas)
            if (l.startsWith(S("  ") + pis + S("  ")))
                return l;
        ADD_FAILURE() << "no line for bond " << i;
        return QString();
    };
    const auto valores = [&](int i) {
        // Bonds 0 and 1 both belong to company 1, the first company in the result.
        const TVinculoSimulado& v = s.Empresas[0].Vinculos[i];
        QStringList l;
        for (int c = 0; c < 4; ++c)
            l << TUtilitarios::FormatarMoeda(v.Resultado.Linha(c).Soma());
        return l << TUtilitarios::FormatarMoeda(v.Total());
    };
    const QStringList a = valores(0);
    // After trimming and upper-casing, the name is cut to "…DE OLIVEI", exactly 36 characters.
    // Then come four amounts right-aligned in width 10 and the total in width 11.
    EXPECT_EQ(linha(0).mid(15), S("MARIA APARECIDA DOS SANTOS DE OLIVEI %1 %2 %3 %4 %5")
                                     .arg(a[0], 10)
                                     .arg(a[1], 10)
                                     .arg(a[2], 10)
                                     .arg(a[3], 10)
                                     .arg(a[4], 11));
    const QStringList b = valores(1);
    ASSERT_GT(b[4].size(), 11) << b[4].toStdString();
    // The oversized total is printed whole at the end of the line instead of being cut to its
    // column.
    EXPECT_TRUE(linha(1).endsWith(u' ' + b[4])) << linha(1).toStdString();
    EXPECT_TRUE(linha(1).contains(u' ' + b[3] + u' ')) << linha(1).toStdString();
    // The summary line carries the overall total and the count of simulated bonds.
    EXPECT_TRUE(linhas.contains(S("Total a recolher: ") + TUtilitarios::FormatarMoeda(s.Total())
                                + S(" (5 vínculos)")));
}
