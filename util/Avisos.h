#pragma once

#include "util/InterfaceUsuario.h"

#include <QList>
#include <QString>

// A message an operation leaves for whoever started it to tell: the code
// (the screen's prefix and the number), or a text of its own told under
// that prefix, and the kind of dialog. The operation never shows it.
struct TAviso {
    QString Codigo;
    TTipoMensagem Tipo = TTipoMensagem::Informacao;
    QString Texto; // in place of the catalogue's text when not empty

    bool operator==(const TAviso&) const = default;
};
// In the order they arose.
using TAvisos = QList<TAviso>;
