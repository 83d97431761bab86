#pragma once

#include "exchange/TTarefa.h"

#include <functional>

// Shows the inconsistency report of a file kind.
using TMostrarInconsistencias = std::function<void(int tipoArquivo)>;

// The completion of a job, on the main thread: the messages of its outcome by
// mode. An exception of the job is told here as every top level tells one.
// A failed load offers its inconsistency report (told as unavailable when no
// way to show it is given).
void ConcluirTarefa(TModoTarefa modo, const TResultadoTarefa& resultado,
                    const TMostrarInconsistencias& inconsistencias = {});
