#pragma once

#include "util/TRelogio.h"

// A clock that stands still except when waited on: each wait moves it on by
// the time asked, so a run that hands out one second per guide takes none.
class RelogioFixo : public TRelogio {
public:
    explicit RelogioFixo(QDateTime inicio) : FAgora(std::move(inicio)) {}
    QDateTime Agora() override { return FAgora; }
    void Esperar(int milissegundos) override { FAgora = FAgora.addMSecs(qMax(1, milissegundos)); }

private:
    QDateTime FAgora;
};
