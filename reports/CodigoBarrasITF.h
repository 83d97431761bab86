#pragma once

#include <QPointF>
#include <QString>

class QPainter;

// The collection bar code: Interleaved 2 of 5 of the 44 digits, drawn by zint
// as vector bars. `modulo` is the narrow bar's width and `altura` the bars'
// height, both in the painter's units; the wide bars are three modules.
// Raises Exception when zint refuses the digits. Returns the symbol's width.
double DesenharCodigoBarras(QPainter& pintor, const QPointF& origem, const QString& digitos, double modulo,
                            double altura);
