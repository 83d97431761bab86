/*
 * Tests the rescission calculation of a bond at two levels. The `Calculo` tests feed a `Caso`
 * through `Entrada` into `TCalculoRescisorio`, which reads its index rows and business days from
 * `FonteMemoria`. The tests then check line values, due dates, competences and error codes. The
 * `CalculoBanco` tests store the same kind of case as rows through `Preparar` and run `TCalculo`
 * against the database. Those tests check what it reads, what it stores all at once, and the
 * inconsistency it records for a missing coefficient.
 */
#include "calc/TCalculo.h"
#include "calc/TCalculoRescisorio.h"
#include "db/CalendarioNacional.h"
#include "db/TIbxUtils.h"
#include "model/TRescisao.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using U = TUtilitarios;
using namespace Cenario;

namespace {

// Parses a decimal literal and dereferences the result, so it is only meant for the well-formed
// literals written in these tests.
Decimal V(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }
TDateTime Dia(int a, int m, int d) { return EncodeDate(a, m, d); }
// Expects ISO text such as "2005-04-15"; the fixture's index rows are all written in that form.
TDateTime Data(const char* iso) { return DeQDate(QDate::fromString(QLatin1String(iso), Qt::ISODate)); }
// The tests compare its output with "dd/mm/yyyy" strings, such as "13/11/2017".
QString Texto(TDateTime d) { return U::DataParaTexto(d); }

// Index rows and business days in memory; the business days are those of the
// national banking calendar, as in the delivered database.
class FonteMemoria : public IFonteCalculo {
public:
    // Assigning to an existing key replaces the row, which lets a test override the one put in by
    // SetUp with a different penalty index.
    void Guia(const char* edital, const char* vencimento, const char* pagamento, const char* indice,
              const char* indiceMulta)
    {
        // Each date is floored to a whole day serial, so a time of day never splits a key; lookups
        // floor the same way.
        FGuias[{Dia(Data(edital)), Dia(Data(vencimento)), Dia(Data(pagamento))}] = {V(indice), V(indiceMulta)};
    }
    // Takes the due date as a value so a test can pass one computed by DiaUtilAjustado.
    void Guia(const char* edital, TDateTime vencimento, const char* pagamento, const char* indice,
              const char* indiceMulta)
    {
        FGuias[{Dia(Data(edital)), Dia(vencimento), Dia(Data(pagamento))}] = {V(indice), V(indiceMulta)};
    }
    // Invalidates any pointer returned earlier by IndiceGuia.
    void LimparGuias() { FGuias.clear(); }
    // The JAM column of option years after 09/1971 and the simplified factor of
    // sets 1 and 2 (1.5 and 2.5) for those years.
    void Simplificado(const char* edital, const char* competencia, const char* jam)
    {
        TIndiceSimplificado linha;
        linha.JAMMaior0971 = V(jam);
        linha.SimplificadoMaior0971[0] = V("1.5");
        linha.SimplificadoMaior0971[1] = V("2.5");
        // Keyed on edital and competence with a zero third slot, so both two-date tables share the
        // three-int key type.
        FSimplificados[{Dia(Data(edital)), Dia(Data(competencia)), 0}] = linha;
    }
    void Prorata(const char* edital, const char* pagamento, const char* mes, const char* umMes, const char* doisMeses)
    {
        FProratas[{Dia(Data(edital)), Dia(Data(pagamento)), 0}] = {V(mes), V(umMes), V(doisMeses)};
    }

    // Returns null when the exact edital, due date and payment triple was never stored; the
    // calculator then treats the index as missing.
    const TIndiceGuia* IndiceGuia(TDateTime edital, TDateTime vencimento, TDateTime pagamento) override
    {
        return Achar(FGuias, {Dia(edital), Dia(vencimento), Dia(pagamento)});
    }
    const TIndiceSimplificado* IndiceSimplificado(TDateTime edital, TDateTime competencia) override
    {
        return Achar(FSimplificados, {Dia(edital), Dia(competencia), 0});
    }
    const TIndiceProrata* IndiceProrata(TDateTime edital, TDateTime pagamento) override
    {
        return Achar(FProratas, {Dia(edital), Dia(pagamento), 0});
    }
    // Walks at most 7 days forward or back from the truncated date and returns the first business
    // day. If none is found in that window, it returns the input unchanged, time of day included.
    TDateTime DiaUtilAjustado(bool proximo, TDateTime data) override
    {
        for (int i = 0; i <= 7; ++i) {
            const TDateTime d = std::trunc(data) + (proximo ? i : -i);
            if (CalendarioNacional::EhDiaUtil(d))
                return d;
        }
        return data;
    }

private:
    using Chave = std::array<int, 3>;
    // Inside the class this hides the namespace-level Dia(int, int, int), so the Guia and lookup
    // calls above convert a TDateTime to a day serial.
    static int Dia(TDateTime d) { return static_cast<int>(std::floor(d)); }
    template <typename Linha> static const Linha* Achar(const std::map<Chave, Linha>& tabela, const Chave& chave)
    {
        // A pointer to a map value stays valid until that entry is erased or the map cleared.
        const auto achado = tabela.find(chave);
        return achado == tabela.end() ? nullptr : &achado->second;
    }
    std::map<Chave, TIndiceGuia> FGuias;
    std::map<Chave, TIndiceSimplificado> FSimplificados;
    std::map<Chave, TIndiceProrata> FProratas;
};

// One bond of a company, with its rescission values; each test shapes it.
struct Caso {
    // The defaults are an on-time case with rescission 15/03/2005, base 1000.00 in each of the
    // three remuneration fields, no balance and payment 07/03/2005.
    int fpas = 515;
    int opcaoSimples = 1;
    int tipoInscricao = 1;
    int categoria = 1;
    QString movimento = QStringLiteral("I1");
    int aviso = 1;
    TDateTime rescisao = Dia(2005, 3, 15);
    TDateTime admissao = Dia(2003, 1, 2); // also the option date
    const char* anterior = "1000.00";
    const char* noMes = "1000.00";
    const char* avisoPrevio = "1000.00";
    const char* saldo = "0";
    QString origem = QStringLiteral("E");
    // DataNula here means no credit date, which the JAM test shows adds nothing to the penalty
    // base.
    TDateTime credito = DataNula; // interest credit date of the first account
    TDateTime dissidio = DataNula;
    const char* valorDissidio = "0";
    TDateTime pagamento = Dia(2005, 3, 7);
};

// Copies a case into calculator input. The admission date serves as both the key date and the
// option date, and DepositoComplemento keeps its default.
TEntradaCalculo Entrada(const Caso& c)
{
    TEntradaCalculo e;
    // Inscription type 1 uses the company CNPJ constant; any other type uses the fixed literal,
    // which the "604 CEI" case relies on.
    e.Chave = {c.tipoInscricao, c.tipoInscricao == 1 ? CNPJEmpresa : 157132606120LL, PISValido, c.categoria,
               c.admissao};
    e.CodigoMovimentacao = c.movimento;
    e.DataOpcao = c.admissao;
    e.DataRescisao = c.rescisao;
    e.AvisoPrevio = c.aviso;
    e.FPAS = c.fpas;
    e.OpcaoSimples = c.opcaoSimples;
    e.DataDissidio = c.dissidio;
    e.ValorDissidio = V(c.valorDissidio);
    e.RemuneracaoAnterior = V(c.anterior);
    e.RemuneracaoRescisao = V(c.noMes);
    e.ValorAvisoPrevio = V(c.avisoPrevio);
    e.SaldoRescisorio = V(c.saldo);
    e.OrigemSaldo = c.origem;
    e.DataCreditoJuros = c.credito;
    e.DataPagamento = c.pagamento;
    return e;
}

// The worked late scenario: rescission 03/03/2005 with worked notice, payment
// 15/04/2005 (edital 04/2005); every line due on 04/03/2005 and late.
Caso CasoAtrasado()
{
    // Previous remuneration and notice are zero, so only the rescission-month line has a base of
    // 1234.56. The anterior and notice lines come out zero with no due date.
    Caso c;
    c.rescisao = Dia(2005, 3, 3);
    c.pagamento = Dia(2005, 4, 15);
    c.anterior = "0";
    c.noMes = "1234.56";
    c.avisoPrevio = "0";
    return c;
}

Caso EmDiaComSaldo()
{
    Caso c;
    c.saldo = "5000.00";
    return c;
}

Caso AtrasadoSemContribuicao()
{
    Caso c = CasoAtrasado();
    // Option 2 keeps the deposit and JAM of the late case but drops the contribution. Row D below
    // shows its penalty falling from 7.59 to 7.58.
    c.opcaoSimples = 2;
    return c;
}

// The arithmetic alone: the bond as input, the indices in memory.
class Calculo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This row matches CasoAtrasado exactly: edital 04/2005, due 04/03/2005, payment
        // 15/04/2005, with penalty index 0.7. Several tests overwrite it under the same key.
        fonte.Guia("2005-04-01", "2005-03-04", "2005-04-15", "0.08712345", "0.7");
        // Gives the JAM coefficient for competence 02/2005 against edital 04/2005, the competence
        // the late case looks up.
        fonte.Simplificado("2005-04-01", "2005-02-01", "0.0123");
    }
    bool Calcular(const Caso& c) { return calculo.Calcular(Entrada(c), r); }

    FonteMemoria fonte;
    // The calculator keeps a reference to fonte, so rows added to fonte inside a test are seen by
    // later Calcular calls.
    TCalculoRescisorio calculo{fonte};
    TResultadoCalculo r;
};

} // namespace

TEST_F(Calculo, ExemplosDasLinhas)
{
    // Each row names a case builder, the line to inspect and its five expected parts. It also
    // gives the expected sum of those parts and the penalty base.
    const struct {
        const char* nome;
        Caso (*caso)();
        int linha;
        const char* valores; // deposit, JAM, contribution, penalty on the contribution, penalty
        const char* soma;
        const char* baseMulta;
    } casos[] = {
        {"A: em dia com contribuição", EmDiaComSaldo, 1, "80.00 0 5.00 0 0", "85.00", "80.00"},
        {"A: multa em dia sobre 5000 + 3 x 80", EmDiaComSaldo, 3, "2096.00 0 524.00 0 0", "2620.00", "5240.00"},
        {"B: atrasada com contribuição", CasoAtrasado, 1, "98.76 1.21 6.17 0.55 7.59", "114.28", "99.97"},
        {"B: multa atrasada, índice 0.7", CasoAtrasado, 3, "39.98 0.49 9.99 4.00 15.51", "69.97", "99.97"},
        {"D: atrasada sem contribuição", AtrasadoSemContribuicao, 1, "98.76 1.21 0 0 7.58", "107.55", "99.97"},
    };
    // Row B's parts add up as 98.76 + 1.21 + 6.17 + 0.55 + 7.59 = 114.28, which Soma must
    // reproduce. On time, row A has 80.00 + 5.00 = 85.00 with no JAM or penalty.
    for (const auto& c : casos) {
        ASSERT_TRUE(Calcular(c.caso())) << c.nome << " " << r.CodigoErro;
        // The rows labelled as the penalty use index 3. Its base in row A is 5000 + 3 × 80 = 5240,
        // and the deposit 2096.00 is 0.4 of that base.
        const LinhaCalculo& l = r.Linha(c.linha);
        // Splits the five space-separated values; a field of "0" parses to zero.
        const QStringList v = QString::fromLatin1(c.valores).split(u' ');
        EXPECT_EQ(l.Deposito, V(qPrintable(v[0]))) << c.nome;
        EXPECT_EQ(l.JAM, V(qPrintable(v[1]))) << c.nome;
        EXPECT_EQ(l.Contribuicao, V(qPrintable(v[2]))) << c.nome;
        EXPECT_EQ(l.MultaContribuicao, V(qPrintable(v[3]))) << c.nome;
        EXPECT_EQ(l.Multa, V(qPrintable(v[4]))) << c.nome;
        EXPECT_EQ(l.Soma(), V(c.soma)) << c.nome;
        EXPECT_EQ(l.BaseMulta, V(c.baseMulta)) << c.nome;
    }
}

TEST_F(Calculo, EmDiaTotalCompetenciasEBaseZero)
{
    ASSERT_TRUE(Calcular(EmDiaComSaldo()));
    // The total is 3 × 85.00 for the three monthly lines plus 2620.00 for the penalty line: 255 +
    // 2620 = 2875.00.
    EXPECT_EQ(r.Total(), V("2875.00"));
    EXPECT_EQ(r.LinhaRescisao.Competencia, Dia(2005, 3, 1));
    EXPECT_EQ(r.LinhaAnterior.Competencia, Dia(2005, 2, 1));
    EXPECT_EQ(r.LinhaComFalha(), 0);
    EXPECT_TRUE(r.IndicesAusentes.isEmpty());

    // Lines with base 0 compute to zero and lose their due date.
    ASSERT_TRUE(Calcular(CasoAtrasado())) << r.CodigoErro;
    EXPECT_EQ(r.LinhaRescisao.EmDia, QLatin1Char('N'));
    // The previous line of the late case has base 0, so it gets no due date and sums to zero. The
    // rescission line keeps 04/03/2005 and is flagged late.
    EXPECT_EQ(r.LinhaAnterior.DataDevida, DataNula);
    EXPECT_TRUE(r.LinhaAnterior.Soma().EhZero());
    EXPECT_EQ(r.LinhaRescisao.DataDevida, Dia(2005, 3, 4));
}

TEST_F(Calculo, SemDataDePagamentoFalhaCom62)
{
    Caso c;
    // A null payment date fails at the first line, reported as the previous line, and leaves the
    // total at zero.
    c.pagamento = DataNula;
    EXPECT_FALSE(Calcular(c));
    EXPECT_EQ(r.CodigoErro, TResultadoCalculo::ErroSemPagamento);
    EXPECT_EQ(r.LinhaComFalha(), TResultadoCalculo::CodigoAnterior);
    EXPECT_TRUE(r.Total().EhZero());
}

TEST_F(Calculo, MultaNegativaFalhaCom475)
{
    // Lowering the penalty index to 0.5 under the same key makes the penalty line negative.
    fonte.Guia("2005-04-01", "2005-03-04", "2005-04-15", "0.08712345", "0.5");
    EXPECT_FALSE(Calcular(CasoAtrasado()));
    EXPECT_EQ(r.CodigoErro, TResultadoCalculo::ErroNegativo);
    EXPECT_EQ(r.LinhaComFalha(), TResultadoCalculo::CodigoMulta);
    // A deposit index below the deposit rate gives a negative penalty too.
    fonte.Guia("2005-04-01", "2005-03-04", "2005-04-15", "0.05", "0.5");
    EXPECT_FALSE(Calcular(CasoAtrasado()));
    EXPECT_EQ(r.CodigoErro, TResultadoCalculo::ErroNegativo);
    EXPECT_EQ(r.LinhaComFalha(), TResultadoCalculo::CodigoRescisao);
}

TEST_F(Calculo, IndiceQueFaltaFalhaCom372)
{
    // A stored penalty index of 0 counts as missing and fails with the index error on the penalty
    // line.
    fonte.Guia("2005-04-01", "2005-03-04", "2005-04-15", "0.08712345", "0");
    EXPECT_FALSE(Calcular(CasoAtrasado()));
    EXPECT_EQ(r.CodigoErro, TResultadoCalculo::ErroIndice);
    EXPECT_EQ(r.LinhaComFalha(), TResultadoCalculo::CodigoMulta);

    // A line due after the regular due date uses the prorata index: none there.
    Caso tarde;
    tarde.rescisao = Dia(2005, 3, 15);
    // Payment 20/05/2005 with no prorata row fails on the previous line, the first one due.
    tarde.pagamento = Dia(2005, 5, 20);
    EXPECT_FALSE(Calcular(tarde));
    EXPECT_EQ(r.CodigoErro, TResultadoCalculo::ErroIndice);
    EXPECT_EQ(r.LinhaComFalha(), TResultadoCalculo::CodigoAnterior);

    // A deposit line due before its regular date needs its guide index: the line
    // fails without a code.
    fonte.LimparGuias();
    EXPECT_FALSE(Calcular(CasoAtrasado()));
    EXPECT_EQ(r.CodigoErro, 0);
    EXPECT_TRUE(r.IndicesAusentes.isEmpty()) << "only a missing JAM coefficient is a finding";
}

TEST_F(Calculo, IndiceProrataPorMesesDeAtraso)
{
    // Holds indices for zero, one and two months of delay at edital 04/2005 and payment
    // 15/04/2005.
    fonte.Prorata("2005-04-01", "2005-04-15", "0.011", "0.022", "0.033");
    // A row whose JAM is 0 still carries the factors 1.5 and 2.5 that Simplificado always stores.
    fonte.Simplificado("2005-04-01", "2005-01-01", "0");
    const TDateTime e = Dia(2005, 4, 1), p = Dia(2005, 4, 15), opcao = Dia(2003, 1, 2);
    EXPECT_EQ(calculo.IndiceProrata(Dia(2005, 4, 1), p, Dia(2005, 4, 1), opcao, e), V("0.011"));
    EXPECT_EQ(calculo.IndiceProrata(Dia(2005, 3, 1), p, Dia(2005, 3, 1), opcao, e), V("0.022"));
    // Two months or more: times the simplified factor (set 1 from the 10th on).
    EXPECT_EQ(calculo.IndiceProrata(Dia(2005, 1, 1), p, Dia(2005, 2, 1), opcao, e), V("0.0495"));
    // Competence 12/2004 has no simplified row, and the result is an empty Decimal rather than the
    // bare index.
    EXPECT_EQ(calculo.IndiceProrata(Dia(2004, 12, 1), p, Dia(2005, 1, 1), opcao, e), Decimal())
        << "sem linha simplificada";
    EXPECT_EQ(calculo.IndiceProrata(Dia(2005, 5, 1), p, Dia(2005, 5, 1), opcao, e), Decimal())
        << "competência após o edital";
    // With option date 1966 the same delay returns the bare 0.033, without the factor.
    EXPECT_EQ(calculo.IndiceProrata(Dia(2005, 1, 1), p, Dia(2005, 2, 1), Dia(1966, 1, 1), e), V("0.033"));
    // Payment on the 8th or 9th: set 2.
    fonte.Prorata("2005-04-01", "2005-05-09", "0.011", "0.022", "0.033");
    // Payment on 09/05/2005 selects the second factor: 0.033 × 2.5 = 0.0825.
    EXPECT_EQ(calculo.IndiceProrata(Dia(2005, 1, 1), Dia(2005, 5, 9), Dia(2005, 2, 1), opcao, e), V("0.0825"));
}

TEST_F(Calculo, EditalDoDia9EDoDia10)
{
    // A payment on the 9th belongs to the previous month's edital and one on the 10th to its own.
    // The 1st of January rolls back to December of the previous year.
    EXPECT_EQ(TCalculoRescisorio::DataEdital(Dia(2024, 5, 9)), Dia(2024, 4, 1));
    EXPECT_EQ(TCalculoRescisorio::DataEdital(Dia(2024, 5, 10)), Dia(2024, 5, 1));
    EXPECT_EQ(TCalculoRescisorio::DataEdital(Dia(2024, 1, 1)), Dia(2023, 12, 1));
}

TEST_F(Calculo, VencimentosAntesEDepoisDe11De11De2017)
{
    // Each row gives a rescission date and notice type with the expected due dates of the previous
    // line, of the rescission and notice lines, and of the penalty line.
    const struct {
        TDateTime rescisao;
        int aviso;
        const char *anterior, *deposito, *multa;
    } casos[] = {
        {Dia(2017, 11, 10), 1, "07/11/2017", "13/11/2017", "13/11/2017"},
        {Dia(2017, 11, 11), 1, "07/11/2017", "21/11/2017", "21/11/2017"},
        {Dia(2018, 1, 29), 2, "05/01/2018", "07/02/2018", "08/02/2018"},
        {Dia(2018, 1, 25), 2, "05/01/2018", "04/02/2018", "04/02/2018"},
        {Dia(2017, 1, 25), 2, "06/01/2017", "03/02/2017", "03/02/2017"},
        {Dia(2017, 1, 31), 3, "06/01/2017", "07/02/2017", "10/02/2017"},
        {Dia(2005, 3, 3), 1, "04/03/2005", "04/03/2005", "04/03/2005"},
        {Dia(2018, 3, 29), 1, "07/03/2018", "07/04/2018", "08/04/2018"},
    };
    for (const auto& c : casos) {
        Caso caso;
        caso.rescisao = c.rescisao;
        caso.aviso = c.aviso;
        // Payment in 2000 precedes every due date, so each line is computed and only its dates are
        // checked.
        caso.pagamento = Dia(2000, 1, 10);
        const std::string nome = Texto(c.rescisao).toStdString();
        ASSERT_TRUE(Calcular(caso)) << nome;
        EXPECT_EQ(Texto(r.LinhaAnterior.DataDevida), QLatin1String(c.anterior)) << nome;
        EXPECT_EQ(Texto(r.LinhaRescisao.DataDevida), QLatin1String(c.deposito)) << nome;
        EXPECT_EQ(Texto(r.LinhaAvisoPrevio.DataDevida), QLatin1String(c.deposito)) << nome;
        EXPECT_EQ(Texto(r.LinhaMulta.DataDevida), QLatin1String(c.multa)) << nome;
    }
}

TEST_F(Calculo, DissidioMoveVencimentosCompetenciasEBaseDaMulta)
{
    Caso c;
    // A dissidio on 20/04/2005 moves every line's due date to 06/05/2005 and each competence
    // forward one month. The penalty base also becomes the dissidio value, 300.00, instead of the
    // 5000 balance.
    c.dissidio = Dia(2005, 4, 20);
    c.valorDissidio = "300.00";
    c.saldo = "5000.00";
    c.pagamento = Dia(2000, 1, 10);
    ASSERT_TRUE(Calcular(c));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.Linha(i).DataDevida, Dia(2005, 5, 6)) << i; // 07/05/2005 is a Saturday
    EXPECT_EQ(r.LinhaAnterior.Competencia, Dia(2005, 3, 1));
    EXPECT_EQ(r.LinhaRescisao.Competencia, Dia(2005, 4, 1));
    EXPECT_EQ(r.LinhaMulta.Base, V("300.00"));
}

TEST_F(Calculo, ContribuicaoPorCompetenciaFpasEOpcao)
{
    // Each row expects the contribution flags ('S' or 'N') of the rescission line and of the
    // penalty line.
    const struct {
        const char* nome;
        TDateTime rescisao;
        int fpas, categoria, opcao, tipo;
        const char* movimento;
        char deposito, multa;
    } casos[] = {
        {"12/2001", Dia(2001, 12, 20), 515, 1, 1, 1, "I1", 'N', 'N'},
        {"01/2002", Dia(2002, 1, 20), 515, 1, 1, 1, "I1", 'S', 'S'},
        {"12/2006", Dia(2006, 12, 20), 515, 1, 1, 1, "I1", 'S', 'S'},
        {"01/2007", Dia(2007, 1, 20), 515, 1, 1, 1, "I1", 'N', 'S'},
        {"FPAS 868", Dia(2005, 3, 15), 868, 1, 1, 1, "I1", 'N', 'N'},
        {"doméstico", Dia(2005, 3, 15), 515, 6, 1, 1, "I1", 'N', 'N'},
        {"opção 5", Dia(2005, 3, 15), 515, 1, 5, 1, "I1", 'N', 'N'},
        {"opção 6", Dia(2005, 3, 15), 515, 1, 6, 1, "I1", 'N', 'N'},
        {"opção 2", Dia(2005, 3, 15), 515, 1, 2, 1, "I1", 'N', 'S'},
        {"604 CEI opção 1", Dia(2005, 3, 15), 604, 1, 1, 2, "I1", 'N', 'S'},
        {"604 CNPJ opção 3", Dia(2005, 3, 15), 604, 1, 3, 1, "I1", 'S', 'S'},
        {"604 CNPJ opção 2", Dia(2005, 3, 15), 604, 1, 2, 1, "I1", 'N', 'S'},
        {"I2 sem contribuição na multa", Dia(2005, 3, 15), 515, 1, 1, 1, "I2", 'S', 'N'},
        {"acordo", Dia(2018, 3, 15), 515, 1, 1, 1, "I5", 'N', 'N'},
        {"código em minúsculas", Dia(2005, 3, 15), 515, 1, 1, 1, " i1 ", 'S', 'S'},
    };
    for (const auto& c : casos) {
        Caso caso;
        caso.rescisao = c.rescisao;
        caso.fpas = c.fpas;
        caso.categoria = c.categoria;
        caso.opcaoSimples = c.opcao;
        caso.tipoInscricao = c.tipo;
        caso.movimento = QLatin1String(c.movimento);
        caso.pagamento = Dia(2000, 1, 10);
        ASSERT_TRUE(Calcular(caso)) << c.nome;
        EXPECT_EQ(r.LinhaRescisao.ContribuicaoDevida, QLatin1Char(c.deposito)) << c.nome;
        EXPECT_EQ(r.LinhaMulta.ContribuicaoDevida, QLatin1Char(c.multa)) << c.nome;
    }
}

TEST_F(Calculo, AliquotaReduzidaDaCategoria4Ate012003)
{
    Caso c;
    c.categoria = 4;
    c.pagamento = Dia(2000, 1, 10);
    c.rescisao = Dia(2003, 1, 20);
    ASSERT_TRUE(Calcular(c));
    // Category 4 with rescission in 01/2003 deposits 20.00 on 1000. From 02/2003 it deposits
    // 80.00, while the previous line, competence 01/2003, still uses the lower amount.
    EXPECT_EQ(r.LinhaRescisao.Deposito, V("20.00"));
    c.rescisao = Dia(2003, 2, 20);
    ASSERT_TRUE(Calcular(c));
    EXPECT_EQ(r.LinhaRescisao.Deposito, V("80.00"));
    EXPECT_EQ(r.LinhaAnterior.Deposito, V("20.00")) << "competência 01/2003";
}

TEST_F(Calculo, MultaPorCodigoDeMovimentacao)
{
    const struct {
        const char* movimento;
        TDateTime rescisao;
        bool atrasada;
        const char* deposito;
    } casos[] = {
        {"I1", Dia(2005, 3, 15), false, "1216.00"}, // 0.4 of 3040 with the contribution
        {"I2", Dia(2005, 3, 15), false, "608.00"},  {"L", Dia(2005, 3, 15), false, "1216.00"},
        {"I3", Dia(2005, 3, 15), false, "0"},       {"I5", Dia(2017, 11, 10), false, "608.00"},
        {"I5", Dia(2017, 11, 10), true, "0"}, // a late agreement fine before the reform: none
        {"I6", Dia(2017, 11, 11), true, "608.00"},
    };
    // Every line is late: the deposit lines (base 0) still look their indices up.
    fonte.Prorata("2018-01-01", "2018-01-15", "0.01", "0.02", "0.03");
    fonte.Simplificado("2018-01-01", "2017-10-01", "0.01");
    fonte.Simplificado("2018-01-01", "2017-11-01", "0.01");
    for (const auto& c : casos) {
        Caso caso;
        caso.movimento = QLatin1String(c.movimento);
        caso.rescisao = c.rescisao;
        // All three remuneration bases are zero, so only the penalty line, on the 3040.00 balance,
        // carries a value.
        caso.anterior = caso.noMes = caso.avisoPrevio = "0";
        caso.saldo = "3040.00";
        caso.pagamento = c.atrasada ? Dia(2018, 1, 15) : Dia(2000, 1, 10);
        if (c.atrasada) {
            // Each late case needs its own guide row. The due date is the business day at or
            // before 13/11/2017 or 21/11/2017, matching the due dates expected in the dates test
            // for the two rescission dates.
            fonte.LimparGuias();
            const TDateTime vencimento = fonte.DiaUtilAjustado(
                false, c.rescisao == Dia(2017, 11, 10) ? Dia(2017, 11, 13) : Dia(2017, 11, 21));
            fonte.Guia("2018-01-01", vencimento, "2018-01-15", "0.1", "2.0");
        }
        ASSERT_TRUE(Calcular(caso)) << c.movimento << " " << r.CodigoErro;
        EXPECT_EQ(r.LinhaMulta.Deposito, V(c.deposito)) << c.movimento;
        // A zero penalty must also come without a due date and with a zero base.
        if (V(c.deposito).EhZero()) {
            EXPECT_EQ(r.LinhaMulta.DataDevida, DataNula) << c.movimento;
            EXPECT_TRUE(r.LinhaMulta.BaseMulta.EhZero()) << c.movimento;
        }
    }
}

TEST_F(Calculo, JAMSobreOSaldoDasContas)
{
    Caso c;
    c.saldo = "1000.00";
    c.origem = QStringLiteral("C");
    c.pagamento = Dia(2005, 4, 15); // edital 04/2005
    c.rescisao = Dia(2005, 4, 1);
    c.credito = Dia(2005, 2, 10);
    fonte.Simplificado("2005-04-01", "2005-01-01", "0.012345678");
    // The result is not asserted: only the JAM of the balance and the base are checked.
    Calcular(c);
    // Credit on 10/02/2005 looks up competence 01/2005: 1000 × 0.012345678 = 12.345678, cut to
    // 12.34 rather than rounded, so the base is 1012.34.
    EXPECT_EQ(r.LinhaMulta.JAMSaldo, V("12.34"));
    EXPECT_EQ(r.LinhaMulta.Base, V("1012.34"));

    // Credited in the edital month, or without a credit date: nothing to add.
    for (const TDateTime credito : {Dia(2005, 4, 2), DataNula}) {
        c.credito = credito;
        Calcular(c);
        EXPECT_TRUE(r.LinhaMulta.JAMSaldo.EhZero());
        EXPECT_EQ(r.LinhaMulta.Base, V("1000.00"));
    }

    // No coefficient for the credit's month: nothing is computed, and the
    // competence looked up is reported for the caller to record.
    c.credito = Dia(2004, 6, 10);
    EXPECT_FALSE(Calcular(c));
    EXPECT_EQ(r.CodigoErro, 0);
    EXPECT_EQ(r.LinhaComFalha(), TResultadoCalculo::CodigoAnterior);
    EXPECT_EQ(r.IndicesAusentes, QList<TDateTime>{Dia(2004, 5, 1)});
}

TEST_F(Calculo, JAMSoComDoisMesesDeAtraso)
{
    // Payment on 15/05/2005 moves the edital to 05/2005: the shifted
    // competence 02/2005 is three months back, 03/2005 would be two.
    Caso c = CasoAtrasado();
    c.pagamento = Dia(2005, 5, 15);
    // Rows for edital 05/2005 replace none of SetUp's, which were stored under edital 04/2005.
    fonte.Guia("2005-05-01", "2005-03-04", "2005-05-15", "0.08712345", "0.7");
    fonte.Simplificado("2005-05-01", "2005-02-01", "0.0123");
    ASSERT_TRUE(Calcular(c)) << r.CodigoErro;
    // The JAM of 1.21 matches row B of the line examples, since the coefficient and base are the
    // same.
    EXPECT_EQ(r.LinhaRescisao.JAM, V("1.21"));
    // One month back (no shift, competence 04/2005 against edital 05/2005): no JAM.
    Caso d;
    d.rescisao = Dia(2005, 4, 15);
    d.pagamento = Dia(2005, 5, 12);
    d.anterior = d.avisoPrevio = "0";
    fonte.Guia("2005-05-01", "2005-04-18", "2005-05-12", "0.09", "0.7");
    fonte.Prorata("2005-05-01", "2005-05-12", "0.01", "0.02", "0.03");
    fonte.Simplificado("2005-05-01", "2005-03-01", "0.01");
    ASSERT_TRUE(Calcular(d)) << r.CodigoErro;
    EXPECT_EQ(r.LinhaRescisao.EmDia, QLatin1Char('N'));
    EXPECT_TRUE(r.LinhaRescisao.JAM.EhZero());

    // A late line whose JAM coefficient is missing fails without a code and
    // reports the shifted competence.
    Caso e = CasoAtrasado();
    e.pagamento = Dia(2005, 5, 15);
    FonteMemoria semJAM;
    semJAM.Guia("2005-05-01", "2005-03-04", "2005-05-15", "0.08712345", "0.7");
    // A separate calculator over its own empty-JAM source leaves the fixture's fonte untouched.
    TCalculoRescisorio outro(semJAM);
    EXPECT_FALSE(outro.Calcular(Entrada(e), r));
    EXPECT_EQ(r.CodigoErro, 0);
    // The base-0 previous line is the one reported, although only the rescission line has a base.
    EXPECT_EQ(r.LinhaComFalha(), TResultadoCalculo::CodigoAnterior) << "a line of base 0 looks its indices up too";
    EXPECT_EQ(r.IndicesAusentes, QList<TDateTime>{Dia(2005, 2, 1)});
}

namespace {

// Reading and storing through the database around the arithmetic.
class CalculoBanco : public ::testing::Test {
protected:
    // Stores the case as database rows: company, bond, rescission information and the opening row
    // holding the payment date. It must run before Vinculo, which loads the bond by the key set
    // here.
    void Preparar(const Caso& c)
    {
        chave = {c.tipoInscricao, c.tipoInscricao == 1 ? CNPJEmpresa : 157132606120LL, PISValido, c.categoria,
                 c.admissao};
        InserirEstabelecimento(b.Banco(), chave.TipoInscricao, chave.Inscricao, QStringLiteral("EMPRESA"),
                               QStringLiteral("E"), c.fpas);
        // The update has no WHERE clause and sets the option on every company row; each test
        // stores one company.
        b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NU_SIMPLES = ?"),
                             {Sql::Numero(c.opcaoSimples)});
        // Amounts go in as decimal parameters parsed from the same literals the in-memory tests
        // use.
        const auto quantia = [](const char* valor) { return TParametro(TParametro::Valor{V(valor)}); };
        TParametros vinculo = chave.Parametros();
        vinculo.insert(vinculo.end(),
                       {Sql::Texto(c.movimento), Sql::Data(c.admissao), Sql::Numero(c.aviso), Sql::Data(c.rescisao)});
        // The key columns and their placeholders come from TChaveVinculo, and the four values
        // after them follow in the order of the listed columns.
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (%1, CO_MOVIMENTACAO, DT_OPCAO, "
                                            "IC_AVISO_PREVIO, DT_MOVIMENTACAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES "
                                            "(%2, ?, ?, ?, ?, 1)")
                                 .arg(TChaveVinculo::Colunas(), TChaveVinculo::Marcas()),
                             vinculo);
        TParametros rescisao = chave.Parametros();
        rescisao.insert(rescisao.end(),
                        {quantia(c.anterior), quantia(c.noMes), quantia(c.avisoPrevio), quantia(c.saldo),
                         Sql::Texto(c.origem), Sql::Data(c.dissidio), quantia(c.valorDissidio)});
        b.Banco().ExecuteSQL(
            QStringLiteral("INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (%1, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                           "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, VR_SALDO_RESCISORIO, "
                           "IC_ORIGEM_SALDO_RESCISORIO, DT_DISSIDIO, VR_DISSIDIO) VALUES "
                           "(%2, ?, ?, ?, ?, ?, ?, ?)")
                .arg(TChaveVinculo::Colunas(), TChaveVinculo::Marcas()),
            rescisao);
        // Only the payment date varies here; the other two values stay fixed.
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, ?)"),
                             {Sql::Data(c.pagamento)});
    }
    std::unique_ptr<TVinculo> Vinculo()
    {
        // A failed load is reported as a test failure, but the bond is still returned.
        auto v = std::make_unique<TVinculo>(b.Banco());
        EXPECT_TRUE(v->CarregarPorChave(chave));
        return v;
    }
    QString Coluna(const char* nome)
    {
        // Reads one column of the single rescission row; the tests expect an empty string for a
        // NULL value.
        return b.Valor(QStringLiteral("SELECT %1 FROM VTQTBG06_INFORMACAO_RESCISAO").arg(QLatin1String(nome)));
    }
    int Achados372()
    {
        return b.Contar(
            QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3"));
    }
    BancoTeste b;
    TChaveVinculo chave;
};

} // namespace

TEST_F(CalculoBanco, EntradaLidaDoVinculoDaEmpresaEDasContas)
{
    Caso c;
    c.fpas = 604;
    c.opcaoSimples = 3;
    c.movimento = QStringLiteral("I2");
    c.saldo = "1000.00";
    // Stored in lower case and expected back as "C", so reading upper-cases the origin.
    c.origem = QStringLiteral("c");
    Preparar(c);
    InserirConta(b.Banco(), chave, 1, 1, "1000.00");
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2005-02-10'"));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 12.5"));
    TCalculo calculo(b.Banco());
    // The credit date comes from the account row and the complement deposit from
    // VR_DEPOSITO_CMPLO_SALDO.
    const TEntradaCalculo e = calculo.LerEntrada(*Vinculo());
    EXPECT_EQ(e.Chave, chave);
    EXPECT_EQ(e.CodigoMovimentacao, QStringLiteral("I2"));
    EXPECT_EQ(e.DataOpcao, c.admissao);
    EXPECT_EQ(e.DataRescisao, c.rescisao);
    EXPECT_EQ(e.AvisoPrevio, 1);
    EXPECT_EQ(e.FPAS, 604);
    EXPECT_EQ(e.OpcaoSimples, 3);
    EXPECT_EQ(e.RemuneracaoRescisao, V("1000.00"));
    EXPECT_EQ(e.SaldoRescisorio, V("1000.00"));
    EXPECT_EQ(e.OrigemSaldo, QStringLiteral("C"));
    EXPECT_EQ(e.DepositoComplemento, V("12.5"));
    EXPECT_EQ(e.DataCreditoJuros, Dia(2005, 2, 10));
    EXPECT_EQ(e.DataPagamento, c.pagamento);
}

TEST_F(CalculoBanco, AtrasadoComOsIndicesDoBanco)
{
    Preparar(CasoAtrasado());
    // Stores the same guide and JAM rows as the Calculo fixture. The database result must then
    // match row B of the line examples: 114.28, 7.59 and 15.51.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT16_INDICE_GUIA_RESCISORIA VALUES "
                                        "('2005-04-01', '2005-03-04', '2005-04-15', 0.08712345, 0.7)"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                        "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_MAIOR_0971) VALUES "
                                        "('2005-04-01', '2005-02-01', 0.0123)"));
    TCalculo calculo(b.Banco());
    ASSERT_TRUE(calculo.Calcular(Vinculo().get())) << calculo.CodigoErro;
    EXPECT_EQ(calculo.LinhaRescisao.Soma(), V("114.28"));
    EXPECT_EQ(calculo.LinhaRescisao.Multa, V("7.59"));
    EXPECT_EQ(calculo.LinhaMulta.Multa, V("15.51"));
    EXPECT_EQ(calculo.LinhaAnterior.DataDevida, DataNula);
}

TEST_F(CalculoBanco, CalcularEGravarGuardaTudoOuNada)
{
    Caso c;
    c.anterior = "0";
    c.saldo = "5000.00";
    Preparar(c);
    TCalculo calculo(b.Banco());
    auto v = Vinculo();
    // The previous line is zero, so the total is the rescission and notice lines at 85.00 each
    // plus the penalty's 2064.00 deposit and 516.00 contribution: 170 + 2580 = 2750.00.
    EXPECT_EQ(calculo.CalcularEGravar(v.get()), V("2750.00")); // 2 x 85.00 + 2064.00 + 516.00
    // The previous line's null due date is stored as NULL, while its zero deposit is stored as 0.
    EXPECT_TRUE(Coluna("DT_DEVIDA_ANTERIOR_RESCISAO").isEmpty());
    EXPECT_EQ(Coluna("VR_DEPOSITO_ANTERIOR_RESCISAO"), QStringLiteral("0"));
    EXPECT_EQ(Coluna("VR_DEPOSITO_RESCISAO"), QStringLiteral("80"));
    EXPECT_EQ(Coluna("VR_CNTRO_MULTA_RESCISORIA"), QStringLiteral("516"));
    EXPECT_EQ(Coluna("DT_DEVIDA_MULTA_RESCISORIA"), QStringLiteral("16/03/2005"));
    EXPECT_EQ(Coluna("VR_JAM_SALDO_RESCISORIO"), QStringLiteral("0"));
    // The bond's in-memory rescission holds the stored lines after the call.
    EXPECT_EQ(v->GetRescisao()->Linhas[LinhaMulta].Deposito, V("2064.00")) << "a rescisão é relida";

    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = NULL"));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = '2005-05-20'"));
    // Payment 20/05/2005 has no index rows, so a line fails and the call returns -1. The column
    // cleared just above stays NULL, showing no line was stored.
    EXPECT_EQ(calculo.CalcularEGravar(Vinculo().get()), Decimal(-1));
    EXPECT_TRUE(Coluna("VR_DEPOSITO_RESCISAO").isEmpty()) << "nada é gravado quando uma linha falha";
    // A null bond also returns -1.
    EXPECT_EQ(calculo.CalcularEGravar(nullptr), Decimal(-1));
}

TEST_F(CalculoBanco, IndiceAusenteRegistradoPelaCalculadora)
{
    Caso c;
    c.saldo = "1000.00";
    c.origem = QStringLiteral("C");
    c.pagamento = Dia(2005, 4, 15);
    c.rescisao = Dia(2005, 4, 1);
    Preparar(c);
    InserirConta(b.Banco(), chave, 1, 1, "1000.00");
    // A credit date in 06/2004 makes the JAM lookup miss for competence 05/2004 with no index rows
    // stored.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2004-06-10'"));
    TCalculo calculo(b.Banco());
    EXPECT_FALSE(calculo.Calcular(Vinculo().get()));
    EXPECT_EQ(Achados372(), 1);
    // The recorded content is the missing competence as month and year, "052004".
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT TRIM(DE_CONTEUDO_CAMPO) FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")),
              QStringLiteral("052004"));
}

TEST_F(CalculoBanco, SemDataDePagamentoFalhaSemExcecao)
{
    Preparar(Caso());
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    TCalculo calculo(b.Banco());
    // With no opening row the payment date reads as DataNula; the calculation then fails with
    // ErroSemPagamento instead of throwing.
    EXPECT_EQ(calculo.LerDataPagamento(), DataNula);
    EXPECT_FALSE(calculo.Calcular(Vinculo().get()));
    EXPECT_EQ(calculo.CodigoErro, TCalculo::ErroSemPagamento);
}

TEST_F(CalculoBanco, LinhaQueFaltaEhErroNuncaZeros)
{
    // Runs an operation and returns the business exception's code, or an empty string if nothing
    // is thrown.
    const auto codigo = [](const std::function<void()>& operacao) {
        try {
            operacao();
        } catch (const ENegocio& e) {
            return e.Codigo();
        }
        return QString();
    };
    Preparar(Caso());
    TCalculo calculo(b.Banco());
    auto lido = Vinculo();
    // Calling these before the deletes lets the CalcularEGravar call below get past reading and
    // reach the store, as described where the rescission row is deleted.
    lido->GetEmpresa();
    lido->GetRescisao();
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG02_EMPRESA"));
    // A freshly loaded bond with no company row throws code 0422.
    EXPECT_EQ(codigo([&] { calculo.Calcular(Vinculo().get()); }), QStringLiteral("0422")) << "sem empresa";
    // The rescission row vanishes between reading the bond and storing its lines.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG06_INFORMACAO_RESCISAO"));
    // Storing lines for a rescission row that no longer exists throws 0144 instead of writing
    // nothing silently.
    EXPECT_EQ(codigo([&] { calculo.CalcularEGravar(lido.get()); }), QStringLiteral("0144")) << "nenhuma linha gravada";
    InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    // With the company back but no rescission row, a fresh bond throws 0422 again.
    EXPECT_EQ(codigo([&] { calculo.Calcular(Vinculo().get()); }), QStringLiteral("0422")) << "sem rescisão";
}
