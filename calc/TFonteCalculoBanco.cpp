#include "calc/TFonteCalculoBanco.h"

#include "model/TDiaUtil.h"

TFonteCalculoBanco::TFonteCalculoBanco(TIbxUtils& banco)
    : FIndices(banco), FDias(std::make_unique<TDiaUtil>(banco))
{
}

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

void TFonteCalculoBanco::LerTabelas(TDateTime inicio, TDateTime fim)
{
    FIndices.LerTabelas();
    FDias->Ler(inicio, fim);
}

TDateTime TFonteCalculoBanco::DiaUtilAjustado(bool proximo, TDateTime data)
{
    return ::DiaUtilAjustado(*FDias, proximo, data);
}
