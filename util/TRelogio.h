#pragma once

#include <QDateTime>

// The clock a routine reads. The system's clock is the default; tests hand in
// a clock of their own so they do not depend on the time of day.
class TRelogio {
public:
    virtual ~TRelogio() = default;
    virtual QDateTime Agora() = 0;
};

// The machine's clock.
class TRelogioSistema final : public TRelogio {
public:
    QDateTime Agora() override;
};

// The process's system clock.
TRelogio& RelogioSistema();
