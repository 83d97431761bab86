#pragma once

#include "util/Datas.h"

#include <vector>

class TIbxUtils;

// Business days in memory: every row of VTQTBT15_DIA_UTIL, read once when the
// object is created.
class TDiaUtil {
public:
    explicit TDiaUtil(TIbxUtils& banco);

    bool EhDiaUtil(TDateTime data) const;
    // The date itself when it is a business day, else the nearest one up to
    // seven days before (after); DataNula when there is none.
    TDateTime DiaUtilAnterior(TDateTime data) const;
    TDateTime ProximoDiaUtil(TDateTime data) const;

private:
    TDateTime Procurar(TDateTime data, int passo) const;
    // One flag per day from the first business day of the table on.
    int FPrimeiro = 0;
    std::vector<bool> FDias;
};

// The next (proximo) or previous business day of the table; the date itself
// when there is none within seven days.
TDateTime DiaUtilAjustado(const TDiaUtil& dias, bool proximo, TDateTime data);
// The 7th of the month after the date's month, moved back to a business day.
TDateTime VencimentoDeposito(const TDiaUtil& dias, TDateTime data);
