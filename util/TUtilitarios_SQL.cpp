// SQL literal builders: every statement of the system places its values with
// these, so a quote inside a value is stored verbatim and never ends the literal.
#include "util/TUtilitarios.h"

namespace {
QString Aspas(const QString& texto) { return u'\'' + QString(texto).replace(u'\'', QLatin1String("''")) + u'\''; }
} // namespace

QString TUtilitarios::TextoSQL(const QString& texto)
{
    if (Vazio(texto))
        return QStringLiteral("Null");
    return Aspas(texto);
}

QString TUtilitarios::TextoLiteralSQL(const QString& texto) { return Aspas(texto); }

QString TUtilitarios::BooleanoSQL(bool valor) { return valor ? QStringLiteral("'S'") : QStringLiteral("'N'"); }

QString TUtilitarios::InteiroSQL(qint64 numero)
{
    return numero == 0 ? QStringLiteral("Null") : QString::number(numero);
}

QString TUtilitarios::Int64SQL(qint64 numero) { return InteiroSQL(numero); }

QString TUtilitarios::NumeroSQL(qint64 numero) { return QString::number(numero); }

QString TUtilitarios::ValorSQL(const Decimal& valor)
{
    return valor.EhZero() ? QStringLiteral("Null") : valor.Normalizado().Texto();
}

QString TUtilitarios::DataSQL(bool somenteData, bool comMilissegundos, TDateTime data)
{
    if (!(data > DataNula))
        return QStringLiteral("NULL");
    QString formato = QStringLiteral("yyyy-mm-dd");
    if (!somenteData)
        formato += comMilissegundos ? QStringLiteral(" hh:mm:ss.zzz") : QStringLiteral(" hh:mm:ss");
    return u'\'' + FormatDateTime(formato, data) + u'\'';
}
