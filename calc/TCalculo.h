#pragma once

#include "calc/TCalculoRescisorio.h"
#include "calc/TFonteCalculoBanco.h"

class TIbxUtils;
class TVinculo;

// The calculator of the four collection lines of a bond (deposit on the month
// before the rescission, on the rescission month, on the indemnified notice,
// and the rescission fine) on the database: it gathers a bond's inputs, runs
// the arithmetic of TCalculoRescisorio, records the missing JAM coefficients
// (372 of the movement) and stores. It holds the lines of the last bond
// computed. The index tables and business days are read once per calculator.
class TCalculo : public TResultadoCalculo {
public:
    explicit TCalculo(TIbxUtils& banco);
    TCalculo(const TCalculo&) = delete;
    TCalculo& operator=(const TCalculo&) = delete;

    // DT_PAGAMENTO of the open movement; DataNula without one.
    TDateTime LerDataPagamento();
    // What the computation reads of the bond: its company and rescission rows
    // must exist (ENegocio 0422 otherwise).
    TEntradaCalculo LerEntrada(TVinculo& vinculo);
    // Computes the four lines of the bond; true when all four were computed.
    // Nothing is stored but the missing JAM coefficients.
    bool Calcular(TVinculo* vinculo);
    // Computes and stores the lines in the bond's rescission row (inside the
    // caller's transaction when one is open) and reloads the bond's rescission;
    // the total, or -1 when a line failed. A row gone before the store raises
    // ENegocio 0144.
    Decimal CalcularEGravar(TVinculo* vinculo);
    // Stores computed lines in the bond's rescission row, amounts to the cent;
    // the rows changed (0 when the row is gone).
    static qint64 GravarLinhas(TIbxUtils& banco, const TChaveVinculo& chave, const TResultadoCalculo& resultado,
                               const Decimal& valorDissidio);

    // JAM coefficient for a competence under an edital, by the worker's
    // category and option date; -1 when none applies (a missing index row is
    // recorded as inconsistency 372 of the movement).
    Decimal IndiceJAM(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital);
    // Prorata index of a late deposit line, cut to nine decimals.
    Decimal IndiceProrata(TDateTime competenciaDeslocada, TDateTime pagamento, TDateTime competencia,
                          TDateTime dataOpcao, TDateTime dataEdital);

    static TDateTime DataEdital(TDateTime pagamento) { return TCalculoRescisorio::DataEdital(pagamento); }
    static const Decimal SemIndice; // -1

private:
    TIbxUtils& FBanco;
    TFonteCalculoBanco FFonte;
    TCalculoRescisorio FNucleo;
};
