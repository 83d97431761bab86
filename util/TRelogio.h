#pragma once

#include <QDateTime>
#include <QRecursiveMutex>

// The clock a routine reads and waits on. The system's clock is the default;
// tests hand in a clock of their own so they neither sleep nor depend on the
// time of day.
class TRelogio {
public:
    virtual ~TRelogio() = default;
    virtual QDateTime Agora() = 0;
    virtual void Esperar(int milissegundos) = 0;

    // The current instant, in a second that no earlier call on this clock
    // returned: waits until the clock has left the previous one.
    QDateTime AgoraEmNovoSegundo();

private:
    // Recursive: a wait on the interface thread runs its event loop, which may
    // come back here.
    QRecursiveMutex FGuarda;
    QDateTime FUltimo;
};

// The machine's clock. On the thread of the application's event loop a wait
// keeps that loop running so the window stays live; elsewhere it sleeps.
class TRelogioSistema final : public TRelogio {
public:
    QDateTime Agora() override;
    void Esperar(int milissegundos) override;
};

// The process's system clock: the one instance whose memory of the last second
// every caller that brings no clock shares.
TRelogio& RelogioSistema();
