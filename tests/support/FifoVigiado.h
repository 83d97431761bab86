#pragma once

// A FIFO that the code under test must refuse without opening it. Should the
// code open it anyway, the open blocks until a writer comes: after `prazo` a
// watchdog opens the other end and closes it at once, so the reader sees an
// empty file and the test fails instead of hanging.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoVigiado {
public:
    explicit FifoVigiado(const QString& caminho, std::chrono::milliseconds prazo = std::chrono::seconds(10))
        : FNome(QFile::encodeName(caminho))
    {
        FCriado = ::mkfifo(FNome.constData(), 0644) == 0;
        if (FCriado)
            FVigia = std::thread([this, prazo] { Vigiar(prazo); });
    }
    ~FifoVigiado()
    {
        {
            std::lock_guard<std::mutex> trava(FTrava);
            FFim = true;
        }
        FSinal.notify_all();
        if (FVigia.joinable())
            FVigia.join();
        if (FCriado)
            ::unlink(FNome.constData());
    }
    FifoVigiado(const FifoVigiado&) = delete;
    FifoVigiado& operator=(const FifoVigiado&) = delete;

    bool Criado() const { return FCriado; }
    // True when someone was found blocked on the FIFO and had to be released.
    bool Destravou() const { return FDestravou; }

private:
    void Vigiar(std::chrono::milliseconds prazo)
    {
        std::unique_lock<std::mutex> trava(FTrava);
        if (FSinal.wait_for(trava, prazo, [this] { return FFim; }))
            return;
        // A writer that opens without blocking succeeds only while a reader waits.
        while (!FSinal.wait_for(trava, std::chrono::milliseconds(50), [this] { return FFim; })) {
            const int escrita = ::open(FNome.constData(), O_WRONLY | O_NONBLOCK);
            if (escrita >= 0) {
                FDestravou = true;
                ::close(escrita);
            }
        }
    }

    QByteArray FNome;
    bool FCriado = false;
    std::atomic<bool> FDestravou{false};
    std::mutex FTrava;
    std::condition_variable FSinal;
    bool FFim = false;
    std::thread FVigia;
};
