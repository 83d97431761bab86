/*
 * Draws an Interleaved 2 of 5 bar code through zint. The digits are encoded to zint's vector
 * output, and each bar rectangle is scaled so one module is modulo units wide. The bars are
 * painted black from origem at the full height given, and the drawn width is returned.
 */
#include "reports/CodigoBarrasITF.h"

#include "util/Exception.h"

#include <QPainter>
#include <memory>
#include <zint.h>

double DesenharCodigoBarras(QPainter& pintor, const QPointF& origem, const QString& digitos, double modulo,
                            double altura)
{
    // The deleter frees the symbol on every path, throws included.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> simbolo(ZBarcode_Create(), &ZBarcode_Delete);
    if (!simbolo)
        throw Exception(QStringLiteral("Não foi possível criar o código de barras."));
    simbolo->symbology = BARCODE_C25INTER;
    // No human-readable text under the bars.
    simbolo->show_hrt = 0;
    const QByteArray texto = digitos.toLatin1();
    // Only results at or above ZINT_ERROR are refused; warnings below it still draw.
    if (ZBarcode_Encode_and_Buffer_Vector(simbolo.get(), reinterpret_cast<const unsigned char*>(texto.constData()),
                                          int(texto.size()), 0)
        >= ZINT_ERROR)
        throw Exception(
            QStringLiteral("Código de barras inválido: %1 (%2)").arg(digitos, QString::fromLatin1(simbolo->errtxt)));
    // zint's vector units per module: the symbol's vector width over its modules.
    const double escala = modulo * simbolo->width / simbolo->vector->width;
    pintor.save();
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Qt::black);
    for (const zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next)
        pintor.drawRect(QRectF(origem.x() + r->x * escala, origem.y(), r->width * escala, altura));
    pintor.restore();
    // The width is the symbol's module count times modulo.
    return simbolo->width * modulo;
}
