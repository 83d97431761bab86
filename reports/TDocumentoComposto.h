#pragma once

#include "reports/TDocumentoRelatorio.h"

#include <vector>

// Several documents of one orientation printed one after the other, each
// starting on a new page (a guide followed by its worker statements).
class TDocumentoComposto : public TDocumentoRelatorio {
public:
    TDocumentoComposto(QString titulo, std::vector<const TDocumentoRelatorio*> partes)
        : FTitulo(std::move(titulo)), FPartes(std::move(partes))
    {
    }
    QPageLayout::Orientation Orientacao() const override { return QPageLayout::Portrait; }
    QString TituloDocumento() const override { return FTitulo; }
    void Desenhar(QPainter& pintor, QPagedPaintDevice& dispositivo) const override;

private:
    QString FTitulo;
    std::vector<const TDocumentoRelatorio*> FPartes;
};
