#pragma once

#include "util/TRelogio.h"

// A clock that stands still: a run that hands out guide identifiers must not
// need it to move.
class RelogioFixo : public TRelogio {
public:
    explicit RelogioFixo(QDateTime inicio) : FAgora(std::move(inicio)) {}
    QDateTime Agora() override { return FAgora; }

private:
    QDateTime FAgora;
};
