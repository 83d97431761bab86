#include "ui/TDivergenciaNome.h"

#include "app/ResolucaoDivergencia.h"
#include "model/TArvore.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

bool ResolverDivergenciaNome(TArvore& arvore, TNoArvore* alteracao)
{
    if (!alteracao || !alteracao->Registro || !alteracao->Pai)
        return false;
    const TResultadoMensagem resposta = TUtilitarios::MostrarMensagem(
        QStringLiteral("990301"), TTipoMensagem::Confirmacao,
        TBotoesMensagem{TBotaoMensagem::Sim, TBotaoMensagem::Nao, TBotaoMensagem::Cancelar}, TBotaoMensagem::Nao);
    if (resposta != TResultadoMensagem::Sim && resposta != TResultadoMensagem::Nao)
        return false;
    if (resposta == TResultadoMensagem::Sim)
        TUtilitarios::MostrarMensagem(QStringLiteral("990302"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
    try {
        ResolverDivergencia(arvore, alteracao,
                            resposta == TResultadoMensagem::Nao ? TEscolhaDivergencia::NomeOperadora
                                                                : TEscolhaDivergencia::NomeCadastrado);
    } catch (const ENegocio& e) {
        // The operator's name breaks the worker-name rule: told as this window's error.
        TUtilitarios::MostrarMensagem(QStringLiteral("99") + TUtilitarios::CompletarZeros(e.Codigo(), 4),
                                      TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        return false;
    }
    return true;
}
