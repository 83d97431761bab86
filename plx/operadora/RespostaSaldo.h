#pragma once

#include "plx/caixa/TCaixaPostal.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace plx {

// A worker's answer given by the rehearsal: balance in cents and, optionally,
// the name the operator holds (a name equal to the registered one makes the
// account agree).
struct TSaldoInformado {
    qint64 centavos = 0;
    QString nome;
};

// The balances file of "processar --saldos": one worker per line,
//   PIS;SALDO[;NOME]
// SALDO in reais with a decimal comma or point ("1234,56"); blank lines and
// lines starting with "#" are ignored. Raises Argumento naming a bad line.
QHash<qint64, TSaldoInformado> LerSaldosInformados(const QByteArray& texto);

// The balance file (160-character lines) answering one balance request's
// lines. Workers missing from `saldos` get a balance derived from the PIS.
QByteArray MontarRespostaSaldo(const QList<QByteArray>& solicitacao, const QHash<qint64, TSaldoInformado>& saldos,
                               const QDate& gravacao);

// Answers every balance request (QES) of the outgoing box not answered yet
// with a balance file left in the drop folder as QRS, and marks it answered.
// Returns how many were answered.
int ResponderSolicitacoesSaldo(const TCaixaPostal& caixa, const QHash<qint64, TSaldoInformado>& saldos,
                               const QDate& gravacao);

} // namespace plx
