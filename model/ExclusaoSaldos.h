#pragma once

#include "model/TChaveVinculo.h"
#include "util/Decimal.h"

#include <QList>

class TIbxUtils;

// Deleting loaded balances: each delete is one unit of work that also takes the
// name divergences of the deleted accounts and re-sums the balance of each
// bond that lost accounts with the rule the load uses; other bonds keep theirs.
namespace ExclusaoSaldos {

struct TResultadoEmpresa {
    QList<TChaveVinculo> Recalculados; // bonds whose accounts went
    bool RestamContas = false;         // accounts of closed or processed bonds stay
    Decimal SaldoRestante;
};

// The company's accounts except those of closed or processed bonds.
TResultadoEmpresa ExcluirDaEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao);

// Whether the company has accounts of closed or processed bonds, which a
// company delete always keeps.
bool ContasDeVinculosFechados(TIbxUtils& banco, int tipo, qint64 inscricao);

// One account of a bond; "SR0231" when the bond is closed or processed,
// "SR0092" when the account is gone.
void ExcluirConta(TIbxUtils& banco, const TChaveVinculo& vinculo, qint64 conta);

} // namespace ExclusaoSaldos
