// The 44-digit collection bar code (FEBRABAN "arrecadação" layout, value type 8:
// modulus-11 check digits) and its 48-digit typeable line.
#include "util/TUtilitarios.h"

#include "util/TIdentificadoresGuia.h"

#include <QDateTime>

namespace {

// Milliseconds are truncated, so the result runs from 0 to 86399 and always fits the five digits
// the free field gives it.
int SegundosDoDia(const QTime& t) { return t.msecsSinceStartOfDay() / 1000; }

} // namespace

// Weights 2 to 9 run from the rightmost digit leftwards and then start again at 2, and a remainder
// of 0 or 1 gives 0. For example, "123" sums 3*2 + 2*3 + 1*4 = 16, and 16 % 11 = 5, so the digit
// is 6. Every character is taken as a digit without any check, and an empty text sums 0 and gives
// 0.
int TUtilitarios::DigitoModulo11(const QString& digitos)
{
    int soma = 0, peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return (r == 0 || r == 1) ? 0 : 11 - r;
}

// The field is a three-digit day of the year, the last digit of the year, the five-digit second of
// the day, digits 2 to 8 of the 14-digit inscription, and a closing "1". For example, 1 February
// 2024 at 00:01:40 starts "032", "4", "00100".
QString TUtilitarios::CampoLivreCodigoBarras(const QString& inscricao, const QDateTime& agora)
{
    const QString inscricao14 = CompletarZeros(SomenteDigitos(inscricao), 14);
    return CompletarZeros(QString::number(agora.date().dayOfYear()), 3) + QString::number(agora.date().year() % 10)
        + CompletarZeros(QString::number(SegundosDoDia(agora.time())), 5) + inscricao14.mid(1, 7) + QLatin1Char('1');
}

// The value in cents is padded to 11 digits, followed by "0239", the date as yyyymmdd and the
// guide's next identifier. The tipo parameter is ignored.
QString TUtilitarios::CodigoBarras(int tipo, const QString& inscricao, TDateTime data, const Decimal& valor,
                                   TIdentificadoresGuia& identificadores)
{
    Q_UNUSED(tipo);
    const QString resto = CompletarZeros(QString::number(valor.EmCentavos()), 11) + QStringLiteral("0239")
        + FormatDateTime(QStringLiteral("yyyymmdd"), data) + identificadores.Proximo(inscricao);
    const QString semDigito = QStringLiteral("858") + resto;
    // The check digit is computed over the code without it and is then placed fourth, right after
    // "858".
    return QStringLiteral("858") + QString::number(DigitoModulo11(semDigito)) + resto;
}

// Each 11-digit block is followed by its own modulus-11 digit, so a 44-digit code gives 48 digits.
// Empty or non-numeric input gives an empty result.
QString TUtilitarios::LinhaDigitavel(const QString& codigo)
{
    if (codigo.isEmpty() || !SoNumeros(codigo))
        return {};
    QString linha;
    for (int i = 0; i < 4; ++i) {
        const QString bloco = codigo.mid(i * 11, 11);
        linha += bloco + QString::number(DigitoModulo11(bloco));
    }
    return linha;
}

// Only the four block digits are returned, and the input is not checked. A block past the end of
// the code is empty and counts as digit 0.
QString TUtilitarios::DigitosLinhaDigitavel(const QString& codigo)
{
    QString digitos;
    for (int i = 0; i < 4; ++i)
        digitos += QString::number(DigitoModulo11(codigo.mid(i * 11, 11)));
    return digitos;
}

// Non-digits are dropped first, and digits past the 48th are ignored. The 12th digit of each group
// must match the modulus-11 digit of the group's first 11.
bool TUtilitarios::ValidarLinhaDigitavel(const QString& linha)
{
    const QString d = SomenteDigitos(linha);
    if (d.size() < 48)
        return false;
    for (int i = 0; i < 4; ++i)
        if (DigitoModulo11(d.mid(i * 12, 11)) != d[i * 12 + 11].unicode() - u'0')
            return false;
    return true;
}

// The 12th digit of each group is dropped without checking it. Shorter input gives a shorter code.
QString TUtilitarios::LinhaParaCodigoBarras(const QString& linha)
{
    const QString d = SomenteDigitos(linha);
    QString codigo;
    for (int i = 0; i < 4; ++i)
        codigo += d.mid(i * 12, 11);
    return codigo;
}
