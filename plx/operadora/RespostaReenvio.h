#pragma once

#include "plx/operadora/Processar.h"

namespace plx {

// The answer to a resend request (QEP, 90-character lines): when every
// requested guide's bar code is found in one collection file the program sent
// (QER, in the outgoing box), its processed guide file again (QRP), those
// guides only, paid on the requested date; otherwise a rejection file (QRP too,
// 500-character lines, the header blank from column 91 on) echoing each
// requested guide with reason "01" when it is unknown and "00" when it is not.
std::optional<TResposta> ResponderReenvio(const TRegistroCaixa& enviado, const TOpcoesProcessamento& opcoes,
                                          QString& motivo);

} // namespace plx
