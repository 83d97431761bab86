#include "ui/TfrmImportacaoIndice.h"

#include "app/ImportacaoIndices.h"
#include "app/TContexto.h"
#include "exchange/TImportacaoIndices.h"
#include "ui/TDialogoImportacao.h"
#include "util/ArquivosSeguros.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

TfrmImportacaoIndice::TfrmImportacaoIndice(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmImportacaoIndice"));
    setWindowTitle(QStringLiteral("DRAV Eletrônica"));
    auto* layout = new QVBoxLayout(this);
    auto* aviso = new QLabel(QStringLiteral("Aguarde. Importando Índices do FGTS..."), this);
    aviso->setAlignment(Qt::AlignCenter);
    FEtapa = new QLabel(this);
    FEtapa->setObjectName(QStringLiteral("lblEtapa"));
    FEtapa->setAlignment(Qt::AlignCenter);
    layout->addWidget(aviso);
    layout->addWidget(FEtapa);
    setMinimumWidth(360);
}

void TfrmImportacaoIndice::MostrarEtapa(const QString& etapa)
{
    FEtapa->setText(etapa);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmImportacaoIndice::Importar(TContexto& contexto, QWidget* pai)
{
    const QString arquivo = EscolherArquivo(
        pai, QStringLiteral("Importar arquivo de índice..."), QStringLiteral("Arquivos de importação (*.zip)"),
        QStringLiteral("IND_DRAV.zip"),
        [](const QString& c) { return TImportacaoIndices::NomeAceito(c) && ArquivosSeguros::ArquivoComum(c); });
    if (arquivo.isEmpty())
        return false;
    TfrmImportacaoIndice janela(pai);
    janela.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    janela.MostrarEtapa({});
    TAvisos avisos;
    if (!ImportarIndices(contexto, arquivo, avisos,
                         [&janela](const QString& etapa) { janela.MostrarEtapa(etapa); })) {
        TUtilitarios::MostrarAvisos(avisos);
        return false;
    }
    janela.close();
    TUtilitarios::MostrarMensagem(QStringLiteral("TI0074"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
    return true;
}
