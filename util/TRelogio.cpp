#include "util/TRelogio.h"

QDateTime TRelogioSistema::Agora() { return QDateTime::currentDateTime(); }

TRelogio& RelogioSistema()
{
    static TRelogioSistema relogio;
    return relogio;
}
