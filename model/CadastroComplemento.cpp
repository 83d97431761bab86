/*
 * Carries out the balance complement screen's commands on a TComplementoSaldo after setting its
 * number, month and year. Adding runs inside a TUnidadeTrabalho, and Confirmar is reached only
 * after both the insert and the bond total update succeed. Deleting passes straight to Excluir.
 * LerComplementos adds up each complement number's deposits from the bond's complement rows and
 * takes the balance and collection figures from the bond's rescission.
 */
#include "model/CadastroComplemento.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TComplementoSaldo.h"
#include "model/TRescisao.h"

namespace {

void DefinirCompetencia(TComplementoSaldo& c, const QString& numero, const QString& mes, const QString& ano)
{
    c.NumeroComplemento = numero;
    c.MesCompetencia = mes;
    c.AnoCompetencia = ano;
}

} // namespace

// The unit is opened before Incluir so the insert and AtualizarTotalRescisao are confirmed
// together. A false Incluir returns before Confirmar is reached.
bool IncluirComplemento(TComplementoSaldo& c, const QString& numero, const QString& mes, const QString& ano,
                        const Decimal& remuneracao)
{
    DefinirCompetencia(c, numero, mes, ano);
    c.Remuneracao = remuneracao;
    TUnidadeTrabalho unidade(*c.Utils);
    if (!c.Incluir())
        return false;
    c.AtualizarTotalRescisao();
    unidade.Confirmar();
    return true;
}

void ExcluirComplemento(TComplementoSaldo& c, const QString& numero, const QString& mes, const QString& ano)
{
    DefinirCompetencia(c, numero, mes, ano);
    c.Excluir(false, true);
}

TTotaisComplemento LerComplementos(TIbxUtils& banco, const TChaveVinculo& chave, bool fechado)
{
    TTotaisComplemento t;
    TComplementoSaldo complementos(banco);
    complementos.Chave = chave;
    complementos.CarregarDoVinculo();
    for (complementos.Primeiro(); !complementos.Fim(); complementos.Proximo()) {
        // Numbers outside 1 to 3 are skipped so that numero - 1 stays inside Complemento[3]; this
        // includes non-numeric text, which toInt turns into 0. For example, " 2 " trims to 2 and
        // adds its deposit to Complemento[1].
        const int numero = complementos.NumeroComplemento.trimmed().toInt();
        if (numero < 1 || numero > 3)
            continue;
        t.Complemento[numero - 1] = t.Complemento[numero - 1] + complementos.Deposito;
        t.Linhas.push_back({numero, complementos.MesCompetencia.trimmed(), complementos.AnoCompetencia.trimmed(),
                            complementos.Remuneracao, complementos.Deposito});
    }
    TRescisao r(banco);
    r.CarregarRescisao(chave);
    // A dissídio value above zero replaces the balance. Otherwise, for example, a rescission
    // balance of 1000 with JAM of 50 gives Saldo 1050.
    t.Saldo = r.ValorDissidio > Decimal() ? r.ValorDissidio : r.SaldoRescisorio + r.JAMSaldo;
    // Only a closed bond adds the deposit and JAM of the previous, rescission and notice lines of
    // its rescission.
    if (fechado)
        for (int linha : {LinhaAnterior, LinhaRescisao, LinhaAvisoPrevio})
            t.Recolhimento = t.Recolhimento + r.Linhas[linha].Deposito + r.Linhas[linha].JAM;
    t.SaldoTotal = r.DepositoComplemento + t.Saldo + t.Recolhimento;
    return t;
}
