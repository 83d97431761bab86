#include "util/Decimal.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }
} // namespace

TEST(Decimal, LeituraETextoSaoExatos)
{
    const struct {
        const char* entrada;
        const char* texto;
    } casos[] = {
        {"19.99", "19.99"},
        {"-0.07", "-0.07"},
        {"9999999999999.99", "9999999999999.99"},
        {"0.000000001", "0.000000001"},
        {"123456789.123456789", "123456789.123456789"},
        {"12", "12"},
        {"1.50", "1.5"},
        {"-.5", "-0.5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(D(c.entrada).Texto(), QString::fromLatin1(c.texto)) << c.entrada;
    EXPECT_EQ(D("1.5").Texto(2), QStringLiteral("1.50"));
    EXPECT_EQ(D("1234.5").Texto(0, u','), QStringLiteral("1234,5"));
    EXPECT_FALSE(Decimal::Ler(QStringLiteral("1234,5"))) << "vírgula só com o separador pedido";
    EXPECT_EQ(*Decimal::Ler(QStringLiteral("1234,5"), u','), D("1234.5"));
}

TEST(Decimal, TextoInvalidoNaoVira)
{
    for (const char* t : {"", " ", "1.2.3", "12a", "--1", "1e5", "٣"})
        EXPECT_FALSE(Decimal::Ler(QString::fromUtf8(t))) << t;
}

// Digits read exactly up to the mantissa's last one; one more is no number.
TEST(Decimal, LeituraAteOLimiteDaMantissa)
{
    EXPECT_EQ(D("99999999999999999999999999999999999999").Texto(), QStringLiteral("99999999999999999999999999999999999999"));
    EXPECT_EQ(D("170141183460469231731687303715884105727").Texto(),
              QStringLiteral("170141183460469231731687303715884105727"));
    EXPECT_EQ(D("-1701411834604692317316873037158841057.27").Texto(),
              QStringLiteral("-1701411834604692317316873037158841057.27"));
    EXPECT_FALSE(Decimal::Ler(QStringLiteral("170141183460469231731687303715884105728")));
    EXPECT_FALSE(Decimal::Ler(QStringLiteral("999999999999999999999999999999999999999")));
}

TEST(Decimal, TruncarCortaSemArredondar)
{
    const struct {
        int casas;
        const char* valor;
        const char* esperado;
    } casos[] = {
        {2, "10.999", "10.99"}, {2, "-10.999", "-10.99"}, {2, "0.009", "0"},
        {2, "66.90", "66.9"},   {0, "7.9", "7"},          {9, "1.0000000019", "1.000000001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TUtilitarios::Truncar(c.casas, D(c.valor)), D(c.esperado)) << c.valor;
}

TEST(Decimal, ProdutoDeDinheiroPorTaxaNaoPerdeCentavo)
{
    // In binary floating point 836.25 * 0.08 is 66.899999...; cut to cents it
    // would lose one. Exact arithmetic keeps 66.90.
    EXPECT_EQ(TUtilitarios::Truncar(2, D("836.25") * D("0.08")), D("66.90"));
    EXPECT_EQ(TUtilitarios::Truncar(2, D("1000.00") * D("1.123456789")), D("1123.45"));
    EXPECT_EQ((D("0.1") + D("0.2")), D("0.3"));
    EXPECT_EQ(D("10").Dividido(D("3"), 4), D("3.3333"));
    EXPECT_EQ(D("-10").Dividido(D("3"), 2), D("-3.33"));
    EXPECT_THROW(D("1").Dividido(Decimal(), 2), std::domain_error);
}

TEST(Decimal, ComparacaoIgnoraEscala)
{
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_LT(D("1.49"), D("1.5"));
    EXPECT_GT(D("-0.01"), D("-0.02"));
    EXPECT_EQ(D("19.99").EmCentavos(), 1999);
    EXPECT_EQ(D("19.999").EmCentavos(), 1999);
    EXPECT_EQ(D("2.5").Arredondado(0), D("3"));
    EXPECT_EQ(D("-2.5").Arredondado(0), D("-3"));
}
