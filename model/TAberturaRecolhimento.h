#pragma once

#include "util/Datas.h"

#include <QString>

class TIbxUtils;

// The rules of the collection opening: which payment dates may be chosen, and
// the end of an opening.

// Empty when the date may be saved as the payment date; otherwise the message
// number: "0063" not a date, "0062" empty, "0397" inside the prorata window but
// not a business day, "0201" outside the window (then `parametro` holds the
// window, "DD/MM/YYYY à DD/MM/YYYY"). A date inside the window that is a
// business day but missing from the prorata table is refused with no number.
// `dataEdital` is the edital of the prorata index table.
QString ValidarDataPagamento(TIbxUtils& banco, TDateTime dataEdital, TDateTime data, QString& parametro);
// True when the date would be refused without a message number.
inline bool RecusadaSemMensagem(const QString& codigo) { return codigo == QLatin1String("-"); }

// Deletes the opening row: no movement is open any more.
void EncerrarAbertura(TIbxUtils& banco);
