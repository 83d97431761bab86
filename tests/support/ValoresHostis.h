#pragma once

#include <QString>
#include <QStringList>

// Texts that once broke statements built from values: placeholders that a
// chained QString::arg refills, quotes, comments, a statement of their own,
// a long text and accents. Every store must keep them verbatim.
inline QStringList ValoresHostis(int tamanhoMaximo = 255)
{
    QStringList valores{QStringLiteral("50%1 OFF"), QStringLiteral("%10"),
                        QStringLiteral("%1%2%3"),   QStringLiteral("D'ÁVILA ''X''"),
                        QStringLiteral("A -- B"),   QStringLiteral("'; DELETE FROM VTQTBG02_EMPRESA; --"),
                        QStringLiteral("? ?"),      QStringLiteral("JOÃO ÇÉ ÜÑ €")};
    valores << QString(tamanhoMaximo, u'Ã');
    for (QString& v : valores)
        v.truncate(tamanhoMaximo);
    return valores;
}
