#pragma once

#include "util/ENegocio.h"

// A store that must change a row it relies on: when it changed none, the row
// is gone and the operation stops with "0092" (nothing found) instead of
// carrying on as if it had been stored.
inline void ExigirLinhaAlterada(qint64 linhasAlteradas)
{
    if (linhasAlteradas == 0)
        throw ENegocio::ComCodigo(QStringLiteral("0092"));
}
