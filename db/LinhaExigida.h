#pragma once

#include "util/ENegocio.h"

#include <QtGlobal>

// An UPDATE or DELETE of a row an operation relies on: when it touched none,
// the row is gone and the operation stops with "0144" (the operation was not
// concluded) instead of carrying on as if it had been stored.
inline void ExigirLinha(qint64 linhasAlteradas)
{
    if (linhasAlteradas == 0)
        throw ENegocio::ComCodigo(QStringLiteral("0144"));
}
