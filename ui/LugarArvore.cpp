#include "ui/LugarArvore.h"

#include "model/TModeloArvore.h"

#include <QTreeView>

namespace {

// A change node's key is its worker's: its name tells it from its siblings.
QString Marca(const TNoArvore* no)
{
    const TRecArvore& r = *no->Registro;
    switch (no->Nivel) {
    case 0:
        return QStringLiteral("0");
    case 1:
        return QStringLiteral("1|%1|%2").arg(r.TipoInscricao).arg(r.Inscricao);
    case 2:
        return QStringLiteral("2|") + r.ChaveVinculo().Texto();
    default:
        return QStringLiteral("3|") + r.ChaveVinculo().Texto() + u'|' + no->Texto;
    }
}

const TNoArvore* EmpresaDe(const TNoArvore* no)
{
    while (no->Nivel > 1)
        no = no->Pai;
    return no;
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
    if (const TNoArvore* atual = TModeloArvore::NoDoIndice(vista.currentIndex())) {
        lugar.Atual = Marca(atual);
        lugar.NivelAtual = atual->Nivel;
        if (atual->Nivel > 1)
            lugar.EmpresaAtual = Marca(EmpresaDe(atual));
    }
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

bool RestaurarLugar(QTreeView& vista, TModeloArvore& modelo, const TLugarArvore& lugar)
{
    TArvore& arvore = modelo.Arvore();
    TNoArvore* raiz = arvore.Raiz();
    if (!raiz || lugar.NivelAtual < 0)
        return false;
    const TNoArvore* atual = lugar.NivelAtual == 0 ? raiz : nullptr;
    // A mark is made only for a node of the current one's level.
    auto procurar = [&](const TNoArvore* no) {
        if (!atual && no->Nivel == lugar.NivelAtual && Marca(no) == lugar.Atual)
            atual = no;
    };
    std::vector<TNoArvore*> empresas;
    if (lugar.NivelAtual > 0 || !lugar.Abertos.isEmpty())
        for (const auto& e : raiz->Filhos) {
            const QString marca = Marca(e.get());
            if (!atual && lugar.NivelAtual == 1 && marca == lugar.Atual)
                atual = e.get();
            if (lugar.Abertos.contains(marca) || marca == lugar.EmpresaAtual)
                empresas.push_back(e.get());
        }
    arvore.CarregarEmpresas(empresas);
    for (const TNoArvore* empresa : empresas) {
        if (lugar.Abertos.contains(Marca(empresa)))
            vista.expand(modelo.IndiceDoNo(empresa));
        for (const auto& trabalhador : empresa->Filhos) {
            procurar(trabalhador.get());
            if (trabalhador->Filhos.empty())
                continue;
            if (lugar.Abertos.contains(Marca(trabalhador.get())))
                vista.expand(modelo.IndiceDoNo(trabalhador.get()));
            for (const auto& alteracao : trabalhador->Filhos)
                procurar(alteracao.get());
        }
    }
    if (!atual)
        return false;
    const QModelIndex indice = modelo.IndiceDoNo(atual);
    vista.scrollTo(indice);
    vista.setCurrentIndex(indice);
    return true;
}
