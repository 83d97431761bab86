/*
 * Checks the identifier validators and formatters of TUtilitarios against tables of cases, each
 * pairing an input with the expected answer. CNPJ and CEI are validated as numbers, PIS and CPF as
 * text. Each loop streams the input into the failure message, so a failing row names itself. The
 * last test checks the masks, which insert separators and left-pad short inputs with zeros.
 */
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using U = TUtilitarios;

// 191 counts as valid, so short numbers are read as if zero-padded on the left, as the formatting
// test shows with 00.000.000/0001-91. The two false 14-digit cases change only the check digits of
// the valid number. Zero, a negative value and a 15-digit value are refused.
TEST(Identificadores, CNPJ)
{
    const struct {
        qint64 numero;
        bool valido;
    } casos[] = {
        {11222333000181LL, true},   {191LL, true}, {11222333000182LL, false},
        {11222333000191LL, false},  {0, false},    {-11222333000181LL, false},
        {112223330001810LL, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(U::ValidarCNPJ(c.numero), c.valido) << c.numero;
}

// The three valid numbers are chosen so the weighted sum hits the reduction's edges traced in
// their comments: a sum of 100 whose digit is 0, a two-digit sum reduced through its units, and a
// one-digit sum. The false cases change only the last digit of a valid number, plus zero.
TEST(Identificadores, CEIComAsSomasDeBorda)
{
    const struct {
        qint64 numero;
        bool valido;
    } casos[] = {
        {157132606120LL, true}, // weighted sum 100: tens 0 + units 0 = 0, b = 10, digit 0
        {11135400047LL, true},  // sum 58: 5 + 8 = 13, units 3, b = 7
        {100000000003LL, true}, // sum 7: one digit, b = 3
        {100000000004LL, false}, {157132606121LL, false}, {0, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(U::ValidarCEI(c.numero), c.valido) << c.numero;
}

// The range bounds in the comments apply to the number without its last digit. 29999999999 gives
// 2999999999 and is valid, 30000000001 gives 3000000000 and is refused. 10000000016 gives
// 1000000001 and is valid, 09999999999 gives 0999999999 and is refused. Repeated digits, ten
// characters and a letter are also refused.
TEST(Identificadores, PIS)
{
    const struct {
        const char* pis;
        bool valido;
    } casos[] = {
        {"12056412545", true},  {"10000000016", true},  {"29999999999", true}, {"12056412546", false}, // check digit
        {"12345678900", false}, // right check digit, but a known dummy
        {"19999999991", false}, {"11111111111", false}, {"1205641254", false}, {"1205641254a", false},
        {"30000000001", false}, // above 2999999999
        {"09999999999", false}, // below 1000000001
    };
    for (const auto& c : casos)
        EXPECT_EQ(U::ValidarPIS(QLatin1String(c.pis)), c.valido) << c.pis;
}

// Empty or blank text is accepted, so the CPF is optional. All zeros are refused, as are ten
// digits, a letter and a wrong check digit.
TEST(Identificadores, CPF)
{
    const struct {
        const char* cpf;
        bool valido;
    } casos[] = {
        {"52998224725", true}, {"11144477735", true},  {"", true},
        {"   ", true},         {"52998224724", false}, {"00000000000", false},
        {"5299822472", false}, {"529982247x5", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(U::ValidarCPF(QLatin1String(c.cpf)), c.valido) << c.cpf;
}

// FormatarCNPJ pads to 14 digits and FormatarPIS to 11 before masking, so "1" becomes
// 000.00000.00-1. Blank PIS text gives a null QString, not a masked run of zeros. AplicarMascara
// fills the mask only as far as the input goes: four digits give "12.34".
TEST(Identificadores, MascarasEFormatos)
{
    EXPECT_EQ(U::FormatarCNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(U::FormatarCNPJ(QStringLiteral("191")), QStringLiteral("00.000.000/0001-91"));
    EXPECT_EQ(U::FormatarPIS(QStringLiteral("12056412545")), QStringLiteral("120.56412.54-5"));
    EXPECT_EQ(U::FormatarPIS(QStringLiteral("1")), QStringLiteral("000.00000.00-1"));
    EXPECT_EQ(U::FormatarPIS(QStringLiteral("  ")), QString());
    EXPECT_EQ(U::AplicarMascara(QStringLiteral("1234"), QStringLiteral("CNPJ")), QStringLiteral("12.34"));
    const QString semPontos = QStringLiteral("12345678123456781234567812345678");
    EXPECT_EQ(U::FormatarBlocos8(semPontos), QStringLiteral("12345678.12345678.12345678.12345678"));
    // Formatting text that is already in blocks of eight leaves it unchanged, so the call may be
    // repeated on stored values.
    EXPECT_EQ(U::FormatarBlocos8(U::FormatarBlocos8(semPontos)), U::FormatarBlocos8(semPontos));
}
