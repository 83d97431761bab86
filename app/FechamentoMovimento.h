#pragma once

#include "util/Avisos.h"

#include <optional>

class TContexto;

// The checks that come before the generation of a closing, shared by the
// opening panel and drav-cli so that both close the same way.
namespace FechamentoMovimento {

// The responsible party's certificate, when the component can tell it: the
// refusal to tell ("FE0261", "FE0380"); none when it is accepted or the
// component cannot read certificates.
std::optional<TAviso> RecusaCertificado(TContexto& contexto);
// Every participant checked as the closing checks it: the ones that fail
// leave the movement and their findings are stored under kind 3. ENegocio
// "FE0108" when nobody takes part. The bonds that failed.
int VerificarParticipantes(TContexto& contexto);

} // namespace FechamentoMovimento
