#include "reports/TPaginacao.h"

std::vector<TPaginaBandas> Paginar(const std::vector<TBanda>& bandas, double alturaPagina, double alturaCabecalho)
{
    const double util = alturaPagina - alturaCabecalho;
    const int total = static_cast<int>(bandas.size());
    std::vector<TPaginaBandas> paginas;
    int inicio = 0;
    while (inicio < total || paginas.empty()) {
        int fim = inicio;
        double usado = 0;
        while (fim < total && usado + bandas[fim].Altura <= util) {
            usado += bandas[fim].Altura;
            ++fim;
        }
        // A group heading goes down with the first band it heads.
        while (fim < total && fim - 1 > inicio && bandas[fim - 1].Grupo)
            --fim;
        if (fim == inicio && inicio < total)
            ++fim; // taller than a page: alone, never split
        paginas.push_back({inicio, fim});
        inicio = fim;
    }
    return paginas;
}
