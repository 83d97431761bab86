/*
 * Runs a background job behind a modal dialog that has four step rows (an icon and a bold label
 * each), a progress bar and a cancel button. Executar stores the job and its completion, then
 * blocks in exec(). The first showEvent starts the job on a TExecutorTarefa. The executor's queued
 * Progresso signal drives MostrarProgresso, which moves the step icons and the bar. Its Terminada
 * signal drives Terminar, which runs the completion and closes the dialog as Accepted or Rejected
 * according to the result.
 */
#include "ui/TfrmProgImporta.h"

#include "ui/TExecutorTarefa.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPixmap Imagem(QStyle::StandardPixmap padrao) { return QApplication::style()->standardIcon(padrao).pixmap(16, 16); }

} // namespace

TfrmProgImporta::TfrmProgImporta(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmProgImporta"));
    setWindowTitle(QStringLiteral("Importação"));
    // CustomizeWindowHint turns off the default title-bar buttons, leaving only the title that
    // WindowTitleHint asks for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* etapas = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        FImagens[i] = new QLabel(this);
        FImagens[i]->setObjectName(QStringLiteral("imgEtapa%1").arg(i + 1));
        FImagens[i]->setFixedSize(16, 16);
        FRotulos[i] = new QLabel(this);
        FRotulos[i]->setObjectName(QStringLiteral("LabelInformacao0%1").arg(i + 1));
        QFont negrito = FRotulos[i]->font();
        negrito.setBold(true);
        FRotulos[i]->setFont(negrito);
        etapas->addWidget(FImagens[i], i, 0);
        etapas->addWidget(FRotulos[i], i, 1);
    }
    // Row 4 keeps this text unless ConfigurarTarefa receives four or more labels.
    FRotulos[3]->setText(QStringLiteral("Preparando visualização da tela"));

    auto* progresso = new QLabel(QStringLiteral("Progresso"), this);
    progresso->setObjectName(QStringLiteral("LabelProgresso"));
    FBarra = new QProgressBar(this);
    FBarra->setObjectName(QStringLiteral("ProgressBar"));
    FBarra->setMinimumWidth(360);
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    FCancelar->setObjectName(QStringLiteral("btnCancelar"));
    FCancelar->setAutoDefault(false);
    connect(FCancelar, &QPushButton::clicked, this, &TfrmProgImporta::Cancelar);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(FCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(etapas);
    layout->addWidget(progresso);
    layout->addWidget(FBarra);
    layout->addLayout(botoes);

    FExecutor = new TExecutorTarefa(this);
    FExecutor->ProtegerFechamento(this);
    // The connection is queued, so progress reported from the job's thread is handled on the
    // dialog's thread.
    connect(FExecutor, &TExecutorTarefa::Progresso, this, &TfrmProgImporta::MostrarProgresso, Qt::QueuedConnection);
    connect(FExecutor, &TExecutorTarefa::Terminada, this, &TfrmProgImporta::Terminar);
    // With an empty label list this hides every row and leaves the bar indeterminate.
    ConfigurarTarefa(FModo, windowTitle(), {});
}

// The executor, a child, waits for the job before the job object goes.
TfrmProgImporta::~TfrmProgImporta() { delete FExecutor; }

void TfrmProgImporta::ConfigurarTarefa(TModoTarefa modo, const QString& titulo, const QStringList& rotulos)
{
    FModo = modo;
    FEtapas = rotulos;
    FEtapaAtual = 0;
    // A range of 0..0 makes the bar a busy indicator until progress with a positive maximum
    // arrives.
    FBarra->setRange(0, 0);
    FBarra->setValue(0);
    setWindowTitle(titulo);
    for (int i = 0; i < 4; ++i) {
        FImagens[i]->hide();
        FRotulos[i]->hide();
        // Rows past the end of the list keep their old text. They stay hidden until MarcarEtapa
        // shows them.
        if (i < rotulos.size())
            FRotulos[i]->setText(rotulos[i]);
    }
}

TResultadoTarefa TfrmProgImporta::Executar(std::unique_ptr<TTarefa> tarefa, TConclusao concluir)
{
    FTarefa = std::move(tarefa);
    FConcluir = std::move(concluir);
    // Blocks in a local event loop; showEvent starts the job and Terminar's done() ends the loop.
    exec();
    return FResultado;
}

void TfrmProgImporta::MarcarEtapa(int n)
{
    // Example: n = 6 gives i = 1 with the done icon on row 2, while n = 2 gives row 2 the running
    // icon.
    if (n < 1 || n > 8)
        return;
    const bool concluida = n > 4;
    const int i = (n - 1) % 4;
    FImagens[i]->setPixmap(Imagem(concluida ? QStyle::SP_DialogApplyButton : QStyle::SP_MediaPlay));
    FImagens[i]->show();
    // A row with empty text shows only its icon.
    if (!FRotulos[i]->text().isEmpty())
        FRotulos[i]->show();
}

void TfrmProgImporta::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // FIniciada keeps a later show from starting the job a second time.
    if (FTarefa && !FIniciada)
        Iniciar();
}

void TfrmProgImporta::Iniciar()
{
    FIniciada = true;
    FTerminada = false;
    TTarefa* tarefa = FTarefa.get();
    // The worker lambda writes FResultado, and Terminar reads it after the executor reports the
    // end. FTarefa owns the job that the raw pointer refers to.
    FExecutor->Iniciar(*tarefa, [this, tarefa](TControleTarefa&) { FResultado = tarefa->Executar(); });
}

void TfrmProgImporta::MostrarProgresso(const QString& etapa, int posicao, int maximo)
{
    const int indice = FEtapas.indexOf(etapa);
    // Steps only move forward. Example: with FEtapas {"A","B","C"} and FEtapaAtual 1, "B" marks
    // step 1 done (5) and step 2 running (2). Unknown or earlier names only update the bar.
    if (indice >= 0 && indice + 1 > FEtapaAtual) {
        if (FEtapaAtual > 0)
            MarcarEtapa(FEtapaAtual + 4);
        FEtapaAtual = indice + 1;
        MarcarEtapa(FEtapaAtual);
    }
    if (maximo > 0) {
        FBarra->setRange(0, maximo);
        // The position is clamped, so 120 of 100 shows as 100.
        FBarra->setValue(qMin(posicao, maximo));
    }
}

void TfrmProgImporta::Terminar()
{
    // On failure the last step keeps its running icon.
    if (FResultado.Sucesso() && FEtapaAtual > 0)
        MarcarEtapa(FEtapaAtual + 4);
    if (FConcluir)
        FConcluir(FResultado);
    // Set before done() so that a late click on the cancel button is ignored.
    FTerminada = true;
    done(FResultado.Sucesso() ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmProgImporta::Cancelar()
{
    if (!FTarefa || FTerminada)
        return;
    // The button is disabled so the stop request is sent only once.
    FCancelar->setEnabled(false);
    FTarefa->Cancelar();
}

