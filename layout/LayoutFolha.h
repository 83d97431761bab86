#pragma once

#include "layout/Layout.h"

// The payroll file ("DRAV.re"): 360-column records 00, 10, 40, 43-45 and 90,
// each ending with "*" in its last column.
namespace Layout {

enum class CampoFolha {
    TipoRegistro,
    Brancos1,
    Brancos2,
    Fim,
    TipoRemessa,
    TipoInscricao,
    Inscricao,
    Nome,
    Contato,
    Logradouro,
    Bairro,
    Cep,
    Localidade,
    Uf,
    Ddd,
    Telefone,
    Email,
    DataRecolhimento,
    Zeros,
    RazaoSocial,
    Cnae,
    Simples,
    Fpas,
    TipoInscricaoTomador,
    InscricaoTomador,
    Pis,
    DataAdmissao,
    Categoria,
    NumeroCtps,
    SerieCtps,
    Sexo,
    GrauInstrucao,
    DataNascimento,
    HorasSemanais,
    Cbo,
    DataOpcao,
    CodigoMovimentacao,
    DataMovimentacao,
    CodigoSaque,
    AvisoPrevio,
    DataInicioAviso,
    ReposicaoVagas,
    DataDissidio,
    ValorDissidio,
    RemuneracaoAnterior,
    RemuneracaoRescisao,
    ValorAvisoPrevio,
    TipoPensao,
    PercentualPensao,
    ValorPensao,
    Cpf,
    Banco,
    Agencia,
    Conta,
    SaldoInformado,
    Noves,
    Itens, // the first of the complement items' fields (two per item)
};

inline constexpr int LarguraFolha = 360;
inline constexpr int ItensComplementoFolha = 14;

const TArquivoLayout& Folha();
// The end mark's column of any line, whatever its type.
inline QString MarcaFinalFolha(const QString& linha) { return linha.mid(LarguraFolha - 1, 1); }
// Competence "yyyymm" and amount of the k-th (1-based) item of a complement record.
CampoFolha CompetenciaFolha(int item);
CampoFolha RemuneracaoFolha(int item);
// The whole k-th item, for the finding that names it.
inline QString ItemFolha(const TLinhaCortada& r, int item)
{
    return r.Trecho(CompetenciaFolha(item), RemuneracaoFolha(item));
}

} // namespace Layout
