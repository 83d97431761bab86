#pragma once

#include "model/DivergenciaNome.h"

class TArvore;
struct TNoArvore;

// Settles the name divergence of a change node in one unit of work: the
// change rows (and, for the operator's name, the worker's name) are stored,
// then the tree follows: the worker nodes of the PIS take the new name and
// the change nodes under the worker go. A name the worker-name rule refuses
// raises ENegocio and leaves database and tree as they were.
void ResolverDivergencia(TArvore& arvore, TNoArvore* alteracao, TEscolhaDivergencia escolha);
