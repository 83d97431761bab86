/*
 * Turns stored values into the text the reports print: the version line, inscriptions by type,
 * dates, PIS, amounts, CEPs and categories. Each one mostly hands off to TUtilitarios and returns
 * an empty string where a blank, null or zero value should print nothing.
 */
#include "reports/FormatosRelatorio.h"

#include "db/TAtualizacaoBanco.h"
#include "db/TClientDataSet.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace FormatoRelatorio {

QString LinhaVersao(TIbxUtils& banco)
{
    // simplified() collapses line breaks and runs of spaces in the version text, so it stays on
    // one header line.
    return QStringLiteral("Versão do Aplicativo: ") + TAtualizacaoBanco::VersaoSistema(banco, true).simplified();
}

QString Inscricao(const QString& tipo, const QString& inscricao)
{
    const QString t = tipo.trimmed();
    if (t == QLatin1String("1"))
        return U::FormatarCNPJ(inscricao);
    if (t == QLatin1String("2"))
        return U::CompletarZeros(U::SomenteDigitos(inscricao), 12);
    return inscricao.trimmed();
}

QString InscricaoEmpresa(const QString& tipo, const QString& inscricao)
{
    if (inscricao.trimmed().isEmpty())
        return {};
    // A blank or unknown type falls to CNPJ formatting here, where Inscricao would return it as
    // stored.
    return tipo.trimmed() == QLatin1String("2") ? Inscricao(tipo, inscricao) : U::FormatarCNPJ(inscricao);
}

QString Data(TDateTime data) { return U::FormatarData(QStringLiteral("dd/mm/yyyy"), true, data); }

QString Data(const TField& campo) { return campo.IsNull() ? QString() : Data(campo.AsDateTime()); }

QString Pis(const QString& pis)
{
    const QString p = pis.trimmed();
    if (p.isEmpty() || U::SomenteDigitos(p).toLongLong() == 0)
        return {};
    return U::FormatarPIS(p);
}

QString Valor(const Decimal& valor) { return U::FormatarMoeda(valor); }

QString Cep(const QString& cep)
{
    const QString d = U::SomenteDigitos(cep);
    // Example: "70040-010" keeps the digits 70040010 and prints "70.040-010"; "00000-000" prints
    // nothing.
    if (d.isEmpty() || d.toLongLong() == 0)
        return {};
    const QString c = U::CompletarZeros(d, 8);
    return c.left(2) + u'.' + c.mid(2, 3) + u'-' + c.mid(5);
}

QString Categoria(const QString& categoria)
{
    const QString c = categoria.trimmed();
    return c.isEmpty() ? c : U::CompletarZeros(c, 2);
}

} // namespace FormatoRelatorio
