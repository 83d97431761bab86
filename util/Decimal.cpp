#include "util/Decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using M = Decimal::Mantissa;

M Multiplicar(M a, M b)
{
    M r;
    if (__builtin_mul_overflow(a, b, &r))
        throw std::overflow_error("Decimal: estouro na multiplicação");
    return r;
}

M Somar(M a, M b)
{
    M r;
    if (__builtin_add_overflow(a, b, &r))
        throw std::overflow_error("Decimal: estouro na soma");
    return r;
}

M Abs(M v) { return v < 0 ? -v : v; }

// 10^36: ten times it plus a digit still fits the mantissa (about 1.7e38).
constexpr M SemEstouroAoLer = static_cast<M>(1'000'000'000'000'000'000LL) * static_cast<M>(1'000'000'000'000'000'000LL);

QString MantissaTexto(M v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

} // namespace

Decimal::Mantissa PotenciaDez(int expoente)
{
    if (expoente < 0 || expoente > 38)
        throw std::out_of_range("Decimal: expoente fora do intervalo");
    M r = 1;
    for (int i = 0; i < expoente; ++i)
        r *= 10;
    return r;
}

Decimal Decimal::DeEscalado(Mantissa mantissa, int escala)
{
    Decimal d;
    d.FMantissa = mantissa;
    d.FEscala = escala;
    if (escala < 0) {
        d.FMantissa = Multiplicar(mantissa, PotenciaDez(-escala));
        d.FEscala = 0;
    }
    if (d.FEscala > EscalaMaxima)
        d = d.Truncado(EscalaMaxima);
    return d;
}

std::optional<Decimal> Decimal::Ler(QStringView texto, QChar separadorDecimal)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    bool negativo = false;
    qsizetype i = 0;
    if (texto[0] == u'-' || texto[0] == u'+') {
        negativo = texto[0] == u'-';
        ++i;
    }
    M mantissa = 0;
    int escala = 0;
    bool viuSeparador = false;
    bool viuDigito = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == separadorDecimal && !viuSeparador) {
            viuSeparador = true;
            continue;
        }
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        viuDigito = true;
        if (viuSeparador && escala >= EscalaMaxima)
            continue; // places beyond the maximum are cut
        // Far below the limit a digit cannot overflow: the checked step is
        // for the last few digits of a very long number only.
        const int digito = c.unicode() - u'0';
        if (mantissa < SemEstouroAoLer) {
            mantissa = mantissa * 10 + digito;
        } else {
            try {
                mantissa = Somar(Multiplicar(mantissa, 10), digito);
            } catch (const std::overflow_error&) {
                return std::nullopt;
            }
        }
        if (viuSeparador)
            ++escala;
    }
    if (!viuDigito)
        return std::nullopt;
    return DeEscalado(negativo ? -mantissa : mantissa, escala);
}

Decimal Decimal::DeDouble(double valor, int casas)
{
    if (!std::isfinite(valor))
        throw std::domain_error("Decimal: valor não finito");
    const double escalado = std::round(valor * std::pow(10.0, casas));
    return DeEscalado(static_cast<M>(escalado), casas);
}

Decimal Decimal::Truncado(int casas) const
{
    if (casas >= FEscala)
        return *this;
    // Integer division in C++ cuts toward zero, which is exactly the rule.
    return DeEscalado(FMantissa / PotenciaDez(FEscala - casas), casas);
}

Decimal Decimal::Arredondado(int casas) const
{
    if (casas >= FEscala)
        return *this;
    const M divisor = PotenciaDez(FEscala - casas);
    M q = FMantissa / divisor;
    const M resto = Abs(FMantissa % divisor);
    if (resto * 2 >= divisor)
        q += FMantissa < 0 ? -1 : 1;
    return DeEscalado(q, casas);
}

Decimal Decimal::ComEscala(int casas) const
{
    if (casas <= FEscala)
        return Truncado(casas);
    return DeEscalado(Multiplicar(FMantissa, PotenciaDez(casas - FEscala)), casas);
}

Decimal Decimal::Normalizado() const
{
    Decimal d = *this;
    // In 64 bits when the mantissa fits: a 128-bit division is a library call,
    // and every product and comparison normalizes both operands.
    if (d.FMantissa >= std::numeric_limits<qint64>::min() && d.FMantissa <= std::numeric_limits<qint64>::max()) {
        auto m = static_cast<qint64>(d.FMantissa);
        while (d.FEscala > 0 && m % 10 == 0) {
            m /= 10;
            --d.FEscala;
        }
        d.FMantissa = m;
        return d;
    }
    while (d.FEscala > 0 && d.FMantissa % 10 == 0) {
        d.FMantissa /= 10;
        --d.FEscala;
    }
    return d;
}

void Decimal::Alinhar(Decimal& a, Decimal& b)
{
    if (a.FEscala < b.FEscala)
        a = a.ComEscala(b.FEscala);
    else if (b.FEscala < a.FEscala)
        b = b.ComEscala(a.FEscala);
}

Decimal operator+(const Decimal& x, const Decimal& y)
{
    Decimal a = x, b = y;
    Decimal::Alinhar(a, b);
    return Decimal::DeEscalado(Somar(a.FMantissa, b.FMantissa), a.FEscala);
}

Decimal operator-(const Decimal& x, const Decimal& y) { return x + (-y); }

Decimal operator*(const Decimal& x, const Decimal& y)
{
    Decimal a = x.Normalizado(), b = y.Normalizado();
    return Decimal::DeEscalado(Multiplicar(a.FMantissa, b.FMantissa), a.FEscala + b.FEscala);
}

Decimal Decimal::Dividido(const Decimal& divisor, int casas) const
{
    if (divisor.EhZero())
        throw std::domain_error("Decimal: divisão por zero");
    // (m1/10^e1) / (m2/10^e2) = m1 * 10^(e2 - e1 + casas) / m2, scaled by 10^casas
    Decimal a = Normalizado(), b = divisor.Normalizado();
    const int expoente = b.FEscala - a.FEscala + casas;
    M numerador = a.FMantissa;
    M denominador = b.FMantissa;
    if (expoente >= 0)
        numerador = Multiplicar(numerador, PotenciaDez(expoente));
    else
        denominador = Multiplicar(denominador, PotenciaDez(-expoente));
    return DeEscalado(numerador / denominador, casas);
}

int Decimal::Comparar(const Decimal& x, const Decimal& y)
{
    Decimal a = x.Normalizado(), b = y.Normalizado();
    Alinhar(a, b);
    return a.FMantissa < b.FMantissa ? -1 : (a.FMantissa > b.FMantissa ? 1 : 0);
}

long long Decimal::ParteInteira() const
{
    const M inteiro = FMantissa / PotenciaDez(FEscala);
    if (inteiro > std::numeric_limits<long long>::max())
        return std::numeric_limits<long long>::max();
    if (inteiro < std::numeric_limits<long long>::min())
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(inteiro);
}

long long Decimal::EmCentavos() const { return static_cast<long long>(ComEscala(2).FMantissa); }

double Decimal::ParaDouble() const
{
    // Through the text so that the nearest double is taken (19.99 -> 19.99).
    return Texto().toDouble();
}

QString Decimal::Texto(int casasMinimas, QChar separadorDecimal) const
{
    const Decimal d = Normalizado();
    // The minimum places are written out as zeros, never scaled into the
    // mantissa: a value near its limit is still shown.
    const int casas = std::max(d.FEscala, casasMinimas);
    QString digitos = MantissaTexto(Abs(d.FMantissa)) + QString(casas - d.FEscala, u'0');
    if (casas > 0) {
        if (digitos.size() <= casas)
            digitos = QString(casas - digitos.size() + 1, u'0') + digitos;
        digitos.insert(digitos.size() - casas, separadorDecimal);
    }
    return d.FMantissa < 0 ? QLatin1Char('-') + digitos : digitos;
}
