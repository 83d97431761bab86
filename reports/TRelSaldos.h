#pragma once

#include "model/TChaveVinculo.h"
#include "reports/OrdensRelatorio.h"
#include "reports/TListagem.h"

#include <optional>

class TIbxUtils;

// The listings of the loaded balance accounts. Each raises ENegocio "RE0086"
// when it has no rows.
class TRelSaldos {
public:
    explicit TRelSaldos(TIbxUtils& banco);

    // The occurrences of the balance file: every loaded account, or one bond's.
    TListagem OcorrenciaSaldo(const std::optional<TChaveVinculo>& vinculo = std::nullopt);
    // The balances of one company, in the order given (the worker's name by default).
    TListagem SaldoEmpresa(int tipo, qint64 inscricao, const TOrdemSaldos& ordem = {});
    // The balance of one bond.
    TListagem SaldoTrabalhador(const TChaveVinculo& vinculo);

private:
    TIbxUtils& FBanco;
};
