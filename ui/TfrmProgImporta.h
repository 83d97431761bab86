#pragma once

#include "exchange/TTarefa.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TExecutorTarefa;

// The modal progress window of a background job: up to four steps, the
// progress bar and "&Cancelar". Showing it starts the job on a thread of its
// own (TExecutorTarefa); the job reaches the controls only through queued
// signals, and the completion runs on the main thread after the job has
// ended, before the window closes itself. It cannot be closed by the user while the job runs:
// "&Cancelar" only asks the job to stop.
class TfrmProgImporta : public QDialog {
    Q_OBJECT
public:
    using TConclusao = std::function<void(const TResultadoTarefa&)>;

    explicit TfrmProgImporta(QWidget* pai = nullptr);
    ~TfrmProgImporta() override;

    // Mode, caption and the texts of steps 1 to 4 (an empty one stays hidden).
    void ConfigurarTarefa(TModoTarefa modo, const QString& titulo, const QStringList& rotulos);
    // Shows the window modally while `tarefa` runs; `concluir` receives the
    // result on the main thread. Returns the result.
    TResultadoTarefa Executar(std::unique_ptr<TTarefa> tarefa, TConclusao concluir);

    // 1 to 4: step n is running; 5 to 8: step n - 4 is done.
    void MarcarEtapa(int n);

    TModoTarefa Modo() const { return FModo; }
    QProgressBar* Barra() const { return FBarra; }
    QPushButton* BotaoCancelar() const { return FCancelar; }
    QLabel* Rotulo(int etapa) const { return FRotulos[etapa - 1]; }
    bool Iniciada() const { return FIniciada; }
    bool Terminada() const { return FTerminada; }
    TExecutorTarefa* Executor() const { return FExecutor; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TModoTarefa FModo = TModoTarefa::Folha;
    QStringList FEtapas;
    int FEtapaAtual = 0;
    QLabel* FRotulos[4] = {};
    QLabel* FImagens[4] = {};
    QProgressBar* FBarra = nullptr;
    QPushButton* FCancelar = nullptr;
    std::unique_ptr<TTarefa> FTarefa;
    TConclusao FConcluir;
    TResultadoTarefa FResultado;
    TExecutorTarefa* FExecutor = nullptr;
    bool FIniciada = false;
    bool FTerminada = false;

    void Iniciar();
    void MostrarProgresso(const QString& etapa, int posicao, int maximo);
    void Terminar();
    void Cancelar();
};
