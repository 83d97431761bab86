#pragma once

#include "model/TArvore.h"

#include <stdexcept>

// The node of a company, or of a worker of it (the company read for it),
// found by the texts the tree shows; a test that names one that is not there
// fails loudly.
inline const TNoArvore* NoDaArvore(TArvore& arvore, const QString& empresa, const QString& trabalhador = {})
{
    TNoArvore* no = arvore.Raiz();
    for (const QString& texto : {empresa, trabalhador}) {
        if (texto.isEmpty())
            break;
        arvore.CarregarEmpresa(no);
        TNoArvore* achado = nullptr;
        for (const auto& f : no->Filhos)
            if (f->Texto == texto)
                achado = f.get();
        if (!achado)
            throw std::runtime_error("nó inexistente: " + texto.toStdString());
        no = achado;
    }
    return no;
}
