#pragma once

#include "util/TIdentificadoresGuia.h"

class TIbxUtils;

// The guide identifiers a run must not hand out again: those of the stored
// guides and of the companies of every sent file.
TIdentificadoresGuia::TGravados IdentificadoresGravados(TIbxUtils& banco);
