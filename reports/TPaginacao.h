#pragma once

#include <vector>

// One band of a listing's body: its height and whether it heads a group
// (a heading is never left alone at the foot of a page).
struct TBanda {
    double Altura = 0;
    bool Grupo = false;
};

// The bands one page holds: [Primeira, Fim).
struct TPaginaBandas {
    int Primeira = 0;
    int Fim = 0;
};

// Splits the body of a listing into pages. Every page repeats the column
// header (alturaCabecalho) above its bands; a band is never cut: one that does
// not fit goes whole to the next page, and one taller than a page gets a page
// of its own. A listing without bands still has one page.
std::vector<TPaginaBandas> Paginar(const std::vector<TBanda>& bandas, double alturaPagina, double alturaCabecalho);
