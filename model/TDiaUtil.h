#pragma once

#include "db/TNegocio.h"
#include "util/Datas.h"

#include <unordered_set>

// Business days in memory: every row of VTQTBT15_DIA_UTIL, loaded once.
class TIbxUtils;

class TDiaUtil : public TNegocio {
public:
    explicit TDiaUtil(TIbxUtils& banco, bool carregar = true);

    void Inicializar() override;
    void Limpar() override {}
    void Carregar();

    bool EhDiaUtil(TDateTime data) const;
    // The date itself when it is a business day, else the nearest one up to
    // seven days before (after); DataNula when there is none.
    TDateTime DiaUtilAnterior(TDateTime data) const;
    TDateTime ProximoDiaUtil(TDateTime data) const;

private:
    TDateTime Procurar(TDateTime data, int passo) const;
    std::unordered_set<int> FDias;
};

// DiaUtil's next (proximo) or previous business day; the date itself when there is none.
TDateTime DiaUtilAjustado(bool proximo, TDateTime data);
// The 7th of the month after the date's month, moved back to a business day.
TDateTime VencimentoDeposito(TDateTime data);
