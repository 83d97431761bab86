/*
 * Builds the SQL fragments and bound values for the five-column bond key, reads the key from a
 * row, and gives it a hash and a text form for lookups. The company part comes first everywhere:
 * Condicao extends CondicaoEmpresa, and Parametros extends ParametrosEmpresa, so the values bind
 * to the marks in the same order. Every column list and reader position follows ListaColumns,
 * which is split from Colunas.
 */
#include "model/TChaveVinculo.h"

#include "db/TClientDataSet.h"
#include "util/ENegocio.h"

#include <cmath>
#include <functional>

namespace {

// With an empty alias the columns stay unqualified. With an alias such as "V" each column gets
// "V." in front.
QString Prefixo(const QString& alias) { return alias.isEmpty() ? QString() : alias + u'.'; }

} // namespace

QString TChaveVinculo::CondicaoEmpresa(const QString& alias)
{
    const QString p = Prefixo(alias);
    // With alias "V" this gives "V.NU_TIPO_INSO_EMPRA = ? AND V.NU_INSCRICAO = ?".
    return p + QStringLiteral("NU_TIPO_INSO_EMPRA = ? AND ") + p + QStringLiteral("NU_INSCRICAO = ?");
}

QString TChaveVinculo::Condicao(const QString& alias)
{
    const QString p = Prefixo(alias);
    return CondicaoEmpresa(alias) + QStringLiteral(" AND ") + p + QStringLiteral("NU_PIS = ? AND ") + p
        + QStringLiteral("NU_CATEGORIA = ? AND ") + p + QStringLiteral("DT_ADMISSAO_VINCULO = ?");
}

QString TChaveVinculo::Colunas()
{
    return QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
}

QString TChaveVinculo::Marcas() { return QStringLiteral("?, ?, ?, ?, ?"); }

TParametros TChaveVinculo::ParametrosEmpresa() const { return {Sql::Numero(TipoInscricao), Sql::Numero(Inscricao)}; }

TParametros TChaveVinculo::Parametros() const
{
    // The company's two values come first, then PIS, category and admission, the order of the
    // marks in Condicao and Marcas.
    return ParametrosEmpresa()
        + TParametros{Sql::Numero(PIS), Sql::Numero(Categoria), Sql::Data(DataAdmissao, true, false)};
}

const QStringList& TChaveVinculo::ListaColunas()
{
    // Split from Colunas on first use, so the list and the column text can never disagree.
    static const QStringList nomes = Colunas().split(QStringLiteral(", "));
    return nomes;
}

TChaveVinculo TChaveVinculo::Ler(const TClientDataSet& linha)
{
    // Readers of many rows read the key of each: its columns are looked up
    // once per row set.
    thread_local TColunasLidas colunas(ListaColunas());
    // Being thread_local, each thread keeps its own looked-up columns.
    return Ler(linha, colunas);
}

TChaveVinculo TChaveVinculo::Ler(const TClientDataSet& linha, TColunasLidas& colunas)
{
    const auto c = [&](int i) { return colunas(linha, i); };
    // Positions 0 to 4 are the ListaColunas order, so the reader's columns must start with those
    // five.
    return {c(0).AsInteger(), c(1).AsInt64(), c(2).AsInt64(), c(3).AsInteger(), c(4).AsDateTime()};
}

size_t HashChaveVinculo::operator()(const TChaveVinculo& c) const
{
    size_t h = std::hash<qint64>()(c.Inscricao);
    for (const size_t v : {std::hash<qint64>()(c.PIS), std::hash<double>()(c.DataAdmissao), size_t(c.Categoria),
                           size_t(c.TipoInscricao)})
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

TChaveVinculo TChaveVinculo::NoDia() const
{
    TChaveVinculo c = *this;
    // Drops the time of day. For example, 45000.75 becomes 45000.
    c.DataAdmissao = std::floor(DataAdmissao);
    return c;
}

// Hashed for every bond a file or a tree looks up: built without parsing a pattern.
QString TChaveVinculo::Texto() const
{
    // For example, type 1, inscription 123, PIS 456, category 7 and admission 45000.75 give
    // "1/123/456/7/45000". Keys that differ only in the admission time share one text.
    return QString::number(TipoInscricao) + u'/' + QString::number(Inscricao) + u'/' + QString::number(PIS) + u'/'
        + QString::number(Categoria) + u'/' + QString::number(std::floor(DataAdmissao), 'f', 0);
}
