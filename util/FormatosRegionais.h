#pragma once

#include <QChar>
#include <QString>

// The regional formats every conversion of the system uses, whatever the
// machine's locale: Brazilian separators and date order.
struct TFormatosRegionais {
    QChar SeparadorDecimal = QLatin1Char(',');
    QChar SeparadorMilhar = QLatin1Char('.');
    QChar SeparadorData = QLatin1Char('/');
    QString FormatoDataCurta = QStringLiteral("dd/mm/yyyy");
    QString FormatoHoraCurta = QStringLiteral("hh:nn");
    QString FormatoHoraLonga = QStringLiteral("hh:nn:ss");
};

const TFormatosRegionais& FormatosRegionais();
// Sets the formats for the whole process, first thing at start-up: the table above and
// Qt's default locale (Portuguese, Brazil) for the controls.
void AplicarFormatosRegionais();
