// Dates: text conversions, checks and the prorata window's text.
#include "util/TUtilitarios.h"

#include "util/FormatosRegionais.h"

#include <algorithm>
#include <optional>

namespace {

// ValidarDataTexto returns this text both for an empty field and for a refused one.
const QString TextoDataVazia = QStringLiteral("00/00/0000");

// ErroConversao and ValorErroConversao are state shared by every conversion here. The readers
// clear them on entry, so only the latest call's error remains.
void LimparErro()
{
    ErroConversao.clear();
    ValorErroConversao.clear();
}

// The offending text is recorded under message number 0212.
void MarcarErro(const QString& texto)
{
    ErroConversao = QStringLiteral("0212");
    ValorErroConversao = texto;
}

// "ddmmyyyy" (8 digits) to a date, or DataInvalida.
TDateTime DataDeDDMMAAAA(const QString& d)
{
    TDateTime data;
    const QStringView v(d);
    // Day, month and year are read from positions 0-1, 2-3 and 4-7. Any characters past the eighth
    // are ignored.
    if (d.size() < 8 || !TryEncodeDate(v.mid(4, 4).toInt(), v.mid(2, 2).toInt(), v.left(2).toInt(), data))
        return DataInvalida;
    return data;
}

// "20240315" becomes "15" + "03" + "2024", that is "15032024".
QString ReordenarAAAAMMDD(const QString& d) { return d.mid(6, 2) + d.mid(4, 2) + d.left(4); }

bool SoDigitos(QStringView texto)
{
    // Empty text counts as all digits.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Digits "ddmmyyyy" of a typed date: the whole text, blanks around it aside,
// must be "dd/mm/yyyy" or "ddmmyyyy". Empty when nothing was typed (blanks and
// separators only, as an untouched masked field reads); nullopt otherwise.
std::optional<QString> DigitosDataDigitada(const QString& texto)
{
    const QString t = texto.trimmed();
    const QChar barra = FormatosRegionais().SeparadorData;
    // Text made only of blanks and separators, as an untouched "  /  /    " mask reads, counts as
    // nothing typed. Empty text does too.
    if (std::all_of(t.begin(), t.end(), [barra](QChar c) { return c == barra || c.isSpace(); }))
        return QString();
    if (t.size() == 8 && SoDigitos(t))
        return t;
    // "15/03/2024" gives "15032024".
    if (t.size() == 10 && t[2] == barra && t[5] == barra && SoDigitos(QStringView(t).left(2))
        && SoDigitos(QStringView(t).mid(3, 2)) && SoDigitos(QStringView(t).right(4)))
        return t.left(2) + t.mid(3, 2) + t.right(4);
    return std::nullopt;
}

// The value of two or four digits at `inicio`.
int Numero(QStringView d, int inicio, int largura)
{
    // No digit check is made here. Callers pass only texts already known to be digits.
    int n = 0;
    for (int i = inicio; i < inicio + largura; ++i)
        n = n * 10 + (d[i].unicode() - u'0');
    return n;
}

// Eight digits and nothing else, as every date field of a file comes: no copy is made.
TDateTime DataDeOitoDigitos(QStringView d, int ordem)
{
    // An all-zero field is the null date and is never decoded.
    if (std::all_of(d.begin(), d.end(), [](QChar c) { return c == u'0'; }))
        return DataNula;
    // Order 1 means yyyymmdd, and any other value means ddmmyyyy. With order 1, "20240315" reads
    // year 2024, month 3, day 15.
    const bool anoPrimeiro = ordem == 1;
    TDateTime data;
    if (!TryEncodeDate(Numero(d, anoPrimeiro ? 0 : 4, 4), Numero(d, anoPrimeiro ? 4 : 2, 2),
                       Numero(d, anoPrimeiro ? 6 : 0, 2), data))
        return DataInvalida;
    return data;
}

} // namespace

// Eight plain digits take the fast path. Otherwise non-digits are dropped: nothing left, or only
// zeros, gives the null date, and fewer than 8 digits gives DataInvalida. Only the first 8 digits
// are decoded, so "15/03/2024 10h" still reads 15032024.
TDateTime TUtilitarios::TextoParaData(const QString& texto, int ordem)
{
    const bool soDigitos = SoDigitos(texto);
    if (texto.size() == 8 && soDigitos)
        return DataDeOitoDigitos(texto, ordem);
    QString digitos = soDigitos ? texto : SomenteDigitos(texto);
    if (digitos.isEmpty() || TodosZeros(digitos, digitos.size()))
        return DataNula;
    if (digitos.size() < 8)
        return DataInvalida;
    if (ordem == 1)
        digitos = ReordenarAAAAMMDD(digitos);
    return DataDeDDMMAAAA(digitos);
}

// A field of exactly eight digits is decoded straight from the view. Anything else is copied and
// goes through the QString overload.
TDateTime TUtilitarios::TextoParaData(QStringView texto, int ordem)
{
    if (texto.size() == 8 && SoDigitos(texto))
        return DataDeOitoDigitos(texto, ordem);
    return TextoParaData(texto.toString(), ordem);
}

// Typed dates are always read day first. Blank text and "00/00/0000" give the null date, and any
// other shape gives DataInvalida.
TDateTime TUtilitarios::DataDigitada(const QString& texto)
{
    const std::optional<QString> digitos = DigitosDataDigitada(texto);
    if (!digitos)
        return DataInvalida;
    if (digitos->isEmpty() || TodosZeros(*digitos, 8))
        return DataNula;
    return DataDeDDMMAAAA(*digitos);
}

QString TUtilitarios::DataParaTexto(TDateTime data)
{
    // SituacaoData rates the null date 0, so it is formatted too. Invalid dates and dates before
    // 1900 give empty text.
    if (SituacaoData(data) != 0)
        return {};
    return FormatDateTime(FormatosRegionais().FormatoDataCurta, data);
}

QString TUtilitarios::FormatarData(const QString& formato, bool vazio, TDateTime data)
{
    // Zero and negative dates give either empty text or "00000000", as vazio chooses.
    if (data > 0)
        return FormatDateTime(formato, data);
    return vazio ? QString() : QStringLiteral("00000000");
}

// The result is 0 for a usable date, 1 for an invalid one and 2 for one too early. Years before
// 1900, and 1 January 1900 itself, rate 2, while the null date rates 0.
int TUtilitarios::SituacaoData(TDateTime data)
{
    if (data == DataInvalida)
        return 1;
    if (data == DataNula)
        return 0;
    const int ano = YearOf(data);
    if (ano < 1900)
        return 2;
    if (ano == 1900)
        return (MonthOf(data) == 1 && DayOf(data) == 1) ? 2 : 0;
    // A day of a four-digit year written and read back is that day again.
    if (ano < 9999)
        return 0;
    // From year 9999 on, the day is written as ddmmyyyy and read back. It rates 1 only when that
    // text no longer decodes.
    const QString texto = FormatDateTime(QStringLiteral("ddmmyyyy"), data);
    return DataDeDDMMAAAA(texto) == DataInvalida ? 1 : 0;
}

namespace {

// What a field read as a date of at most eight digits holds.
enum class TDataLida { Vazia, Recusada, Inexistente, Valida };

// Text of seven characters or fewer reads as empty and marks no error. Otherwise separators are
// removed, and anything left that is not all digits is refused and marked. For example,
// "01/03/2024" gives 1032024, which is padded back to "01032024".
TDataLida LerDataTexto(const QString& texto, int ordem, TDateTime& data)
{
    LimparErro();
    if (TUtilitarios::Vazio(texto) || texto.size() <= 7)
        return TDataLida::Vazia;
    const QString semBarras = QString(texto).remove(FormatosRegionais().SeparadorData).trimmed();
    bool numero = false;
    const qint64 valor = semBarras.toLongLong(&numero);
    if (!numero || !TUtilitarios::SoNumeros(semBarras)) {
        MarcarErro(texto);
        return TDataLida::Recusada;
    }
    if (valor == 0)
        return TDataLida::Vazia;
    // Parsing as a number drops leading zeros, and padding restores them. Padding never truncates,
    // so nine or more significant digits stay longer than eight.
    QString digitos = QString::number(valor).rightJustified(8, u'0');
    if (digitos.size() > 8) {
        // More than eight digits are no date, not a date with a tail.
        MarcarErro(texto);
        return TDataLida::Inexistente;
    }
    if (ordem == 1)
        digitos = ReordenarAAAAMMDD(digitos);
    data = DataDeDDMMAAAA(digitos);
    if (data == DataInvalida) {
        // A day that does not exist cannot pass as a date.
        MarcarErro(texto);
        return TDataLida::Inexistente;
    }
    return TDataLida::Valida;
}

} // namespace

// A valid date is returned in the short regional format, a nonexistent day as "1", and an empty or
// refused field as "00/00/0000". The last two of these also leave the error marked.
QString TUtilitarios::ValidarDataTexto(const QString& texto, int ordem)
{
    TDateTime data = DataNula;
    switch (LerDataTexto(texto, ordem, data)) {
    case TDataLida::Valida:
        return FormatDateTime(FormatosRegionais().FormatoDataCurta, data);
    case TDataLida::Inexistente:
        return QStringLiteral("1");
    default:
        return TextoDataVazia;
    }
}

// This is true only for a nonexistent day or more than eight digits. Text refused for holding
// non-digits gives false, although the error stays marked.
bool TUtilitarios::DataTextoInexistente(const QString& texto, int ordem)
{
    TDateTime data = DataNula;
    return LerDataTexto(texto, ordem, data) == TDataLida::Inexistente;
}

// An unreadable typed date is refused with codigoInvalido and marked. A blank field is refused
// only when a required code is given. "00/00/0000" keeps its digits, so it passes with no refusal.
std::optional<TAviso> TUtilitarios::RecusaDataDigitada(const QString& texto, const QString& prefixo,
                                                        const QString& codigoObrigatorio, const QString& codigoInvalido)
{
    LimparErro();
    if (DataDigitada(texto) == DataInvalida) {
        MarcarErro(texto);
        return TAviso{prefixo + codigoInvalido, TTipoMensagem::Erro, {}};
    }
    if (SomenteDigitos(texto).isEmpty() && !codigoObrigatorio.isEmpty())
        return TAviso{prefixo + codigoObrigatorio, TTipoMensagem::Erro, {}};
    return std::nullopt;
}

int TUtilitarios::DiferencaMeses(TDateTime a, TDateTime b)
{
    // Only years and months count, and days are ignored. From 1 December 2023 to 31 January 2024
    // is 12 + 1 - 12 = 1.
    return (YearOf(a) - YearOf(b)) * 12 + MonthOf(a) - MonthOf(b);
}

// The window runs from day 10 of the edital's month to day 9 of the next month. For example, 20
// December 2024 gives 10/12/2024 to 09/01/2025.
QString TUtilitarios::PeriodoProrata(TDateTime dataEdital, bool curto)
{
    TDateTime inicio = DataNula, fim = DataNula;
    // At or below DataMinimaFormatavel, both ends stay the null date and are formatted as they
    // are.
    if (dataEdital > DataMinimaFormatavel) {
        TryEncodeDate(YearOf(dataEdital), MonthOf(dataEdital), 10, inicio);
        const TDateTime seguinte = IncMonth(inicio, 1);
        TryEncodeDate(YearOf(seguinte), MonthOf(seguinte), 9, fim);
    }
    const QString a = FormatDateTime(QStringLiteral("dd/mm/yyyy"), inicio);
    const QString b = FormatDateTime(QStringLiteral("dd/mm/yyyy"), fim);
    // The short form is "a à b" and the long form is "(entre a e b)".
    return curto ? a + QStringLiteral(" à ") + b : QStringLiteral("(entre ") + a + QStringLiteral(" e ") + b + u')';
}
