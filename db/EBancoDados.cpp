#include "db/EBancoDados.h"

#include <ibase.h>

bool EBancoDados::Conflito() const
{
    // Firebird reports every kind under "deadlock" (isc_deadlock) with the
    // precise reason after it.
    for (const long codigo : {isc_lock_conflict, isc_update_conflict, isc_lock_timeout, isc_deadlock})
        if (TemCodigo(codigo))
            return true;
    return false;
}

QString EBancoDados::RecursoEmUso() const
{
    if (!Conflito())
        return {};
    return FRecurso.isEmpty() ? QStringLiteral("O registro") : FRecurso;
}
