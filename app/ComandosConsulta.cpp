/*
 * Runs the consultation deletes. Each one opens a TUnidadeTrabalho, hands the work to
 * ExclusaoSaldos, ConsultaGuias, OcorrenciasChave or TProtocolo, and confirms the unit through
 * TInterrupcao::Confirmar as its last step. An exception raised before that point leaves the unit
 * unconfirmed.
 */
#include "app/ComandosConsulta.h"

#include "app/TInterrupcao.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "exchange/TProtocolo.h"
#include "guides/ConsultaGuias.h"
#include "model/OcorrenciasChave.h"
#include "util/ERegraTexto.h"

namespace ComandosConsulta {

ExclusaoSaldos::TResultadoEmpresa ExcluirSaldosEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao)
{
    TUnidadeTrabalho unidade(banco);
    auto r = ExclusaoSaldos::ExcluirDaEmpresa(banco, tipo, inscricao);
    TInterrupcao::Confirmar(unidade);
    return r;
}

void ExcluirContaSaldo(TIbxUtils& banco, const TChaveVinculo& vinculo, qint64 conta)
{
    TUnidadeTrabalho unidade(banco);
    ExclusaoSaldos::ExcluirConta(banco, vinculo, conta);
    TInterrupcao::Confirmar(unidade);
}

void ExcluirGuias(TIbxUtils& banco, const QStringList& linhasDigitaveis)
{
    TUnidadeTrabalho unidade(banco);
    // The call gives how many guides it deleted. Fewer than asked, such as 2 of 3, raises before
    // the unit is confirmed.
    if (ConsultaGuias::ExcluirGuias(banco, linhasDigitaveis) != linhasDigitaveis.size())
        throw ERegraTexto(QStringLiteral("Guia não encontrada; nenhuma foi excluída."));
    TInterrupcao::Confirmar(unidade);
}

// A key or line that is not stored raises "0144" and the unit deletes nothing.
void ExcluirOcorrenciasChave(TIbxUtils& banco, const QStringList& arquivos)
{
    TUnidadeTrabalho unidade(banco);
    // Each file is deleted in turn. A failure on a later file leaves the earlier ones unconfirmed
    // too.
    for (const QString& arquivo : arquivos)
        OcorrenciasChave::Excluir(banco, arquivo);
    TInterrupcao::Confirmar(unidade);
}

void ExcluirEmpresasChave(TIbxUtils& banco, const QString& arquivo, const QList<int>& linhas)
{
    TUnidadeTrabalho unidade(banco);
    for (int linha : linhas)
        OcorrenciasChave::ExcluirEmpresa(banco, arquivo, linha);
    TInterrupcao::Confirmar(unidade);
}

void ExcluirProtocolo(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio)
{
    TUnidadeTrabalho unidade(banco);
    TProtocolo p(banco);
    p.CodigoProtocolo = protocolo;
    p.DataEnvio = dataEnvio;
    // The protocol is identified by its code together with its send date.
    p.Excluir();
    TInterrupcao::Confirmar(unidade);
}

} // namespace ComandosConsulta
