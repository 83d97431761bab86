/*
 * Prints the non-empty parts in order and calls newPage only between printed parts, so an empty
 * part leaves no blank page.
 */
#include "reports/TDocumentoComposto.h"

#include <QPagedPaintDevice>

void TDocumentoComposto::Desenhar(QPainter& pintor, QPagedPaintDevice& dispositivo) const
{
    bool primeira = true;
    for (const TDocumentoRelatorio* parte : FPartes) {
        if (parte->Vazio())
            continue;
        if (!primeira)
            dispositivo.newPage();
        primeira = false;
        parte->Desenhar(pintor, dispositivo);
    }
}
