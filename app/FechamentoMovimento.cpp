#include "app/FechamentoMovimento.h"

#include "app/TContexto.h"
#include "exchange/TComponentePLX.h"
#include "model/TParticipacao.h"
#include "model/TResponsavel.h"
#include "util/ENegocio.h"

namespace FechamentoMovimento {

bool CertificadoValido(TContexto& contexto)
{
    TComponentePLX& componente = contexto.ComponentePLX();
    if (!componente.Disponivel(TComponentePLX::TFuncao::InfoCertificado))
        return true;
    TResponsavel responsavel(contexto.Banco());
    responsavel.CarregarResponsavel();
    return componente.ValidarCertificado(QStringLiteral("FE"), responsavel.TipoInscricao,
                                         responsavel.InscricaoNumero());
}

int VerificarParticipantes(TContexto& contexto)
{
    TParticipacao participacao(contexto.Banco(), contexto.DataPagamento);
    if (participacao.QuantidadeParticipantes(TChaveVinculo{}) == 0)
        throw ENegocio::ComCodigo(QStringLiteral("FE0108"));
    return participacao.VerificarParticipantes(TChaveVinculo{}, TOperacaoParticipacao::Fechamento);
}

} // namespace FechamentoMovimento
