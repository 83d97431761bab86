#include "util/TRelogio.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <thread>

QDateTime TRelogio::AgoraEmNovoSegundo()
{
    QMutexLocker<QRecursiveMutex> trava(&FGuarda);
    QDateTime agora = Agora();
    // A loop, not a single wait: a call that re-entered during the wait may
    // have taken the next second.
    while (FUltimo.isValid()) {
        const QDateTime proximoSegundo = FUltimo.addMSecs(1000 - FUltimo.time().msec());
        if (agora >= proximoSegundo)
            break;
        Esperar(static_cast<int>(agora.msecsTo(proximoSegundo)) + 1);
        agora = Agora();
    }
    FUltimo = agora;
    return agora;
}

QDateTime TRelogioSistema::Agora() { return QDateTime::currentDateTime(); }

void TRelogioSistema::Esperar(int milissegundos)
{
    if (milissegundos <= 0)
        return;
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QEventLoop laco;
        QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos));
    }
}

TRelogio& RelogioSistema()
{
    static TRelogioSistema relogio;
    return relogio;
}
