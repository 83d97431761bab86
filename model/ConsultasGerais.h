#pragma once

#include "util/Datas.h"

class TIbxUtils;

// Single questions about the business-day and prorata tables.
namespace ConsultasGerais {

// Whether the date is a row of the business-day table.
bool EhDiaUtil(TIbxUtils& banco, TDateTime data);
// Whether the date lies in the prorata window: from the 10th of the month of
// the earliest collection date of the prorata table to the 9th of the next
// month. False when the table is empty.
bool DentroPeriodoProrata(TIbxUtils& banco, TDateTime data);

} // namespace ConsultasGerais
