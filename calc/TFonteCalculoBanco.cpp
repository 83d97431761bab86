#include "calc/TFonteCalculoBanco.h"

#include "model/TDiaUtil.h"

TFonteCalculoBanco::TFonteCalculoBanco(TIbxUtils& banco) : FBanco(banco), FIndices(banco) {}

TFonteCalculoBanco::~TFonteCalculoBanco() = default;

const TIndiceGuia* TFonteCalculoBanco::IndiceGuia(TDateTime edital, TDateTime vencimento, TDateTime pagamento)
{
    return FIndices.Guia(edital, vencimento, pagamento);
}

const TIndiceSimplificado* TFonteCalculoBanco::IndiceSimplificado(TDateTime edital, TDateTime competencia)
{
    return FIndices.Simplificado(edital, competencia);
}

const TIndiceProrata* TFonteCalculoBanco::IndiceProrata(TDateTime edital, TDateTime pagamento)
{
    return FIndices.Prorata(edital, pagamento);
}

void TFonteCalculoBanco::LerTabelas()
{
    FIndices.LerTabelas();
    if (!FDias)
        FDias = std::make_unique<TDiaUtil>(FBanco);
}

TDateTime TFonteCalculoBanco::DiaUtilAjustado(bool proximo, TDateTime data)
{
    if (!FDias)
        FDias = std::make_unique<TDiaUtil>(FBanco);
    return ::DiaUtilAjustado(*FDias, proximo, data);
}
