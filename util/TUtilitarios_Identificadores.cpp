// Identifiers of the domain: CNPJ, CEI, PIS/PASEP and CPF check digits and masks.
#include "util/TUtilitarios.h"

namespace {

// No range or digit check is made here.
int Digito(const QString& s, int i) { return s[i].unicode() - u'0'; }

// Weights are applied from the first digit on, and the number of weights sets how many digits are
// summed.
int SomaPonderada(const QString& digitos, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (int p : pesos)
        soma += Digito(digitos, i++) * p;
    return soma;
}

// Modulus-11 check digit of the CNPJ, PIS and CPF: 0 when the remainder is below 2.
int DigitoResto11(int soma)
{
    // A sum of 100 leaves 1 and gives 0, while 102 leaves 3 and gives 8.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// A negative number gives empty text, and a number wider than the width is not cut. The callers'
// size checks refuse both.
QString ComZeros(qint64 numero, int largura)
{
    if (numero < 0)
        return {};
    return QString::number(numero).rightJustified(largura, u'0');
}

} // namespace

// The number is padded to 14 digits. The first check digit comes from the first 12 digits, and the
// second from the first 13, the first check digit included.
bool TUtilitarios::ValidarCNPJ(qint64 numero)
{
    const QString s = ComZeros(numero, 14);
    if (s.size() != 14 || numero == 0)
        return false;
    const int d1 = DigitoResto11(SomaPonderada(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (d1 != Digito(s, 12))
        return false;
    const int d2 = DigitoResto11(SomaPonderada(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d2 == Digito(s, 13);
}

bool TUtilitarios::ValidarCEI(qint64 numero)
{
    const QString s = ComZeros(numero, 12);
    if (s.size() != 12 || numero == 0)
        return false;
    // Eleven weights cover every digit but the last, which is the check digit.
    const int soma = SomaPonderada(s, {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4});
    int b;
    if (soma < 10)
        b = 10 - soma;
    else
        b = 10 - (soma / 10 % 10 + soma % 10) % 10;
    if (b == 10)
        b = 0;
    return b == Digito(s, 11);
}

// A PIS must have 11 digits, not all the same and not one of two refused numbers. Its first ten
// digits must lie from 1000000001 to 2999999999, and its last digit is checked by modulus 11.
bool TUtilitarios::ValidarPIS(const QString& pis)
{
    if (pis.size() != 11 || TodosIguais(pis) || !SoNumeros(pis))
        return false;
    if (pis == QLatin1String("19999999991") || pis == QLatin1String("12345678900"))
        return false;
    const qint64 base = pis.left(10).toLongLong();
    if (base < 1000000001LL || base > 2999999999LL)
        return false;
    return DigitoResto11(SomaPonderada(pis, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == Digito(pis, 10);
}

bool TUtilitarios::ValidarCPF(const QString& cpf)
{
    // An empty CPF is accepted, and the all-zero one is refused.
    if (Vazio(cpf))
        return true;
    if (cpf.size() != 11 || !SoNumeros(cpf) || cpf.toLongLong() == 0)
        return false;
    // Nine weights give the first check digit, and ten weights, the first check digit included,
    // give the second.
    const int d1 = DigitoResto11(SomaPonderada(cpf, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (d1 != Digito(cpf, 9))
        return false;
    return DigitoResto11(SomaPonderada(cpf, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == Digito(cpf, 10);
}

// A mask character other than '0' is written before the current character and skips two mask
// positions, its own and the slot the character fills. An unknown tipo gives an empty mask, so the
// text comes back unchanged. For example, "12345678000195" becomes "12.345.678/0001-95".
QString TUtilitarios::AplicarMascara(const QString& texto, const QString& tipo)
{
    QString mascara;
    if (tipo == QLatin1String("CNPJ"))
        mascara = QStringLiteral("00.000.000/0000-00");
    else if (tipo == QLatin1String("PIS"))
        mascara = QStringLiteral("000.00000.00-0");
    QString saida;
    qsizetype j = 0;
    for (const QChar c : texto) {
        if (j < mascara.size() && mascara[j] != u'0') {
            saida += mascara[j];
            j += 2;
        } else {
            ++j;
        }
        saida += c;
    }
    return saida;
}

QString TUtilitarios::FormatarCNPJ(const QString& texto)
{
    return AplicarMascara(CompletarZeros(SomenteDigitos(texto), 14), QStringLiteral("CNPJ"));
}

QString TUtilitarios::FormatarPIS(const QString& texto)
{
    if (Vazio(texto))
        return {};
    return AplicarMascara(CompletarZeros(SomenteDigitos(texto), 11), QStringLiteral("PIS"));
}

// Dots are removed first, and then four 8-character blocks are joined with dots. Short text keeps
// every dot, so "1234" becomes "1234...".
QString TUtilitarios::FormatarBlocos8(const QString& texto)
{
    const QString s = RemoverPontos(texto);
    QStringList blocos;
    for (int i = 0; i < 4; ++i)
        blocos << s.mid(i * 8, 8);
    return blocos.join(u'.');
}
