/*
 * Runs the checks that come before closing the movement. RecusaCertificado asks the PLX component
 * about the responsible party's certificate. VerificarParticipantes refuses an empty movement and
 * stores the participants' check in one unit.
 */
#include "app/FechamentoMovimento.h"

#include "app/TContexto.h"
#include "app/TInterrupcao.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TComponentePLX.h"
#include "model/TParticipacao.h"
#include "model/TResponsavel.h"
#include "util/ENegocio.h"

namespace FechamentoMovimento {

std::optional<TAviso> RecusaCertificado(TContexto& contexto)
{
    TComponentePLX& componente = contexto.ComponentePLX();
    // When the component offers no certificate information, nothing is refused.
    if (!componente.Disponivel(TComponentePLX::TFuncao::InfoCertificado))
        return std::nullopt;
    TResponsavel responsavel(contexto.Banco());
    responsavel.CarregarResponsavel();
    return componente.ConferirCertificado(QStringLiteral("FE"), responsavel.TipoInscricao,
                                          responsavel.InscricaoNumero());
}

int VerificarParticipantes(TContexto& contexto)
{
    TParticipacao participacao(contexto.Banco(), contexto.DataPagamento);
    // No participant at all is refused with FE0108 before any unit is opened.
    if (participacao.QuantidadeParticipantes(TChaveVinculo{}) == 0)
        throw ENegocio::ComCodigo(QStringLiteral("FE0108"));
    TUnidadeTrabalho unidade(contexto.Banco());
    // The empty key covers every bond; the result is how many participants failed the check.
    const int falhas = participacao.VerificarParticipantes(TChaveVinculo{}, TOperacaoParticipacao::Fechamento);
    TInterrupcao::Confirmar(unidade);
    return falhas;
}

} // namespace FechamentoMovimento
