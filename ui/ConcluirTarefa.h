#pragma once

#include "exchange/TTarefa.h"

// The completion of a job, on the main thread: the messages of its outcome by
// mode. An exception of the job is told here as every top level tells one.
void ConcluirTarefa(TModoTarefa modo, const TResultadoTarefa& resultado);
