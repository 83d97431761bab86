#pragma once

#include "util/Datas.h"
#include "util/Decimal.h"

// Rows of the index tables the fund operator publishes per edital, as the
// calculation reads them. Plain values: no database behind them.

// VTQTBT16_INDICE_GUIA_RESCISORIA, keyed by edital, due date and payment date.
struct TIndiceGuia {
    Decimal Indice;      // VR_INDICE (deposit lines)
    Decimal IndiceMulta; // VR_INDICE_MULTA_RESCISORIA (the fine)
};

// VTQTBT17_INDICE_SIMPLIFICADO, keyed by edital and competence.
struct TIndiceSimplificado {
    Decimal JAMOpcao[4];  // IN_JAM_OPCAO_67 … IN_JAM_OPCAO_70
    Decimal JAMAte0971;   // IN_JAM_OPCAO_ATE_0971
    Decimal JAMMaior0971; // IN_JAM_OPCAO_MAIOR_0971
    // Sets 1 and 2 of the simplified factor: IN_SIMPLIFICADO_n_OPCAO_67 … _70,
    // IN_SMPLO_n_OPCAO_ATE_0971 and IN_SMPLO_n_OPCAO_MAIOR_0971.
    Decimal SimplificadoOpcao[2][4];
    Decimal SimplificadoAte0971[2];
    Decimal SimplificadoMaior0971[2];
};

// VTQTBT18_INDICE_PRORATA, keyed by edital and payment date.
struct TIndiceProrata {
    Decimal AtrasoMes;    // IN_ATRASO_MES
    Decimal Atraso1Mes;   // IN_ATRASO_1_MES
    Decimal Atraso2Meses; // IN_ATRASO_2_MESES
};

// The "no coefficient applies" answer of the JAM lookups.
inline const Decimal SemIndiceJAM = Decimal(-1);
// 23/09/1971: the FGTS option law changed; the later columns apply from it on.
extern const TDateTime DataNovaLeiOpcao;

// The JAM coefficient of a simplified row for the worker's category and FGTS
// option date; SemIndiceJAM for an option year before 1967 (category 2 reads
// the column after 09/1971 whatever the option).
Decimal CoeficienteJAM(const TIndiceSimplificado& linha, int categoria, TDateTime dataOpcao);
