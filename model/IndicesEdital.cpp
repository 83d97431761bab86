/*
 * Picks the JAM coefficient of a simplified index row from the worker's category and the FGTS
 * option date.
 */
#include "model/IndicesEdital.h"

const TDateTime DataNovaLeiOpcao = EncodeDate(1971, 9, 23);

Decimal CoeficienteJAM(const TIndiceSimplificado& linha, int categoria, TDateTime dataOpcao)
{
    if (categoria == 2)
        return linha.JAMMaior0971;
    const int ano = YearOf(dataOpcao);
    // Option years 1967 to 1970 index JAMOpcao directly; for example, 1969 reads JAMOpcao[2]. From
    // 1971 on, the day compared with DataNovaLeiOpcao decides the column.
    if (ano >= 1967 && ano <= 1970)
        return linha.JAMOpcao[ano - 1967];
    if (ano < 1967)
        return SemIndiceJAM;
    return DateOf(dataOpcao) < DataNovaLeiOpcao ? linha.JAMAte0971 : linha.JAMMaior0971;
}
