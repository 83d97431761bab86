#pragma once

#include "exchange/TImportacaoIndices.h"
#include "util/Avisos.h"

class TContexto;

// The index import with the run's context: the work folder is the
// transmission component's scratch folder, and after the import no movement
// is open and the prorata edital date is the new one. False, with "TI0227"
// left in `avisos`, when the work folder cannot be made; otherwise as
// TImportacaoIndices::Importar (the window and drav-cli share this).
bool ImportarIndices(TContexto& contexto, const QString& arquivo, TAvisos& avisos,
                     const TImportacaoIndices::TProgresso& progresso = {});
