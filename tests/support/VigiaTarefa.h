#pragma once

#include "ui/TExecutorTarefa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <functional>

// Watches a window's long job. On the job's own thread it notes the thread
// and the steps reported, and may hold the job at one step until a cancel is
// asked (at most 10 s). On the GUI thread a timer beats every few ms while the
// job runs, noting the window's label and letting the test act as a user
// would (AoBater). Read what it noted once the job has ended.
class TVigiaTarefa {
public:
    TVigiaTarefa(TExecutorTarefa* executor, QLabel* linha) : FExecutor(executor), FLinha(linha)
    {
        QObject::connect(
            executor, &TExecutorTarefa::Progresso, executor,
            [this](const QString& etapa, int, int) { NaTarefa(etapa); }, Qt::DirectConnection);
        QObject::connect(&FRelogio, &QTimer::timeout, [this] { Bater(); });
        FRelogio.start(5);
    }
    TVigiaTarefa(const TVigiaTarefa&) = delete;
    TVigiaTarefa& operator=(const TVigiaTarefa&) = delete;

    // The step at which the job waits for a cancel; empty: never.
    QString Segurar;
    // Called on the GUI thread at each beat while the job runs.
    std::function<void()> AoBater;

    // Noted on the job's thread.
    QStringList Etapas;
    int ForaDaTarefa = 0;      // steps reported on the GUI thread
    bool SegurouAteCancelar = false;
    // Noted on the GUI thread while the job ran.
    int Batidas = 0;
    QStringList Vistos;        // the label's texts, each once

private:
    void NaTarefa(const QString& etapa)
    {
        Etapas << etapa;
        ForaDaTarefa += QThread::currentThread() == qApp->thread();
        if (Segurar.isEmpty() || etapa != Segurar)
            return;
        QElapsedTimer relogio;
        relogio.start();
        while (!FExecutor->CancelamentoPedido() && relogio.elapsed() < 10000)
            QThread::msleep(5);
        SegurouAteCancelar = FExecutor->CancelamentoPedido();
    }

    void Bater()
    {
        if (!FExecutor->Rodando())
            return;
        ++Batidas;
        if (!FLinha->text().isEmpty() && !Vistos.contains(FLinha->text()))
            Vistos << FLinha->text();
        if (AoBater)
            AoBater();
    }

    TExecutorTarefa* FExecutor;
    QLabel* FLinha;
    QTimer FRelogio;
};
