/*
 * Imports the FGTS index archive behind a small waiting window. Importar lets the user pick the
 * archive and hands it to ImportarArquivo. ImportarArquivo runs ImportarIndices through the
 * window's TExecutorTarefa, which reports each step to the label. The Cancel button asks the
 * executor to stop, and each step checks for that. Once the job ends, the window closes and the
 * outcome is reported.
 */
#include "ui/TfrmImportacaoIndice.h"

#include "app/ImportacaoIndices.h"
#include "app/TContexto.h"
#include "exchange/TImportacaoIndices.h"
#include "ui/TDialogoImportacao.h"
#include "ui/TExecutorTarefa.h"
#include "util/ArquivosSeguros.h"
#include "util/TUtilitarios.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImportacaoIndice::TfrmImportacaoIndice(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmImportacaoIndice"));
    setWindowTitle(QStringLiteral("DRAV Eletrônica"));
    // With CustomizeWindowHint and only a title hint, the window has no close button, so
    // "&Cancelar" is the only way to stop the job.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* aviso = new QLabel(QStringLiteral("Aguarde. Importando Índices do FGTS..."), this);
    aviso->setAlignment(Qt::AlignCenter);
    FEtapa = new QLabel(this);
    FEtapa->setObjectName(QStringLiteral("lblEtapa"));
    FEtapa->setAlignment(Qt::AlignCenter);
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    FCancelar->setObjectName(QStringLiteral("btnCancelar"));
    FCancelar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(FCancelar);
    layout->addWidget(aviso);
    layout->addWidget(FEtapa);
    layout->addLayout(botoes);
    setMinimumWidth(360);

    FExecutor = new TExecutorTarefa(this);
    FExecutor->ProtegerFechamento(this);
    // The connection is queued, so the label is set in its own thread's event loop and not in the
    // thread that reports the step.
    connect(FExecutor, &TExecutorTarefa::Progresso, FEtapa,
            [this](const QString& etapa, int, int) { FEtapa->setText(etapa); }, Qt::QueuedConnection);
    connect(FCancelar, &QPushButton::clicked, this, [this] {
        // Disabling the button prevents a second click from cancelling again. ImportarArquivo
        // enables it once more each time it starts.
        FCancelar->setEnabled(false);
        FExecutor->Cancelar();
    });
}

TfrmImportacaoIndice::~TfrmImportacaoIndice() = default;

bool TfrmImportacaoIndice::ImportarArquivo(TContexto& contexto, const QString& arquivo)
{
    FEtapa->clear();
    FCancelar->setEnabled(true);
    show();
    TAvisos avisos;
    bool importado = false;
    TControleTarefa controle;
    // The lambda captures importado and avisos by reference, and they are read only after Executar
    // returns.
    FExecutor->Executar(controle, [&](TControleTarefa& c) {
        // Each step starts between two tables: a cancel there rolls the
        // import's one unit of work back, leaving the old indices.
        importado = ImportarIndices(contexto, arquivo, avisos, [&c](const QString& etapa) {
            c.Etapa(etapa);
            c.VerificarCancelamento();
        });
    });
    // The window is closed before any failure is rethrown or any message is shown, so none of them
    // is left behind it. A failure takes precedence over both cancellation and the import's
    // result.
    close();
    FExecutor->RelancarExcecao();
    if (FExecutor->Cancelada())
        return false;
    if (!importado) {
        TUtilitarios::MostrarAvisos(avisos);
        return false;
    }
    TUtilitarios::MostrarMensagem(QStringLiteral("TI0074"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
    return true;
}

bool TfrmImportacaoIndice::Importar(TContexto& contexto, QWidget* pai)
{
    // Only names that TImportacaoIndices::NomeAceito accepts and that
    // ArquivosSeguros::ArquivoComum passes can be picked. An empty path means nothing was chosen:
    // no window is shown and the result is false.
    const QString arquivo = EscolherArquivo(
        pai, QStringLiteral("Importar arquivo de índice..."), QStringLiteral("Arquivos de importação (*.zip)"),
        QStringLiteral("IND_DRAV.zip"),
        [](const QString& c) { return TImportacaoIndices::NomeAceito(c) && ArquivosSeguros::ArquivoComum(c); });
    if (arquivo.isEmpty())
        return false;
    TfrmImportacaoIndice janela(pai);
    return janela.ImportarArquivo(contexto, arquivo);
}

