#pragma once

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// A printable document: a listing, the company guides, the worker statements.
// The same drawing serves the PDF writer, the printer and the preview.
class TDocumentoRelatorio {
public:
    virtual ~TDocumentoRelatorio() = default;
    virtual QPageLayout::Orientation Orientacao() const = 0;
    virtual QString TituloDocumento() const = 0;
    // Whether there is no page to print.
    virtual bool Vazio() const { return false; }
    // Draws every page with a painter already begun on the device; each page
    // after the first starts with the device's newPage().
    virtual void Desenhar(QPainter& pintor, QPagedPaintDevice& dispositivo) const = 0;
};

// A4 with 10 mm margins in the document's orientation.
QPageLayout LayoutPagina(QPageLayout::Orientation orientacao);

// Writes the document as PDF through a temporary file renamed over `caminho`:
// a failure leaves no file behind (and the previous one, if any, untouched).
// Raises Exception when the file cannot be written.
void GravarPdf(const TDocumentoRelatorio& documento, const QString& caminho);

// Millimetres and fonts on a device: pages are laid out in millimetres and
// drawn in the device's pixels, so fonts keep their point sizes (a scaled
// painter would scale them too).
class TGeometria {
public:
    explicit TGeometria(const QPaintDevice& dispositivo);
    double Mm(double milimetros) const { return milimetros * FPixelsPorMm; }
    QRectF Retangulo(double x, double y, double largura, double altura) const
    {
        return {Mm(x), Mm(y), Mm(largura), Mm(altura)};
    }
    // The reports' one font family, so that a PDF looks the same on any machine.
    static QFont Fonte(double pontos, bool negrito = false);
    // Height in millimetres of a text wrapped to a width in millimetres.
    double AlturaTexto(const QFont& fonte, const QString& texto, double largura) const;
    // Width in millimetres of a text on one line.
    double LarguraTexto(const QFont& fonte, const QString& texto) const;
    // Draws a text wrapped as AlturaTexto measures it: at word boundaries, and
    // inside a word only when the word alone is wider than the box.
    static void Texto(QPainter& pintor, const QRectF& caixa, const QString& texto,
                      Qt::Alignment alinhamento = Qt::AlignLeft);

private:
    const QPaintDevice& FDispositivo;
    double FPixelsPorMm;
};
