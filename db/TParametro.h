#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

#include <QString>
#include <variant>
#include <vector>

// A date or time stamp bound to a statement, with the precision it is stored at.
struct TDataSQL {
    TDateTime Valor = DataNula;
    bool SomenteData = true;
    bool ComMilissegundos = false;
};

// One value bound to a "?" of a statement. The builders below give NULL exactly
// where the literal SQL builders write NULL, so a statement reads the same
// whether its values are bound or written out.
class TParametro {
public:
    using Valor = std::variant<std::monostate, qint64, Decimal, QString, TDataSQL>;

    TParametro() = default;
    explicit TParametro(Valor valor) : FValor(std::move(valor)) {}

    bool EhNulo() const { return std::holds_alternative<std::monostate>(FValor); }
    const Valor& Conteudo() const { return FValor; }

    // The value as the literal builders would write it (for the SQL log).
    QString TextoLiteral() const;

private:
    Valor FValor;
};

using TParametros = std::vector<TParametro>;

// The values of `a` followed by those of `b`: a statement written in fragments
// takes its values in the order its marks appear.
inline TParametros operator+(TParametros a, const TParametros& b)
{
    a.insert(a.end(), b.cbegin(), b.cend());
    return a;
}

namespace Sql {
TParametro Nulo();
TParametro Texto(const QString& texto);        // NULL when blank
TParametro TextoLiteral(const QString& texto); // kept as it is, blank included
TParametro Booleano(bool valor);               // 'S' or 'N'
TParametro Inteiro(qint64 numero);             // NULL when zero
TParametro Numero(qint64 numero);              // always the number, zero included
TParametro Valor(const Decimal& valor);        // NULL when zero; exact
TParametro Data(TDateTime data, bool somenteData = true, bool comMilissegundos = false); // NULL when empty

// The mark of a text compared with a column. A bound value takes the type of
// what it is compared with, so a text longer than the column would fail to fit
// instead of finding no row; this mark is as wide as any text.
inline QString MarcaTexto() { return QStringLiteral("CAST(? AS VARCHAR(8191))"); }
} // namespace Sql

// The statement as it would read with its values written out; used for the SQL
// log only, never executed. Marks inside quoted text are left alone.
QString ComandoComValores(const QString& sql, const TParametros& parametros);
