#pragma once

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class TDocumentoRelatorio;
class TListagem;

// The report preview: a modal window titled "Relatório" showing the document
// at 100 %, with the buttons to print, go through the pages, zoom, set up the
// page and export to PDF. The printer, the preview and the PDF file share the
// document's one drawing.
class TVisualizacaoRelatorio : public QPrintPreviewDialog {
    Q_OBJECT
public:
    TVisualizacaoRelatorio(const TDocumentoRelatorio& documento, QPrinter& impressora, QWidget* pai = nullptr);

    const TDocumentoRelatorio& Documento() const { return FDocumento; }

    // Shows the document modally.
    static void Mostrar(const TDocumentoRelatorio& documento, QWidget* pai);
    // Builds a report with the hourglass cursor and shows it. A report
    // without rows (ENegocio "RE0086") is told as information, without a
    // preview, by the message `semLinhas` (a caller may have its own); any
    // other failure goes to the application's handler.
    static void Imprimir(const std::function<TListagem()>& montar, QWidget* pai, const QString& comando,
                         const QString& semLinhas = QStringLiteral("RE0086"));

private:
    const TDocumentoRelatorio& FDocumento;
    void ExportarPdf();
};
