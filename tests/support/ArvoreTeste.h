#pragma once

#include "model/TArvore.h"

#include <stdexcept>

// The node of a company, or of a worker of it, found by the texts the tree
// shows; a test that names one that is not there fails loudly.
inline const TNoArvore* NoDaArvore(const TArvore& arvore, const QString& empresa, const QString& trabalhador = {})
{
    const TNoArvore* no = arvore.Raiz();
    for (const QString& texto : {empresa, trabalhador}) {
        if (texto.isEmpty())
            break;
        const TNoArvore* achado = nullptr;
        for (const auto& f : no->Filhos)
            if (f->Texto == texto)
                achado = f.get();
        if (!achado)
            throw std::runtime_error("nó inexistente: " + texto.toStdString());
        no = achado;
    }
    return no;
}
