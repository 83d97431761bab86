#pragma once

#include "calc/TCalculoRescisorio.h"

#include <QString>

// A bond as drav-cli prints it computed: the same object wherever a bond's
// lines are printed as JSON (calcular, simular).
struct TVinculoCalculadoCli {
    TChaveVinculo Chave;
    bool Calculado = false;
    int CodigoErro = 0;
    int LinhaComFalha = 0;
    LinhaCalculo Linhas[4];
    Decimal Total;

    static TVinculoCalculadoCli De(const TChaveVinculo& chave, bool calculado, const TResultadoCalculo& resultado);
};

// A JSON string literal of the text.
QString TextoJson(const QString& texto);
// "dd/mm/yyyy", empty for the empty date.
QString DataCli(TDateTime data);
// The bond's object: key, outcome, and its four lines, fine base and total when computed.
QString VinculoJson(const TVinculoCalculadoCli& vinculo);
