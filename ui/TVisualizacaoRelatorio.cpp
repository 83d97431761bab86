/*
 * Shows a report in a QPrintPreviewDialog and exports it to PDF. The constructor sets the
 * printer's page layout and document name from the report. Each paint request from the preview
 * redraws the document through Desenhar onto the printer Qt passes in. An extra toolbar action
 * writes the same document to a PDF file, with a name proposed from the title. Mostrar runs the
 * dialog modally with a stack printer, so the dialog never outlives the printer or document it
 * references. Imprimir builds a listing under the wait cursor, then shows it or routes its
 * failure.
 */
#include "ui/TVisualizacaoRelatorio.h"

#include "reports/TListagem.h"
#include "ui/DialogosArquivo.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <optional>

namespace {

// The report's title as a file name in the user's home folder: letters and
// digits kept, accents dropped, the rest as one blank.
QString NomePdfProposto(const TDocumentoRelatorio& documento)
{
    QString nome;
    // NFD decomposition splits an accented letter into its base letter and a non-spacing mark, so
    // dropping the marks keeps the base: "Relatório - Vendas" gives "Relatorio", then " - "
    // collapses into one blank, then "Vendas", giving "Relatorio Vendas".
    for (const QChar c : documento.TituloDocumento().normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const bool aceito = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (aceito)
            nome += c;
        else if (!nome.isEmpty() && !nome.endsWith(u' '))
            nome += u' ';
    }
    nome = nome.trimmed();
    // A title with no ASCII letters or digits falls back to "Relatorio.pdf".
    return QDir::home().filePath((nome.isEmpty() ? QStringLiteral("Relatorio") : nome) + QStringLiteral(".pdf"));
}

} // namespace

TVisualizacaoRelatorio::TVisualizacaoRelatorio(const TDocumentoRelatorio& documento, QPrinter& impressora, QWidget* pai)
    : QPrintPreviewDialog(&impressora, pai), FDocumento(documento)
{
    setObjectName(QStringLiteral("TVisualizacaoRelatorio"));
    setWindowTitle(QStringLiteral("Relatório"));
    // Set before the first paint request, so the preview paginates with the document's
    // orientation.
    impressora.setPageLayout(LayoutPagina(documento.Orientacao()));
    impressora.setDocName(documento.TituloDocumento());
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* alvo) {
        // The painter is opened on the target Qt passes in, whether for the preview or for a
        // print, and it ends the job when it is destroyed at the end of the lambda.
        QPainter pintor(alvo);
        FDocumento.Desenhar(pintor, *alvo);
    });
    if (auto* vista = findChild<QPrintPreviewWidget*>()) {
        // The whole width of the page in view, whatever the window's size.
        vista->setZoomMode(QPrintPreviewWidget::FitToWidth);
    }
    // The export action exists only if the dialog's own toolbar is found among its children.
    if (auto* barra = findChild<QToolBar*>()) {
        QAction* pdf = barra->addAction(QStringLiteral("Exportar PDF"));
        pdf->setObjectName(QStringLiteral("actExportarPdf"));
        pdf->setToolTip(QStringLiteral("Exportar para PDF"));
        connect(pdf, &QAction::triggered, this, &TVisualizacaoRelatorio::ExportarPdf);
    }
    resize(1000, 720);
}

void TVisualizacaoRelatorio::ExportarPdf()
try {
    QString arquivo = ArquivoParaGravar(this, QStringLiteral("Exportar para PDF"), NomePdfProposto(FDocumento),
                                        QStringLiteral("Documento PDF (*.pdf)"));
    // An empty name ends the export without writing anything.
    if (arquivo.isEmpty())
        return;
    // The check is case-insensitive, so "x.PDF" is kept as it is, while "x" becomes "x.pdf".
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard's destructor restores the cursor on any exit from the block, including when
        // GravarPdf throws, so no message is ever shown under the wait cursor.
        struct Restaurar {
            ~Restaurar() { QApplication::restoreOverrideCursor(); }
        } restaurar;
        GravarPdf(FDocumento, arquivo);
    }
    TUtilitarios::MostrarMensagem(QStringLiteral("0000"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK,
                                  QStringList(),
                                  QStringLiteral("Relatório exportado para o arquivo %1.")
                                      .arg(QDir::toNativeSeparators(arquivo)));
} catch (const std::exception& e) {
    // Failures are reported with the action's object name as the command.
    TUtilitarios::TratarExcecao(QStringLiteral("actExportarPdf"), e);
}

void TVisualizacaoRelatorio::Mostrar(const TDocumentoRelatorio& documento, QWidget* pai)
{
    // The dialog keeps references to both the printer and the document, so both must outlive
    // exec(), which returns only when the window closes.
    QPrinter impressora(QPrinter::HighResolution);
    TVisualizacaoRelatorio janela(documento, impressora, pai);
    janela.exec();
}

void TVisualizacaoRelatorio::Imprimir(const std::function<TListagem()>& montar, QWidget* pai, const QString& comando,
                                      const QString& semLinhas)
try {
    // This is optional because only montar can create the listing; if montar throws, the catch
    // runs and Mostrar is never reached.
    std::optional<TListagem> relatorio;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restaurar {
            ~Restaurar() { QApplication::restoreOverrideCursor(); }
        } restaurar;
        relatorio = montar();
    }
    // This call is outside the cursor block, so the preview opens with the normal cursor.
    Mostrar(*relatorio, pai);
} catch (const std::exception& e) {
    // Only an ENegocio with code "RE0086" gets the semLinhas information. Other ENegocio codes,
    // and every other exception, go to TratarExcecao under comando.
    const auto* negocio = dynamic_cast<const ENegocio*>(&e);
    if (negocio && negocio->Codigo() == QLatin1String("RE0086"))
        TUtilitarios::MostrarMensagem(semLinhas, TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
    else
        TUtilitarios::TratarExcecao(comando, e);
}
