#include "ui/RecarregarArvore.h"

#include "app/TContexto.h"
#include "ui/TfrmPrincipal.h"

bool RecarregarArvore(TContexto& contexto, int modo, const TArvore::TProgresso& progresso)
{
    TfrmPrincipal* principal = TfrmPrincipal::Instancia();
    const TLugarArvore lugar = principal ? principal->Lugar() : TLugarArvore();
    contexto.LerDataPagamento();
    const bool ok = contexto.Arvore().MontarArvore(modo == 1 ? progresso : TArvore::TProgresso());
    if (principal) {
        principal->ExpandirRaiz();
        if (ok) {
            principal->ReabrirLugar(lugar);
            principal->SelecionarPrimeiroNo();
        } else
            principal->ExibirNoSelecionado();
    }
    return ok;
}
