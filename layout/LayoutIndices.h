#pragma once

#include <QStringList>

// The operator's index archive: each member is INSERT lines into its table.
namespace Layout {

// The simplified index table's columns in the order the archive's lines
// give them: edital, competence, the six JAM coefficients, then the twelve
// simplified factors (sets 1 and 2 for each option period).
const QStringList& ColunasIndiceSimplificado();

} // namespace Layout
