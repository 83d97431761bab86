#pragma once

#include "model/TChaveVinculo.h"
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
    // The balances of one company, ordered by a column of the account table
    // (the worker's name when empty).
    TListagem SaldoEmpresa(int tipo, qint64 inscricao, const QString& ordem = QString());
    // The balance of one bond.
    TListagem SaldoTrabalhador(const TChaveVinculo& vinculo);

private:
    TIbxUtils& FBanco;
};
