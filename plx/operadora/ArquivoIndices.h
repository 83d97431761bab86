#pragma once

#include <QDate>
#include <QString>

namespace plx {

// An index archive for rehearsals, as the operator ships one: the business
// days, the rescission guide, simplified and prorata indices of one edital,
// each table as INSERT lines with its control file. The coefficients are
// made up but behave like real ones: they grow with the delay and no late
// line comes out negative. Returns how many rows each table got.
struct TResumoIndices {
    int DiasUteis = 0, Guia = 0, Simplificado = 0, Prorata = 0;
    QDate PrimeiroPagamento, UltimoPagamento;
};

TResumoIndices GravarArquivoIndicesEnsaio(const QString& destino, const QDate& edital);

// The edital in force on a day: the month whose payment window (the 10th to
// the 9th of the next month) holds it.
QDate EditalDoDia(const QDate& dia);

} // namespace plx
