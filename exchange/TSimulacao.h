#pragma once

#include "calc/TCalculoRescisorio.h"
#include "model/TChaveVinculo.h"
#include "util/Decimal.h"

#include <array>
#include <vector>

class TIbxUtils;

// The two parameters of message 372 for a computation that failed: the
// competence of the failing line ("mmyyyy", empty when it has none) and the
// edital date.
QStringList ParametrosFalhaCalculo(const TResultadoCalculo& resultado, TDateTime dataEdital);

// A participating bond as the simulation computed it.
struct TVinculoSimulado {
    TChaveVinculo Chave;
    QString Nome;
    TResultadoCalculo Resultado;
    // The sums of the four lines and their total, added up once by Somar:
    // the listing shows each of them.
    std::array<Decimal, 4> Somas;
    Decimal TotalLinhas;

    void Somar();
    Decimal Total() const { return TotalLinhas; }
};

// A company of the simulation with its computed bonds, in the file's order.
struct TEmpresaSimulada {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString Nome;
    Decimal Total; // the sum of its bonds' totals
    std::vector<TVinculoSimulado> Vinculos;
};

// What the movement would cost: every participating bond of the scope checked
// and computed as the closing does, nothing stored but the findings (kind 3)
// and state 0 for the bonds that failed.
struct TSimulacao {
    TDateTime DataPagamento = DataNula;
    std::vector<TEmpresaSimulada> Empresas;
    // Bonds that failed a check or the minimum balance: out of the movement,
    // their findings stored. The totals are then not to be shown ("FE0368").
    int Falhas = 0;

    Decimal Total() const;
    int QuantidadeVinculos() const;

    // The scope is a key filter: the empty key every participant, PIS 0 the
    // participants of a company, a full key one bond. Reads the movement and
    // the index tables once. ENegocio "FE0062" without an open movement,
    // "FE0108" when nobody in the scope takes part, "FE0372" (competence of
    // the failing line, edital date) when a bond cannot be computed.
    static TSimulacao Simular(TIbxUtils& banco, TDateTime dataPagamento, TDateTime dataEdital,
                              const TChaveVinculo& escopo);
};
