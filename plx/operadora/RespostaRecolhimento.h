#pragma once

#include "plx/operadora/Processar.h"

namespace plx {

// The processed guide file (QRP) that answers a rescission collection file
// (QER): the header validated on the processing day, each chosen company's
// guide with the bank, agency, payment and processing dates filled in and the
// typeable line's check digits left blank, the trailer summed again over the
// chosen companies. Lines in the collection layout, Windows-1252, CR LF.
std::optional<TResposta> ResponderRecolhimento(const TRegistroCaixa& enviado, const TOpcoesProcessamento& opcoes,
                                               QString& motivo);

// The data file of a sent message: its .KVT part (the .KV1 is the control).
const TParteRegistro* ParteDados(const TRegistroCaixa& enviado);

} // namespace plx
