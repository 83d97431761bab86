#pragma once

#include "model/TArvore.h"

class TContexto;

// Re-reads the payment date, rebuilds the navigation tree and, when the
// build succeeds, selects its first node in the main window. Mode 1 calls
// `progresso` once per row read (the import's progress window).
bool RecarregarArvore(TContexto& contexto, int modo, const TArvore::TProgresso& progresso = {});
