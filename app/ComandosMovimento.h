#pragma once

#include "model/TChaveVinculo.h"
#include "model/TParticipacao.h"
#include "util/Datas.h"

class TIbxUtils;

// The participation commands of the movement, as the window and drav-cli
// run them. Each is one unit of work: it stores all of its changes (states
// and findings) or, failed or interrupted, none. The scope is a bond, a
// company (PIS 0) or every bond (the empty key).
namespace ComandosMovimento {

// Marks one bond; ENegocio "FE" + the first failed check when it is refused.
// `resposta` answers the account question: No marks nothing.
void MarcarVinculo(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& chave, bool resposta);
// Marks the open bonds of a company or of every company; the refused ones'
// findings are stored under kind 3.
TResultadoMarcacao Marcar(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& escopo, bool resposta);
// The participating bonds of the scope leave the movement; how many.
int Desmarcar(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& escopo);
// The closed and processed bonds of the scope back in state 0; how many.
int RetirarFechamento(TIbxUtils& banco, TDateTime dataPagamento, const TChaveVinculo& escopo);

} // namespace ComandosMovimento
