#include "ui/TVisualizacaoRelatorio.h"

#include "reports/TListagem.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <optional>

TVisualizacaoRelatorio::TVisualizacaoRelatorio(const TDocumentoRelatorio& documento, QPrinter& impressora, QWidget* pai)
    : QPrintPreviewDialog(&impressora, pai), FDocumento(documento)
{
    setObjectName(QStringLiteral("TVisualizacaoRelatorio"));
    setWindowTitle(QStringLiteral("Relatório"));
    impressora.setPageLayout(LayoutPagina(documento.Orientacao()));
    impressora.setDocName(documento.TituloDocumento());
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* alvo) {
        QPainter pintor(alvo);
        FDocumento.Desenhar(pintor, *alvo);
    });
    if (auto* vista = findChild<QPrintPreviewWidget*>()) {
        vista->setZoomMode(QPrintPreviewWidget::CustomZoom);
        vista->setZoomFactor(1.0);
    }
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
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar para PDF"), QString(),
                                                   QStringLiteral("Documento PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restaurar {
        ~Restaurar() { QApplication::restoreOverrideCursor(); }
    } restaurar;
    GravarPdf(FDocumento, arquivo);
} catch (const std::exception& e) {
    TUtilitarios::TratarExcecao(QStringLiteral("actExportarPdf"), e);
}

void TVisualizacaoRelatorio::Mostrar(const TDocumentoRelatorio& documento, QWidget* pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    TVisualizacaoRelatorio janela(documento, impressora, pai);
    janela.exec();
}

void TVisualizacaoRelatorio::Imprimir(const std::function<TListagem()>& montar, QWidget* pai, const QString& comando,
                                      const QString& semLinhas)
try {
    std::optional<TListagem> relatorio;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restaurar {
            ~Restaurar() { QApplication::restoreOverrideCursor(); }
        } restaurar;
        relatorio = montar();
    }
    Mostrar(*relatorio, pai);
} catch (const std::exception& e) {
    const auto* negocio = dynamic_cast<const ENegocio*>(&e);
    if (negocio && negocio->Codigo() == QLatin1String("RE0086"))
        TUtilitarios::MostrarMensagem(semLinhas, TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
    else
        TUtilitarios::TratarExcecao(comando, e);
}
