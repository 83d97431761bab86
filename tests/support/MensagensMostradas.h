#pragma once

#include "util/InterfaceUsuario.h"

#include <QStringList>

// The codes (the first six characters) of the dialogs a scripted interface
// showed since the last call, in order; the record is emptied.
inline QStringList CodigosMostrados(TInterfaceRoteirizada& roteiro)
{
    QStringList codigos;
    for (const TDialogoMensagem& d : roteiro.Mostrados)
        codigos << d.Texto.left(6);
    roteiro.Mostrados.clear();
    return codigos;
}
