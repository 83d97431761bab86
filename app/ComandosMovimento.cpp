/*
 * Runs the movement's participation commands. Each opens a unit, runs one TParticipacao operation
 * for the payment date over the given key, and confirms through TInterrupcao::Confirmar.
 */
#include "app/ComandosMovimento.h"

#include "app/TInterrupcao.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "util/ENegocio.h"

namespace ComandosMovimento {

void MarcarVinculo(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& chave, bool resposta)
{
    TUnidadeTrabalho unidade(banco);
    // The unit is confirmed before the refusal is raised, so whatever MarcarVinculo stored is kept
    // even when the bond is refused. An empty text means the bond was accepted.
    const QString recusa = TParticipacao(banco, dataPagamento).MarcarVinculo(chave, resposta);
    TInterrupcao::Confirmar(unidade);
    if (!recusa.isEmpty())
        throw ENegocio::ComCodigo(QStringLiteral("FE") + recusa);
}

TResultadoMarcacao Marcar(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& escopo, bool resposta)
{
    TUnidadeTrabalho unidade(banco);
    const TResultadoMarcacao r = TParticipacao(banco, dataPagamento).Marcar(escopo, resposta);
    TInterrupcao::Confirmar(unidade);
    return r;
}

int Desmarcar(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& escopo)
{
    TUnidadeTrabalho unidade(banco);
    const int n = TParticipacao(banco, dataPagamento).Desmarcar(escopo);
    TInterrupcao::Confirmar(unidade);
    return n;
}

int RetirarFechamento(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& escopo)
{
    TUnidadeTrabalho unidade(banco);
    const int n = TParticipacao(banco, dataPagamento).RetirarFechamento(escopo);
    TInterrupcao::Confirmar(unidade);
    return n;
}

} // namespace ComandosMovimento
