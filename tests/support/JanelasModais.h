#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

// Acts on the next modal window of a type as soon as it is the active one,
// once, as a user would; windows that open windows of their own can be
// scripted by arming one of these per window before the first opens. The
// watch ends when it acted or when the returned timer is deleted.
template <typename Janela> QTimer* QuandoAbrir(std::function<void(Janela*)> acao)
{
    auto* espera = new QTimer;
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, [espera, acao = std::move(acao)] {
        auto* janela = qobject_cast<Janela*>(QApplication::activeModalWidget());
        if (!janela)
            return;
        espera->stop();
        espera->deleteLater();
        acao(janela);
    });
    espera->start();
    return espera;
}
