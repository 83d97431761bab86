#pragma once

#include "util/Datas.h"

#include <QtGlobal>

class TIbxUtils;

// A collection movement ready to be closed, inserted fast: the responsible
// party, companies, workers with one bond each in state 1 and its rescission
// row, balance complements and the opening. Bound statements in one
// transaction; for benchmarks and tests that need volume, not variety.
namespace MovimentoTeste {

struct TTamanho {
    int Empresas = 1;
    int VinculosPorEmpresa = 1;
    int ComplementosPorVinculo = 0; // of number 1, one competence each
};

// The payment date of the movement: the bonds' deposits are due after it.
TDateTime DataPagamento();
// A CNPJ, respectively a PIS, with valid check digits, different for each index.
qint64 CNPJ(int indice);
qint64 PIS(int indice);

void Inserir(TIbxUtils& banco, const TTamanho& tamanho);

} // namespace MovimentoTeste
