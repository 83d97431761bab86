#include "app/ResolucaoDivergencia.h"

#include "app/TInterrupcao.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TArvore.h"

void ResolverDivergencia(TArvore& arvore, TNoArvore* alteracao, TEscolhaDivergencia escolha)
{
    const TRecArvore r = *alteracao->Registro;
    TIbxUtils& banco = *arvore.Utils;
    const TResolucaoDivergencia resolucao = DecidirDivergenciaNome(banco, escolha, alteracao->Texto);
    TUnidadeTrabalho unidade(banco);
    TAlteracaoCadastral(banco).Confirmar(r.TipoInscricao, r.Categoria, resolucao.Escolha, resolucao.Nome,
                                         r.DataAdmissao, r.PIS, r.Inscricao);
    TInterrupcao::Confirmar(unidade);
    if (escolha == TEscolhaDivergencia::NomeOperadora)
        arvore.RenomearTrabalhadores(r.PIS, resolucao.Nome);
    arvore.RemoverAlteracoes(alteracao->Pai);
}
