/*
 * Tests the text helpers of TUtilitarios: character checks, name validation, lenient conversions
 * that give zero or empty on bad input, currency formatting across the 64-bit cents limit, and
 * validated conversions that report failures in ErroConversao and ValorErroConversao.
 */
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using U = TUtilitarios;

TEST(Textos, Testes)
{
    EXPECT_TRUE(U::SoNumeros(QString()));
    EXPECT_TRUE(U::SoNumeros(QStringLiteral("0123")));
    EXPECT_FALSE(U::SoNumeros(QStringLiteral("12 3")));
    EXPECT_TRUE(U::SoLetras(QStringLiteral("Joao da Silva")));
    // An accented letter fails SoLetras.
    EXPECT_FALSE(U::SoLetras(QStringLiteral("João")));
    EXPECT_TRUE(U::TodosZeros(QStringLiteral("000"), 3));
    // The length counts: "000" is not four zeros.
    EXPECT_FALSE(U::TodosZeros(QStringLiteral("000"), 4));
    EXPECT_TRUE(U::TodosNoves(QStringLiteral("99"), 2));
    EXPECT_TRUE(U::TodosIguais(QString()));
    EXPECT_TRUE(U::TodosIguais(QStringLiteral("aaa")));
    EXPECT_FALSE(U::TodosIguais(QStringLiteral("aab")));
    EXPECT_FALSE(U::SemEspacosDuplos(QStringLiteral("A  B")));
    // Repetition ignores case, so "aAa" counts as three of the same letter.
    EXPECT_FALSE(U::SemRepeticoes(QStringLiteral("aAa"), 3));
    EXPECT_TRUE(U::SemRepeticoes(QStringLiteral("aAb"), 3));
    EXPECT_TRUE(U::Vazio(QStringLiteral(" \t ")));
}

TEST(Textos, Nomes)
{
    // Invalid names: a leading space, a double space, a letter three times in a row, an accented
    // letter, or an empty name. Digits, a one-letter word and a trailing space are accepted.
    const struct {
        const char* nome;
        bool valido;
    } casos[] = {
        {"JOSE DA SILVA", true},
        {"Jose Silva 2", true},
        {" JOSE SILVA", false},
        {"JOSE  SILVA", false},
        {"JOSEEE SILVA", false},
        {"JOSÉ SILVA", false},
        {"", false},
        {"JOSE", true},
        {"J SILVA", true},
        {"JOSE E SILVA", true},
        {"JOSE SILVA ", true},
    };
    for (const auto& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(U::NomeValido(nome), c.valido) << c.nome;
    }
}

TEST(Textos, ConversoesSemErro)
{
    // The text is read with dots grouping thousands and a comma before the decimals; text that
    // cannot be read gives a zero Decimal.
    EXPECT_EQ(U::TextoParaNumero(QStringLiteral("1.234,56")), *Decimal::Ler(QStringLiteral("1234.56")));
    EXPECT_EQ(U::TextoParaNumero(QStringLiteral("abc")), Decimal());
    EXPECT_EQ(U::TextoParaInteiro(QStringLiteral(" 42 ")), 42);
    // Surrounding spaces are trimmed, but any other stray character gives 0.
    EXPECT_EQ(U::TextoParaInteiro(QStringLiteral("4x")), 0);
    EXPECT_EQ(U::TextoParaInt64(QStringLiteral("11222333000181")), 11222333000181LL);
    EXPECT_EQ(U::ZeroParaVazio(QStringLiteral("0,00")), QString());
    EXPECT_EQ(U::ZeroParaVazio(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(U::SomenteDigitos(QStringLiteral("11.222/0001-81")), QStringLiteral("11222000181"));
    EXPECT_EQ(U::RemoverPontos(QStringLiteral("1.2.3")), QStringLiteral("123"));
    // CompletarZeros pads on the left and never cuts a longer text.
    EXPECT_EQ(U::CompletarZeros(QStringLiteral("12345"), 3), QStringLiteral("12345"));
    EXPECT_EQ(U::CompletarZeros(QStringLiteral("5"), 3), QStringLiteral("005"));
    EXPECT_EQ(U::AjustarTamanho(QStringLiteral("ABCDE"), 3, false), QStringLiteral("ABC"));
    // AjustarTamanho cuts to the size, or pads on the left with spaces when the flag is true.
    EXPECT_EQ(U::AjustarTamanho(QStringLiteral("AB"), 4, true), QStringLiteral("  AB"));
    EXPECT_EQ(U::Preencher(QStringLiteral("AB"), u'*', false, 4), QStringLiteral("AB**"));
    // The character codes are summed: 'A' 65 + 'B' 66 = 131.
    EXPECT_EQ(U::SomaCodigos(QStringLiteral("AB")), 131);
    EXPECT_EQ(U::SomaCodigos(QStringLiteral("Ç")), 0xC7);
    EXPECT_EQ(U::FormatarMoeda(*Decimal::Ler(QStringLiteral("1234.5"))), QStringLiteral("1.234,50"));
    EXPECT_EQ(U::FormatarMoeda(*Decimal::Ler(QStringLiteral("-1234567.891"))), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(U::FormatarMoeda(Decimal()), QStringLiteral("0,00"));
}

// Amounts are written from their cents in 64 bits, and from the decimal's
// text past that: both ways group and round alike.
TEST(Textos, MoedaNasBordasDosCentavos)
{
    // -0.004 rounds to zero and loses its sign, -0.005 rounds away from zero, and 999.995 carries
    // into a new group. 92233720368547758.07 is exactly the largest 64-bit count of cents, .08 is
    // one cent past it, and the last case is far beyond it and rounds .125 up.
    const struct {
        const char* valor;
        const char* texto;
    } casos[] = {{"0.05", "0,05"},
                 {"-0.004", "0,00"},
                 {"-0.005", "-0,01"},
                 {"999.995", "1.000,00"},
                 {"123456", "123.456,00"},
                 {"92233720368547758.07", "92.233.720.368.547.758,07"},
                 {"92233720368547758.08", "92.233.720.368.547.758,08"},
                 {"-100000000000000000000.125", "-100.000.000.000.000.000.000,13"}};
    for (const auto& c : casos)
        EXPECT_EQ(U::FormatarMoeda(*Decimal::Ler(QString::fromLatin1(c.valor))), QString::fromLatin1(c.texto)) << c.valor;
}

TEST(Textos, ConversoesQueMarcamErro)
{
    // Each case gives the text, the expected integer and the expected error code, which is empty
    // when there is none. Leading zeros and the empty text convert without error; a space, a minus
    // sign and eleven digits are rejected.
    const struct {
        const char* texto;
        int inteiro;
        const char* erro;
    } casos[] = {
        {"0042", 42, ""}, {"", 0, ""}, {"4 2", 0, "0011"}, {"-1", 0, "0011"}, {"99999999999", 0, "0011"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(U::TextoParaInteiroValidado(QLatin1String(c.texto)), c.inteiro) << c.texto;
        EXPECT_EQ(ErroConversao, QLatin1String(c.erro)) << c.texto;
        // ValorErroConversao holds the rejected text only when an error is expected.
        EXPECT_EQ(ValorErroConversao, *c.erro ? QLatin1String(c.texto) : QString()) << c.texto;
    }
    EXPECT_EQ(U::TextoParaValorValidado(QStringLiteral("12345")), Decimal(12345));
    // The previous loop left 0011 set, so this shows that a successful call clears the error.
    EXPECT_TRUE(ErroConversao.isEmpty());
    U::TextoParaValorValidado(QStringLiteral("12,34"));
    EXPECT_EQ(ErroConversao, QStringLiteral("0011"));

    // The last two digits are taken as cents: 000000012345678 gives 123456.78.
    EXPECT_EQ(U::TextoParaValorDecimal(QStringLiteral("000000012345678")), *Decimal::Ler(QStringLiteral("123456.78")));
    EXPECT_TRUE(ErroConversao.isEmpty());
    EXPECT_EQ(U::TextoParaValorDecimal(QStringLiteral("00000001234567X")), Decimal());
    EXPECT_EQ(ErroConversao, QStringLiteral("0011"));
}
