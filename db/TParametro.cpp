#include "db/TParametro.h"

#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace Sql {

TParametro Nulo() { return TParametro(); }

TParametro Texto(const QString& texto) { return U::Vazio(texto) ? Nulo() : TParametro(texto); }

TParametro TextoLiteral(const QString& texto) { return TParametro(texto); }

TParametro Booleano(bool valor) { return TParametro(valor ? QStringLiteral("S") : QStringLiteral("N")); }

TParametro Inteiro(qint64 numero) { return numero == 0 ? Nulo() : TParametro(numero); }

TParametro Numero(qint64 numero) { return TParametro(numero); }

TParametro Valor(const Decimal& valor) { return valor.EhZero() ? Nulo() : TParametro(valor.Normalizado()); }

TParametro Data(TDateTime data, bool somenteData, bool comMilissegundos)
{
    if (!(data > DataNula))
        return Nulo();
    return TParametro(TDataSQL{data, somenteData, comMilissegundos});
}

} // namespace Sql

QString TParametro::TextoLiteral() const
{
    struct Escrever {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(qint64 v) const { return U::NumeroSQL(v); }
        QString operator()(const Decimal& v) const { return v.Texto(); }
        QString operator()(const QString& v) const { return U::TextoLiteralSQL(v); }
        QString operator()(const TDataSQL& v) const { return U::DataSQL(v.SomenteData, v.ComMilissegundos, v.Valor); }
    };
    return std::visit(Escrever{}, FValor);
}

QString ComandoComValores(const QString& sql, const TParametros& parametros)
{
    QString resultado;
    resultado.reserve(sql.size() + 16 * static_cast<qsizetype>(parametros.size()));
    size_t proximo = 0;
    bool dentroTexto = false;
    for (const QChar c : sql) {
        if (c == u'\'')
            dentroTexto = !dentroTexto;
        if (c == u'?' && !dentroTexto && proximo < parametros.size())
            resultado += parametros[proximo++].TextoLiteral();
        else
            resultado += c;
    }
    return resultado;
}
