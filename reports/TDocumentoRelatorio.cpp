/*
 * Writes a document to PDF, and measures and draws text in millimetres on any paint device.
 * GravarPdf sets the page layout and title from the document, then hands a begun painter to the
 * document's Desenhar. TGeometria converts millimetres to device pixels and wraps text the same
 * way when it measures and when it draws.
 */
#include "reports/TDocumentoRelatorio.h"

#include "util/ArquivosSeguros.h"
#include "util/Exception.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QTextOption>

namespace {

constexpr int ResolucaoPdf = 300;

EArquivo FalhaGravacao(const QString& caminho, const QString& motivo)
{
    return ArquivosSeguros::FalhaGravacao(caminho, motivo);
}

} // namespace

QPageLayout LayoutPagina(QPageLayout::Orientation orientacao)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientacao, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

void GravarPdf(const TDocumentoRelatorio& documento, const QString& caminho)
{
    ArquivosSeguros::ConferirDestino(caminho);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw FalhaGravacao(caminho, arquivo.errorString());
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(ResolucaoPdf);
        pdf.setPageLayout(LayoutPagina(documento.Orientacao()));
        pdf.setCreator(QStringLiteral("DRAV Eletrônica"));
        pdf.setTitle(documento.TituloDocumento());
        QPainter pintor;
        if (!pintor.begin(&pdf))
            throw FalhaGravacao(caminho, QStringLiteral("o PDF não pôde ser iniciado"));
        documento.Desenhar(pintor, pdf);
        if (!pintor.end())
            throw FalhaGravacao(caminho, QStringLiteral("o PDF não pôde ser concluído"));
    }
    if (!arquivo.commit())
        throw FalhaGravacao(caminho, arquivo.errorString());
}

TGeometria::TGeometria(const QPaintDevice& dispositivo)
    : FDispositivo(dispositivo), FPixelsPorMm(dispositivo.logicalDpiY() / 25.4)
{
}

QFont TGeometria::Fonte(double pontos, bool negrito)
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    fonte.setStyleStrategy(QFont::PreferOutline);
    return fonte;
}

namespace {

QTextOption Quebra(Qt::Alignment alinhamento)
{
    QTextOption opcao(alinhamento);
    // Measuring and drawing share this option, so a text is drawn in as many lines as AlturaTexto
    // counted.
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opcao;
}

} // namespace

double TGeometria::AlturaTexto(const QFont& fonte, const QString& texto, double largura) const
{
    QTextLayout leiaute(texto, fonte, const_cast<QPaintDevice*>(&FDispositivo));
    leiaute.setTextOption(Quebra(Qt::AlignLeft));
    double altura = 0;
    leiaute.beginLayout();
    for (QTextLine linha = leiaute.createLine(); linha.isValid(); linha = leiaute.createLine()) {
        linha.setLineWidth(Mm(largura));
        altura += linha.height();
    }
    leiaute.endLayout();
    // An empty text lays out no line, so the height is never less than one line of the font. The
    // result is converted from pixels back to millimetres.
    return std::max(altura, QFontMetricsF(fonte, &FDispositivo).height()) / FPixelsPorMm;
}

double TGeometria::LarguraTexto(const QFont& fonte, const QString& texto) const
{
    return QFontMetricsF(fonte, &FDispositivo).horizontalAdvance(texto) / FPixelsPorMm;
}

void TGeometria::Texto(QPainter& pintor, const QRectF& caixa, const QString& texto, Qt::Alignment alinhamento)
{
    pintor.drawText(caixa, texto, Quebra(alinhamento));
}
