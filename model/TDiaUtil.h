#pragma once

#include "util/Datas.h"

#include <bitset>
#include <unordered_map>

class TIbxUtils;

// Business days of VTQTBT15_DIA_UTIL in memory, read a span of days at a
// time when first asked about: a job asks about a few months, the table holds
// decades.
class TDiaUtil {
public:
    explicit TDiaUtil(TIbxUtils& banco);

    // The spans holding the dates from `inicio` to `fim` read now, in the
    // caller's transaction, rather than at their first question.
    void Ler(TDateTime inicio, TDateTime fim) const;

    bool EhDiaUtil(TDateTime data) const;
    // The date itself when it is a business day, else the nearest one up to
    // seven days before (after); DataNula when there is none.
    TDateTime DiaUtilAnterior(TDateTime data) const;
    TDateTime ProximoDiaUtil(TDateTime data) const;

private:
    static constexpr int DiasPorBloco = 512;
    using TBloco = std::bitset<DiasPorBloco>;

    TDateTime Procurar(TDateTime data, int passo) const;
    const TBloco& Bloco(int bloco) const;

    TIbxUtils& FBanco;
    // One flag per day, by span of DiasPorBloco days; a span read is kept
    // even when it has no business day.
    mutable std::unordered_map<int, TBloco> FBlocos;
    mutable int FUltimo = 0; // the span asked about last
    mutable const TBloco* FBlocoUltimo = nullptr;
};

// The next (proximo) or previous business day of the table; the date itself
// when there is none within seven days.
TDateTime DiaUtilAjustado(const TDiaUtil& dias, bool proximo, TDateTime data);
// The 7th of the month after the date's month, moved back to a business day.
TDateTime VencimentoDeposito(const TDiaUtil& dias, TDateTime data);
