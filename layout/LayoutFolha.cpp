/*
 * Describes the payroll file as tables: record 00 (Cabecalho), company record 10, worker record
 * 40, complement records 43, 44 and 45 sharing one shape, and trailer 90. Each record opens with
 * its two-column type and closes with a single "*" at column LarguraFolha. Shared helpers build
 * the address block and the worker key, so those columns are identical wherever they appear.
 * Fields are keyed by CampoFolha, with the complement items on keys computed past K::Itens. Folha
 * builds the whole table once and returns the same object afterwards.
 */
#include "layout/LayoutFolha.h"

namespace Layout {
namespace {

using enum TConteudo;
using K = CampoFolha;

// The type's length sets the width, which is two for every code used here.
TCampo Tipo(const char* tipo) { return Constante(K::TipoRegistro, "TipoRegistro", 1, QString::fromLatin1(tipo)); }
// One column wide, at column LarguraFolha, so it is the last column of every record.
TCampo Fim() { return Constante(K::Fim, "Fim", LarguraFolha, QStringLiteral("*")); }

// Street to telephone follow each other in the header and the company records alike.
void Endereco(std::vector<TCampo>& c, int inicio)
{
    c.push_back(Campo(K::Logradouro, "Logradouro", inicio, 50, Texto));
    c.push_back(Campo(K::Bairro, "Bairro", inicio + 50, 20, Texto));
    c.push_back(Campo(K::Cep, "Cep", inicio + 70, 8, Digitos));
    c.push_back(Campo(K::Localidade, "Localidade", inicio + 78, 20, Texto));
    c.push_back(Campo(K::Uf, "Uf", inicio + 98, 2, TextoExato));
    c.push_back(Campo(K::Ddd, "Ddd", inicio + 100, 4, Digitos));
    c.push_back(Campo(K::Telefone, "Telefone", inicio + 104, 8, Digitos));
}

// Columns 3 to 53 of the worker's records: the company, the service taker and the bond.
void ChaveTrabalhador(std::vector<TCampo>& c)
{
    c.push_back(Campo(K::TipoInscricao, "TipoInscricao", 3, 1, Digitos));
    c.push_back(Campo(K::Inscricao, "Inscricao", 4, 14, Digitos));
    c.push_back(Campo(K::TipoInscricaoTomador, "TipoInscricaoTomador", 18, 1, Digitos));
    c.push_back(Campo(K::InscricaoTomador, "InscricaoTomador", 19, 14, Digitos));
    c.push_back(Campo(K::Pis, "Pis", 33, 11, Digitos));
    c.push_back(Campo(K::DataAdmissao, "DataAdmissao", 44, 8, Data));
    c.push_back(Campo(K::Categoria, "Categoria", 52, 2, Digitos));
}

// Brancos1 fills 3 to 53 ahead of the sender's data, and Brancos2 covers 300 to 359 before Fim.
TFormato Cabecalho()
{
    std::vector<TCampo> c{
        Tipo("00"),
        Campo(K::Brancos1, "Brancos1", 3, 51, Texto),
        Campo(K::TipoRemessa, "TipoRemessa", 54, 1, Digitos),
        Campo(K::TipoInscricao, "TipoInscricao", 55, 1, Digitos),
        Campo(K::Inscricao, "Inscricao", 56, 14, Digitos),
        Campo(K::Nome, "Nome", 70, 30, Texto),
        Campo(K::Contato, "Contato", 100, 20, Texto),
    };
    Endereco(c, 120);
    c.push_back(Campo(K::Email, "Email", 232, 60, Texto));
    c.push_back(Campo(K::DataRecolhimento, "DataRecolhimento", 292, 8, Data));
    c.push_back(Campo(K::Brancos2, "Brancos2", 300, 60, Texto));
    c.push_back(Fim());
    return Formato(QStringLiteral("00"), LarguraFolha, std::move(c));
}

// Zeros is a 36-column Digitos field at 18 to 53, so the model line already holds zeros there.
// Brancos1 runs from 217 to 359.
TFormato Empresa()
{
    std::vector<TCampo> c{
        Tipo("10"),
        Campo(K::TipoInscricao, "TipoInscricao", 3, 1, Digitos),
        Campo(K::Inscricao, "Inscricao", 4, 14, Digitos),
        Campo(K::Zeros, "Zeros", 18, 36, Digitos),
        Campo(K::RazaoSocial, "RazaoSocial", 54, 40, Texto),
    };
    Endereco(c, 94);
    c.push_back(Campo(K::Cnae, "Cnae", 206, 7, Digitos));
    c.push_back(Campo(K::Simples, "Simples", 213, 1, Digitos));
    c.push_back(Campo(K::Fpas, "Fpas", 214, 3, Digitos));
    c.push_back(Campo(K::Brancos1, "Brancos1", 217, 143, Texto));
    c.push_back(Fim());
    return Formato(QStringLiteral("10"), LarguraFolha, std::move(c));
}

// Fields follow each other without gaps from 54; e.g. Nome spans 54 + 70 - 1 = 123, and NumeroCtps
// starts at 124. Each amount is a 15-column Valor written in cents, and PercentualPensao is a
// 5-column Valor as well.
TFormato Trabalhador()
{
    std::vector<TCampo> c{Tipo("40")};
    ChaveTrabalhador(c);
    c.insert(c.end(), {
                          Campo(K::Nome, "Nome", 54, 70, Texto),
                          Campo(K::NumeroCtps, "NumeroCtps", 124, 7, Digitos),
                          Campo(K::SerieCtps, "SerieCtps", 131, 5, Digitos),
                          Campo(K::Sexo, "Sexo", 136, 1, Digitos),
                          Campo(K::GrauInstrucao, "GrauInstrucao", 137, 2, Digitos),
                          Campo(K::DataNascimento, "DataNascimento", 139, 8, Data),
                          Campo(K::HorasSemanais, "HorasSemanais", 147, 2, Digitos),
                          Campo(K::Cbo, "Cbo", 149, 6, Texto),
                          Campo(K::DataOpcao, "DataOpcao", 155, 8, Data),
                          Campo(K::CodigoMovimentacao, "CodigoMovimentacao", 163, 2, Texto),
                          Campo(K::DataMovimentacao, "DataMovimentacao", 165, 8, Data),
                          Campo(K::CodigoSaque, "CodigoSaque", 173, 3, Texto),
                          Campo(K::AvisoPrevio, "AvisoPrevio", 176, 1, Digitos),
                          Campo(K::DataInicioAviso, "DataInicioAviso", 177, 8, Data),
                          Campo(K::ReposicaoVagas, "ReposicaoVagas", 185, 1, Texto),
                          Campo(K::DataDissidio, "DataDissidio", 186, 8, Data),
                          Campo(K::ValorDissidio, "ValorDissidio", 194, 15, Valor),
                          Campo(K::RemuneracaoAnterior, "RemuneracaoAnterior", 209, 15, Valor),
                          Campo(K::RemuneracaoRescisao, "RemuneracaoRescisao", 224, 15, Valor),
                          Campo(K::ValorAvisoPrevio, "ValorAvisoPrevio", 239, 15, Valor),
                          Campo(K::TipoPensao, "TipoPensao", 254, 1, TextoExato),
                          Campo(K::PercentualPensao, "PercentualPensao", 255, 5, Valor),
                          Campo(K::ValorPensao, "ValorPensao", 260, 15, Valor),
                          Campo(K::Cpf, "Cpf", 275, 11, Digitos),
                          Campo(K::Banco, "Banco", 286, 3, Digitos),
                          Campo(K::Agencia, "Agencia", 289, 4, Digitos),
                          Campo(K::Conta, "Conta", 293, 13, Digitos),
                          Campo(K::SaldoInformado, "SaldoInformado", 306, 15, Valor),
                          Campo(K::Brancos1, "Brancos1", 321, 39, Texto),
                          Fim(),
                      });
    return Formato(QStringLiteral("40"), LarguraFolha, std::move(c));
}

// Item k starts at 54 + 21 * (k - 1): six digits of competence, then a 15-column amount, e.g. item
// 1 at 54 and 60, item 2 at 75 and 81. Brancos1 at 348 follows the last item directly only when 54
// + 21 * ItensComplementoFolha equals 348.
TFormato Complemento(const char* tipo)
{
    std::vector<TCampo> c{Tipo(tipo)};
    ChaveTrabalhador(c);
    for (int k = 1; k <= ItensComplementoFolha; ++k) {
        const int inicio = 54 + 21 * (k - 1);
        c.push_back(Campo(CompetenciaFolha(k), "Competencia" + std::to_string(k), inicio, 6, Digitos));
        c.push_back(Campo(RemuneracaoFolha(k), "Remuneracao" + std::to_string(k), inicio + 6, 15, Valor));
    }
    c.push_back(Campo(K::Brancos1, "Brancos1", 348, 12, Texto));
    c.push_back(Fim());
    return Formato(QString::fromLatin1(tipo), LarguraFolha, std::move(c));
}

// Noves fills 3 to 53 with a constant of 51 nines, so the trailer carries no values. The two blank
// fields cover 54 to 359.
TFormato Trailer()
{
    return Formato(QStringLiteral("90"), LarguraFolha,
                   {
                       Tipo("90"),
                       Constante(K::Noves, "Noves", 3, QString(51, QLatin1Char('9'))),
                       Campo(K::Brancos1, "Brancos1", 54, 255, Texto),
                       Campo(K::Brancos2, "Brancos2", 309, 51, Texto),
                       Fim(),
                   });
}

} // namespace

// Item keys come in pairs after K::Itens: item 1 gives Itens and Itens + 1, item 2 gives Itens + 2
// and Itens + 3. These values need not be named enumerators, since Montar grows its key lookup to
// the highest one.
CampoFolha CompetenciaFolha(int item) { return static_cast<CampoFolha>(static_cast<int>(K::Itens) + 2 * (item - 1)); }
CampoFolha RemuneracaoFolha(int item) { return static_cast<CampoFolha>(static_cast<int>(CompetenciaFolha(item)) + 1); }

// Built on the first call. Registro searches the records in this order, and because the header
// comes first, LarguraTipo takes its type field's width.
const TArquivoLayout& Folha()
{
    static const TArquivoLayout layout{LarguraFolha,
                                       {Cabecalho(), Empresa(), Trabalhador(), Complemento("43"), Complemento("44"),
                                        Complemento("45"), Trailer()}};
    return layout;
}

} // namespace Layout
