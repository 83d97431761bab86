// Text tests and conversions between texts and numbers.
#include "util/TUtilitarios.h"

#include "util/FormatosRegionais.h"

#include <QStringEncoder>
#include <limits>

// Per-thread error state: each validated conversion below clears it first and sets it on failure,
// so a caller reads the code and the offending text of its own thread's most recent conversion
// only.
thread_local QString ErroConversao;
thread_local QString ValorErroConversao;

namespace {

bool EhDigito(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

bool EhLetraAscii(QChar c)
{
    return (c.unicode() >= u'A' && c.unicode() <= u'Z') || (c.unicode() >= u'a' && c.unicode() <= u'z');
}

void LimparErro()
{
    ErroConversao.clear();
    ValorErroConversao.clear();
}

void MarcarErro(const QString& codigo, const QString& texto)
{
    ErroConversao = codigo;
    ValorErroConversao = texto;
}

} // namespace

bool TUtilitarios::SoNumeros(const QString& texto) { return std::all_of(texto.begin(), texto.end(), EhDigito); }

bool TUtilitarios::SoLetras(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return EhLetraAscii(c) || c == u' '; });
}

bool TUtilitarios::TodosZeros(const QString& texto, int n)
{
    return texto.size() == n && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == u'0'; });
}

bool TUtilitarios::TodosNoves(const QString& texto, int n)
{
    return texto.size() == n && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == u'9'; });
}

bool TUtilitarios::TodosIguais(const QString& texto)
{
    // On empty text std::all_of evaluates nothing, so texto[0] is never read and the result is
    // true.
    return std::all_of(texto.begin(), texto.end(), [&](QChar c) { return c == texto[0]; });
}

bool TUtilitarios::SemEspacosDuplos(const QString& texto) { return !texto.contains(QLatin1String("  ")); }

bool TUtilitarios::SemRepeticoes(const QString& texto, int n)
{
    // With a run limit of 1 or less, any single character already breaks the rule, and the loop
    // below starts at the second character, so only empty text passes.
    if (n <= 1)
        return texto.isEmpty();
    // Compared in upper case, so "aA" counts as a run of two. Example with n = 3: "abbb" gives
    // runs 1, 2, 3 and fails at the third b.
    const QString s = texto.toUpper();
    int corrida = 1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        corrida = s[i] == s[i - 1] ? corrida + 1 : 1;
        if (corrida >= n)
            return false;
    }
    return true;
}

bool TUtilitarios::NomeValido(const QString& texto)
{
    // A leading space is rejected here. Trailing spaces are trimmed only for the character check,
    // and the run and double-space checks see the untrimmed text.
    if (texto.isEmpty() || texto[0] == u' ')
        return false;
    const QString s = texto.trimmed().toUpper();
    const bool permitidos = std::all_of(s.begin(), s.end(), [](QChar c) {
        // Only ASCII A–Z after upper-casing, so accented letters make the name invalid.
        return c == u' ' || EhDigito(c) || (c.unicode() >= u'A' && c.unicode() <= u'Z');
    });
    return permitidos && SemRepeticoes(texto, 3) && SemEspacosDuplos(texto);
}

bool TUtilitarios::Vazio(const QString& texto) { return texto.trimmed().isEmpty(); }

Decimal TUtilitarios::TextoParaNumero(const QString& texto)
{
    // Dots are stripped before parsing with the regional decimal separator. Unparseable text
    // yields a default Decimal.
    return Decimal::Ler(RemoverPontos(texto), FormatosRegionais().SeparadorDecimal).value_or(Decimal());
}

int TUtilitarios::TextoParaInteiro(const QString& texto)
{
    bool ok = false;
    // Malformed or out-of-range text returns 0, the same as a real "0".
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

qint64 TUtilitarios::TextoParaInt64(const QString& texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

int TUtilitarios::TextoParaInteiroValidado(const QString& texto)
{
    LimparErro();
    // SoNumeros is true for empty text, so empty input returns 0 below without an error. Signs and
    // spaces are rejected with "0011", and int overflow is caught by toInt.
    if (!SoNumeros(texto)) {
        MarcarErro(QStringLiteral("0011"), texto);
        return 0;
    }
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (!ok)
        MarcarErro(QStringLiteral("0011"), texto);
    return ok ? v : 0;
}

Decimal TUtilitarios::TextoParaValorValidado(const QString& texto)
{
    LimparErro();
    if (!SoNumeros(texto)) {
        MarcarErro(QStringLiteral("0011"), texto);
        return {};
    }
    if (texto.isEmpty())
        return {};
    // Only digit strings reach the parser here.
    const auto v = Decimal::Ler(texto);
    if (!v)
        MarcarErro(QStringLiteral("0011"), texto);
    return v.value_or(Decimal());
}

Decimal TUtilitarios::TextoParaValorDecimal(const QString& texto)
{
    LimparErro();
    // Fixed-width layout: the first 10 characters are parsed as a and the next 5 as b, and the
    // result is a times 1000 plus b divided by 100. Characters past the 15th do not affect the
    // value but still have to be digits.
    const QStringView inteiros = QStringView(texto).left(10);
    const QStringView centavos = QStringView(texto).mid(10, 5);
    const auto a = Decimal::Ler(inteiros);
    const auto b = Decimal::Ler(centavos);
    if (!SoNumeros(texto) || !a || !b) {
        MarcarErro(QStringLiteral("0011"), texto);
        return {};
    }
    return *a * Decimal(1000) + b->Dividido(Decimal(100), 2);
}

QString TUtilitarios::ZeroParaVazio(const QString& texto)
{
    // The text is kept only when it parses to a positive number. Zero, negatives and unparseable
    // text become empty.
    return TextoParaNumero(texto).Sinal() > 0 ? texto : QString();
}

QString TUtilitarios::SomenteDigitos(const QString& texto)
{
    QString s;
    AcrescentarDigitos(texto, s);
    return s;
}

void TUtilitarios::AcrescentarDigitos(const QString& texto, QString& saida)
{
    // Appends to the existing contents of saida without clearing it.
    for (const QChar c : texto)
        if (EhDigito(c))
            saida += c;
}

QString TUtilitarios::RemoverPontos(const QString& texto) { return QString(texto).remove(u'.'); }

// rightJustified does not truncate, so longer text comes back unchanged.
QString TUtilitarios::CompletarZeros(const QString& texto, int n) { return texto.rightJustified(n, u'0'); }

QString TUtilitarios::AjustarTamanho(const QString& texto, int n, bool esquerda)
{
    return Preencher(texto, u' ', esquerda, n);
}

QString TUtilitarios::Preencher(const QString& texto, QChar caractere, bool esquerda, int n)
{
    // Longer text is cut to its first n characters whichever side pads, so the result always has
    // exactly n characters for n ≥ 0.
    if (texto.size() > n)
        return texto.left(n);
    return esquerda ? texto.rightJustified(n, caractere) : texto.leftJustified(n, caractere);
}

int TUtilitarios::SomaCodigos(const QString& texto)
{
    // Codes of the single-byte code page the exchange files use.
    QStringEncoder cp1252("windows-1252");
    const QByteArray bytes = cp1252.encode(texto);
    int soma = 0;
    // The unsigned cast makes bytes above 127 add 128–255 instead of negative values.
    for (const char b : bytes)
        soma += static_cast<unsigned char>(b);
    return soma;
}

Decimal TUtilitarios::Truncar(int casas, const Decimal& valor) { return valor.Truncado(casas); }

namespace {

// From the decimal's text, for amounts past 64 bits of cents.
QString MoedaPorTexto(const Decimal& valor)
{
    const QString simples = valor.Arredondado(2).Texto(2);
    const bool negativo = simples.startsWith(u'-');
    const QString semSinal = negativo ? simples.mid(1) : simples;
    const qsizetype ponto = semSinal.indexOf(u'.');
    const QString inteiros = semSinal.left(ponto);
    QString agrupado;
    for (qsizetype i = 0; i < inteiros.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it. For
        // "1234567" (size 7), it comes before index 1 (6 left) and index 4 (3 left), giving
        // 1|234|567.
        if (i > 0 && (inteiros.size() - i) % 3 == 0)
            agrupado += FormatosRegionais().SeparadorMilhar;
        agrupado += inteiros[i];
    }
    const QString resultado = agrupado + FormatosRegionais().SeparadorDecimal + semSinal.mid(ponto + 1);
    return negativo ? QLatin1Char('-') + resultado : resultado;
}

} // namespace

QString TUtilitarios::FormatarMoeda(const Decimal& valor)
{
    // Written from the cents as a 64-bit integer, right to left: reports
    // format several amounts for each of thousands of bonds.
    const Decimal::Mantissa centavos = valor.Arredondado(2).ComEscala(2).ValorEscalado();
    // The bounds are symmetric on max, so the magnitude taken below always fits.
    constexpr Decimal::Mantissa limite = std::numeric_limits<qint64>::max();
    if (centavos > limite || centavos < -limite)
        return MoedaPorTexto(valor);
    const TFormatosRegionais& formatos = FormatosRegionais();
    auto resto = static_cast<quint64>(centavos < 0 ? -centavos : centavos);
    // 40 characters hold up to 19 digits, their thousands separators, the decimal separator and a
    // sign.
    constexpr int Tamanho = 40;
    QChar texto[Tamanho];
    int p = Tamanho;
    // The two cents digits are written first, filling from the right end.
    for (int i = 0; i < 2; ++i, resto /= 10)
        texto[--p] = QChar(u'0' + int(resto % 10));
    texto[--p] = formatos.SeparadorDecimal;
    // Runs at least once, so 5 cents gives a "0" integer part. Example: 123456789 cents becomes
    // 1234567 and 89, grouped as 1,234,567 before the separator and cents.
    for (int algarismos = 0; algarismos == 0 || resto > 0; ++algarismos, resto /= 10) {
        if (algarismos > 0 && algarismos % 3 == 0)
            texto[--p] = formatos.SeparadorMilhar;
        texto[--p] = QChar(u'0' + int(resto % 10));
    }
    if (centavos < 0)
        texto[--p] = u'-';
    return QString(texto + p, Tamanho - p);
}

