/*
 * Ends a balance load's confirmation in one unit: it stores the chosen accounts and, when the load
 * left one, marks the pending request as returned.
 */
#include "app/ConfirmacaoSaldo.h"

#include "app/TInterrupcao.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TProtocolo.h"

QString RetornoPendente(const TArqCargaSaldo& carga)
{
    // Only a load that stored no account leaves its file identifier pending: 0 accounts gives the
    // identifier, 2 give an empty text.
    return carga.ContasGravadas() == 0 ? carga.IdentificadorArquivo() : QString();
}

TDesfechoConfirmacao ConfirmarSaldos(TIbxUtils& banco, const QString& retornoPendente,
                                     const QList<TContaCarregada>& escolhidas)
{
    TUnidadeTrabalho unidade(banco);
    // Stays Cancelado when nothing was chosen; otherwise a false from GravarConfirmadas gives
    // SalvoComRessalva.
    TDesfechoConfirmacao desfecho = TDesfechoConfirmacao::Cancelado;
    if (!escolhidas.isEmpty())
        desfecho = TArqCargaSaldo::GravarConfirmadas(banco, escolhidas) ? TDesfechoConfirmacao::Salvo
                                                                        : TDesfechoConfirmacao::SalvoComRessalva;
    if (!retornoPendente.isEmpty()) {
        // Saved or declined, the user answered the file: its request is returned.
        TProtocolo protocolo(banco);
        protocolo.IdentificadorArquivo = retornoPendente;
        protocolo.RegistrarRetorno(true, 0);
    }
    TInterrupcao::Confirmar(unidade);
    return desfecho;
}
