// SQL literal builders for text renderings of stored values (backup lines, the
// SQL log): statements bind their values; a quote here never ends the literal.
#include "util/TUtilitarios.h"

namespace {
QString Aspas(const QString& texto) { return u'\'' + QString(texto).replace(u'\'', QLatin1String("''")) + u'\''; }
} // namespace

QString TUtilitarios::TextoLiteralSQL(const QString& texto) { return Aspas(texto); }

QString TUtilitarios::NumeroSQL(qint64 numero) { return QString::number(numero); }

QString TUtilitarios::DataSQL(bool somenteData, bool comMilissegundos, TDateTime data)
{
    if (!(data > DataNula))
        return QStringLiteral("NULL");
    QString formato = QStringLiteral("yyyy-mm-dd");
    if (!somenteData)
        formato += comMilissegundos ? QStringLiteral(" hh:mm:ss.zzz") : QStringLiteral(" hh:mm:ss");
    return u'\'' + FormatDateTime(formato, data) + u'\'';
}
