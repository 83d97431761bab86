#pragma once

#include "model/IndicesEdital.h"

// What the computation of a bond reads besides the bond itself: the index rows
// of the editals and the business days. A lookup gives null when there is no
// row for the keys (exact match on the dates).
class IFonteCalculo {
public:
    virtual ~IFonteCalculo() = default;

    virtual const TIndiceGuia* IndiceGuia(TDateTime edital, TDateTime vencimento, TDateTime pagamento) = 0;
    virtual const TIndiceSimplificado* IndiceSimplificado(TDateTime edital, TDateTime competencia) = 0;
    virtual const TIndiceProrata* IndiceProrata(TDateTime edital, TDateTime pagamento) = 0;
    // The next (proximo) or previous business day, the date itself when it is
    // one; the date unchanged when there is none within seven days.
    virtual TDateTime DiaUtilAjustado(bool proximo, TDateTime data) = 0;
};
