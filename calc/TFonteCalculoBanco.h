#pragma once

#include "calc/IFonteCalculo.h"
#include "model/TIndices.h"

#include <memory>

class TDiaUtil;
class TIbxUtils;

// The calculation's source on the database: the index tables, each read whole
// at its first use, and the business days, a span at a time; answered from
// memory afterwards.
class TFonteCalculoBanco : public IFonteCalculo {
public:
    explicit TFonteCalculoBanco(TIbxUtils& banco);
    ~TFonteCalculoBanco() override;

    TIndices& Indices() { return FIndices; }
    // The index tables and the business days from `inicio` to `fim` read
    // now, in the caller's transaction, rather than at their first use.
    void LerTabelas(TDateTime inicio, TDateTime fim);

    const TIndiceGuia* IndiceGuia(TDateTime edital, TDateTime vencimento, TDateTime pagamento) override;
    const TIndiceSimplificado* IndiceSimplificado(TDateTime edital, TDateTime competencia) override;
    const TIndiceProrata* IndiceProrata(TDateTime edital, TDateTime pagamento) override;
    TDateTime DiaUtilAjustado(bool proximo, TDateTime data) override;

private:
    TIndices FIndices;
    std::unique_ptr<TDiaUtil> FDias;
};
