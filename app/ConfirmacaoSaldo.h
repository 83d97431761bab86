#pragma once

#include "exchange/TArqCargaSaldo.h"

#include <QList>
#include <QString>

// How the confirmation of a load's waiting balances ended.
enum class TDesfechoConfirmacao { Cancelado, Salvo, SalvoComRessalva };

// The request whose return a load left to its confirmation: the load marks it
// returned only when it stored an account itself. Empty when nothing is left.
QString RetornoPendente(const TArqCargaSaldo& carga);

// Ends the confirmation of waiting balances, for the window and drav-cli
// alike, in one unit of work: the first waiting account of each chosen bond
// is stored (none chosen: the user declined them all) and the request left by
// the load is marked as returned. Cancelado when nothing was chosen;
// SalvoComRessalva when a stored account had failed its check.
TDesfechoConfirmacao ConfirmarSaldos(TIbxUtils& banco, const QString& retornoPendente,
                                     const QList<TContaCarregada>& escolhidas);
