#pragma once

#include "model/TArvore.h"

class TContexto;

// Re-reads the payment date, rebuilds the navigation tree and, when the
// build succeeds, opens again in the main window the companies and workers
// that were open there and selects the first node. Mode 1 calls
// `progresso` once per row read (the import's progress window).
bool RecarregarArvore(TContexto& contexto, int modo, const TArvore::TProgresso& progresso = {});
