#pragma once

#include "layout/Layout.h"

// The resend request for processed guides (90 columns) and the rejection
// file the operator answers with (500 columns, type in column 1).
namespace Layout {

inline constexpr int LarguraSolicitacaoReenvio = 90;
inline constexpr int LarguraRejeicaoReenvio = 500;

// Records "0", "1" and "9" of the request; fields by name.
const TArquivoLayout& SolicitacaoReenvio();

enum class CampoRejeicao {
    TipoRegistro,
    Data,
    TipoInscricao,
    Inscricao,
    Nome,
    IdentificadorArquivo,
    DataPagamento,
    CodigoBarras,
    Motivo,
    QuantidadeDetalhes,
    NaoLido1, // columns the loader reads past
    NaoLido2,
};

const TArquivoLayout& RejeicaoReenvio();

} // namespace Layout
