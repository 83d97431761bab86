#include "ui/LugarArvore.h"

#include "model/TModeloArvore.h"

#include <QTreeView>

namespace {

// Companies by their inscription, workers by their bond's key.
QString Marca(const TNoArvore* no)
{
    const TRecArvore& r = *no->Registro;
    if (no->Nivel == 1)
        return QStringLiteral("1|%1|%2").arg(r.TipoInscricao).arg(r.Inscricao);
    return QStringLiteral("2|") + r.ChaveVinculo().Texto();
}

bool Aberto(const QTreeView& vista, const TModeloArvore& modelo, const TNoArvore* no)
{
    return !no->Filhos.empty() && vista.isExpanded(modelo.IndiceDoNo(no));
}

} // namespace

// Only read companies can be open: the others are not looked at.
TLugarArvore GuardarLugar(const QTreeView& vista, const TModeloArvore& modelo)
{
    TLugarArvore lugar;
    const TNoArvore* raiz = modelo.Arvore().Raiz();
    if (!raiz)
        return lugar;
    for (const auto& empresa : raiz->Filhos) {
        if (!empresa->Lido() || !Aberto(vista, modelo, empresa.get()))
            continue;
        lugar.Abertos.insert(Marca(empresa.get()));
        for (const auto& trabalhador : empresa->Filhos)
            if (Aberto(vista, modelo, trabalhador.get()))
                lugar.Abertos.insert(Marca(trabalhador.get()));
    }
    return lugar;
}

void RestaurarLugar(QTreeView& vista, TModeloArvore& modelo, const TLugarArvore& lugar)
{
    TArvore& arvore = modelo.Arvore();
    TNoArvore* raiz = arvore.Raiz();
    if (!raiz || lugar.Abertos.isEmpty())
        return;
    std::vector<TNoArvore*> empresas;
    for (const auto& e : raiz->Filhos)
        if (lugar.Abertos.contains(Marca(e.get())))
            empresas.push_back(e.get());
    arvore.CarregarEmpresas(empresas);
    for (const TNoArvore* empresa : empresas) {
        vista.expand(modelo.IndiceDoNo(empresa));
        for (const auto& trabalhador : empresa->Filhos)
            if (!trabalhador->Filhos.empty() && lugar.Abertos.contains(Marca(trabalhador.get())))
                vista.expand(modelo.IndiceDoNo(trabalhador.get()));
    }
}
