#pragma once

#include "exchange/TTarefa.h"

#include <functional>

// Shows the inconsistency report of a file kind.
using TMostrarInconsistencias = std::function<void(int tipoArquivo)>;
// Opens the consultation of the loaded balances.
using TConsultarSaldos = std::function<void()>;

// The completion of a job, on the main thread: the messages of its outcome by
// mode. An exception of the job is told here as every top level tells one.
// A failed load offers its inconsistency report, a clean balance load the
// consultation of the balances (each told as unavailable when no way to show
// it is given).
void ConcluirTarefa(TModoTarefa modo, const TResultadoTarefa& resultado,
                    const TMostrarInconsistencias& inconsistencias = {}, const TConsultarSaldos& consultar = {});
