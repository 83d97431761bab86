#include "ui/RecarregarArvore.h"

#include "app/TContexto.h"
#include "ui/TfrmPrincipal.h"

bool RecarregarArvore(TContexto& contexto, int modo, const TArvore::TProgresso& progresso)
{
    contexto.LerDataPagamento();
    const bool ok = contexto.Arvore().MontarArvore(modo == 1 ? progresso : TArvore::TProgresso());
    if (TfrmPrincipal* principal = TfrmPrincipal::Instancia()) {
        principal->ExpandirRaiz();
        if (ok)
            principal->SelecionarPrimeiroNo();
        else
            principal->ExibirNoSelecionado();
    }
    return ok;
}
