#pragma once

#include "util/ENegocio.h"

#include <QStringList>
#include <QtGlobal>

// An UPDATE or DELETE of a row an operation relies on: when it touched none,
// the row is gone and the operation stops with "0144" (the operation was not
// concluded) instead of carrying on as if it had been stored.
inline void ExigirLinha(qint64 linhasAlteradas)
{
    if (linhasAlteradas == 0)
        throw ENegocio::ComCodigo(QStringLiteral("0144"));
}

// A save of rows a form loaded earlier: when another workstation changed or
// deleted them since (`atual` differs from `carregada`), the save stops with
// "0600" naming `recurso`, so the user reloads and decides, instead of the
// last save silently winning.
inline void ExigirInalterada(const QStringList& carregada, const QStringList& atual, const QString& recurso)
{
    if (carregada != atual)
        throw ENegocio::ComCodigo(QStringLiteral("0600"), {recurso});
}
