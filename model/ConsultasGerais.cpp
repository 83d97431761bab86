/*
 * Answers two date questions, each with a single query: whether the date is listed in the
 * business-day table, and whether it falls in the month-long window that opens on the 10th of the
 * earliest prorata collection month.
 */
#include "model/ConsultasGerais.h"

#include "db/TIbxUtils.h"

namespace ConsultasGerais {

bool EhDiaUtil(TIbxUtils& banco, TDateTime data)
{
    return !banco
                .OpenQuery(QStringLiteral("SELECT DT_UTIL AS DATA FROM VTQTBT15_DIA_UTIL WHERE DT_UTIL = ?"),
                           {Sql::Data(data, true, false)})
                ->IsEmpty();
}

bool DentroPeriodoProrata(TIbxUtils& banco, TDateTime data)
{
    // The earliest collection date of the table opens the window, whatever the
    // order the rows come in.
    auto ds = banco.OpenQuery(
        QStringLiteral("SELECT MIN(DT_RECOLHIMENTO_PRORATA) AS DT_RECOLHIMENTO_PRORATA FROM VTQTBT18_INDICE_PRORATA "));
    const TField campo = ds->FieldByName(QStringLiteral("DT_RECOLHIMENTO_PRORATA"));
    // MIN over an empty table still returns one row, holding null, so the null check is what
    // catches an empty table.
    if (ds->IsEmpty() || campo.IsNull())
        return false;
    const TDateTime referencia = campo.AsDateTime();
    // For an earliest date on the 25th of month M, the window runs from the 10th of M to the 9th
    // of M+1. A date on the 5th of M+1 is inside it and a date on the 9th of M is not.
    const TDateTime inicio = EncodeDate(YearOf(referencia), MonthOf(referencia), 10);
    const TDateTime seguinte = IncMonth(inicio, 1);
    const TDateTime fim = EncodeDate(YearOf(seguinte), MonthOf(seguinte), 9);
    // DateOf drops the time so that any hour on the 9th still counts as inside the window.
    const TDateTime dia = DateOf(data);
    return dia >= inicio && dia <= fim;
}

} // namespace ConsultasGerais
