#pragma once

#include "layout/Layout.h"

// The identification key occurrence file the operator returns: 500-column
// records 00 (the responsible party), 10 (a company) and 40 (a worker).
namespace Layout {

inline constexpr int LarguraOcorrenciaChave = 500;

enum class CampoChave {
    TipoRegistro,
    TipoInscricao,
    Inscricao,
    Nome,
    IdentificadorArquivo,
    CodigoAplicativo,
    Estado,
    CodigoMensagem,
    Mensagem1, // the operator's message comes in two parts
    Mensagem2,
    Sequencia,
    RazaoSocial,
    Estabelecimento,
    IdentificadorGuia,
    Pis,
    DataAdmissao,
    Categoria,
    CodigoEmpregado,
    CodigoMovimentacao,
    DataMovimentacao,
    CodigoSaque,
    IndicadorPensao,
    ChaveIdentificacao,
    ValidadeGuia,
    BaseDados,
    NaoUsado1, // columns the loader reads past
    NaoUsado2,
    NaoUsado3,
    NaoUsado4,
};

const TArquivoLayout& OcorrenciaChave();

} // namespace Layout
