#pragma once

#include "layout/Layout.h"

// The balance request sent to the operator (67 columns) and the balance file
// it answers with (160 columns).
namespace Layout {

inline constexpr int LarguraSolicitacaoSaldo = 67;
inline constexpr int LarguraSaldo = 160;

// Records "0", "1", "2" and "9" of the request; fields by name.
const TArquivoLayout& SolicitacaoSaldo();

enum class CampoSaldo {
    TipoRegistro,
    TipoRemessa,
    CodigoServico,
    Fgts,
    TipoInscricao,
    Inscricao,
    Nome,
    DataGravacao,
    IdentificadorArquivo,
    Brancos,
    Zeros,
    Sequencia,
    NumeroEmpresaVorna,
    RazaoSocial,
    DataCreditoJuros,
    DataContabil,
    Ocorrencia,
    NumeroContaVorna,
    DataAdmissao,
    Saldo,
    Categoria,
    Pis,
    SituacaoPis,
    SituacaoConta,
    AnoCompetencia,
    MesCompetencia,
    QuantidadeEmpresas,
    QuantidadeContas,
    QuantidadeTrailers,
    SomaSaldos,
    NaoLido1, // columns the loader reads past
    NaoLido2,
};

// Records 0, 1, 2, 8 and 9 of the balance file.
const TArquivoLayout& CargaSaldo();

} // namespace Layout
