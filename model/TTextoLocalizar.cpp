/*
 * Finds a row in a dataset from a search text. Dividir splits the text into key and value,
 * ColunaDaChave maps the key to a column and says whether it matches exactly, and
 * LocalizarNoDataSet scans every row of that column.
 */
#include "model/TTextoLocalizar.h"

#include "db/TClientDataSet.h"
#include "util/ENegocio.h"

TTextoLocalizar TTextoLocalizar::Dividir(const QString& texto)
{
    // Split at the first dash only, e.g. "NOME-ANA-MARIA" gives "NOME" and "ANA-MARIA"; with no
    // dash the whole text is the key.
    const qsizetype traco = texto.indexOf(u'-');
    if (traco < 0)
        return {texto, QString()};
    return {texto.left(traco), texto.mid(traco + 1)};
}

QString ValorExato(const QString& valor)
{
    bool ok = false;
    const qint64 numero = valor.trimmed().toLongLong(&ok);
    // e.g. " 00123 " gives "123".
    return ok ? QString::number(numero) : valor;
}

namespace {

struct TColunaLocalizar {
    QString Chave;
    QString Coluna;
    bool Exata;
};

const TColunaLocalizar Colunas[] = {
    {QStringLiteral("INSCRICAO"), QStringLiteral("NU_INSCRICAO"), true},
    {QStringLiteral("RAZAO"), QStringLiteral("NO_RAZAO_SOCIAL"), false},
    {QStringLiteral("NOME"), QStringLiteral("NO_EMPREGADO"), false},
    {QStringLiteral("PIS/PASEP"), QStringLiteral("NU_PIS"), true},
};

const TColunaLocalizar& ColunaDaChave(const QString& chave)
{
    for (const TColunaLocalizar& c : Colunas)
        if (c.Chave == chave)
            return c;
    // PROTOCOLO texts have no entry here, so they throw.
    throw ENegocio(QStringLiteral("Campo não localizado na Coleção."));
}

} // namespace

bool LocalizarNoDataSet(TClientDataSet& linhas, bool parcial, const QString& texto)
{
    const TTextoLocalizar t = TTextoLocalizar::Dividir(texto);
    const TColunaLocalizar& coluna = ColunaDaChave(t.Chave);
    const QString valor = (coluna.Exata ? ValorExato(t.Valor) : t.Valor).toUpper();
    // Exact columns ignore `parcial`.
    const bool contido = parcial && !coluna.Exata;
    const int lembrada = linhas.RecNo();
    const TField campo = linhas.FieldByName(coluna.Coluna);
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const QString atual = campo.AsString().toUpper();
        if (contido ? atual.contains(valor) : atual == valor)
            return true;
    }
    // A miss puts back the row that was current; a hit leaves the matching row current.
    linhas.MoverPara(lembrada);
    return false;
}
