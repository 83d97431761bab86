/*
 * Checks on registration text. Maiusculas upper-cases only a-z, and the alphanumeric and
 * repetition tests run on its result, so accented letters fail them. TextoEnderecoValido trims the
 * value in place and then applies both tests together with the double-blank rule.
 * ExigirCodigoPagina sends each non-ASCII character through Windows-1252 and back, and raises
 * ERegraTexto at the first one that does not come back unchanged.
 */
#include "model/RegrasTexto.h"

#include "util/ERegraTexto.h"
#include "util/TUtilitarios.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace RegrasTexto {

QString Maiusculas(const QString& texto)
{
    QString s = texto;
    // Only a-z shift, by the fixed gap between the two cases. 'é' stays as it is, so
    // SoAlfanumerico refuses it later.
    for (QChar& c : s)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}

bool SoAlfanumerico(const QString& texto)
{
    for (const QChar c : Maiusculas(texto)) {
        const char16_t u = c.unicode();
        if (!(u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

bool RepeteLetraOuBranco(const QString& texto)
{
    const QString s = Maiusculas(texto);
    // Length of the current run of equal characters. For "aAa" the upper-cased text is "AAA", the
    // run reaches 3 at i = 2, and the text counts as repeating. A digit always resets the run, so
    // "000" passes.
    int corrida = 1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        const bool digito = s[i].unicode() >= u'0' && s[i].unicode() <= u'9';
        corrida = (s[i] == s[i - 1] && !digito) ? corrida + 1 : 1;
        if (corrida >= 3)
            return true;
    }
    return false;
}

bool TextoEnderecoValido(QString& valor)
{
    // The leading blank is tested before trimming, because trimming would remove it. An empty text
    // is refused here rather than passing the loops below with nothing to check.
    if (valor.isEmpty() || valor[0] == u' ')
        return false;
    valor = valor.trimmed();
    return TUtilitarios::SemEspacosDuplos(valor) && SoAlfanumerico(valor) && !RepeteLetraOuBranco(valor);
}

void ExigirCodigoPagina(const QString& valor, const QString& campo)
{
    // ASCII is the code page's own first half; only the rest asks the
    // converters, made once for the text (each costs a look-up by name).
    std::optional<QStringEncoder> codificador;
    std::optional<QStringDecoder> decodificador;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (valor[i].unicode() < 0x80)
            continue;
        // A character outside the Basic Multilingual Plane is a surrogate pair, so both halves are
        // converted together. The last step of the iteration then skips the low half.
        const qsizetype tamanho = valor[i].isHighSurrogate() && i + 1 < valor.size() ? 2 : 1;
        const QString caractere = valor.mid(i, tamanho);
        if (!codificador) {
            codificador.emplace("windows-1252");
            decodificador.emplace("windows-1252");
        }
        // The way back tells: some converters put "?" in place of a
        // character they lack without raising their error flag.
        const QByteArray bytes = codificador->encode(caractere);
        if (codificador->hasError() || QString(decodificador->decode(bytes)) != caractere)
            throw ERegraTexto(QStringLiteral("O campo %1 contém o caractere \"%2\", que o sistema não pode gravar. "
                                             "Troque-o (por exemplo, pela letra sem acento) e grave novamente.")
                                  .arg(campo, caractere));
        i += tamanho - 1;
    }
}

} // namespace RegrasTexto
