#pragma once

#include "model/TChaveVinculo.h"

class QWidget;
class TContexto;
struct TNoArvore;

// The participation commands of the Movimento tab on the selected node (the
// root means every bond, a company its bonds, a worker its bond), asking the
// window's questions, then bringing the tree in step.
namespace ComandosParticipacao {

// The bonds a node stands for: the root every bond (the empty key), a
// company its bonds (PIS 0), a worker its bond.
TChaveVinculo Filtro(const TNoArvore* no);

void Marcar(TContexto& contexto, const TNoArvore* no, QWidget* pai);
void Desmarcar(TContexto& contexto, const TNoArvore* no);
// "Confirma a retirada da participação de movimento?" first; nothing on Não.
void RetirarFechamento(TContexto& contexto, const TNoArvore* no);

} // namespace ComandosParticipacao
