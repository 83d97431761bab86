/*
 * Describes the balance request and the balance load answer as TArquivoLayout tables, each built
 * once in a function-local static. Pedido adds the type constant at column 1 and a six-digit
 * sequence at column 62, and Resposta adds only the type, tagging every field with a CampoSaldo
 * key. The request has records 0, 1, 2 and 9. The answer has records 0, 1, 2, 8 and 9, and only 0,
 * 1 and 2 carry the shared sequence at columns 155–160.
 */
#include "layout/LayoutSaldo.h"

namespace Layout {
namespace {

using enum TConteudo;
using K = CampoSaldo;

// The indicator constant written at column 31 of request record 0 and column 27 of record 1.
QString Um() { return QStringLiteral("1"); }

TFormato Pedido(const char* tipo, std::vector<TCampo> campos)
{
    campos.insert(campos.begin(), Constante("TipoRegistro", 1, QString::fromLatin1(tipo)));
    // Each request record's fields end at column 61, for example the 0 record's identifier at 32 +
    // 30 − 1 = 61, so the sequence fills columns 62–67.
    campos.push_back(Campo("Sequencia", 62, 6, Digitos));
    return Formato(QString::fromLatin1(tipo), LarguraSolicitacaoSaldo, std::move(campos));
}

TFormato Resposta(const char* tipo, std::vector<TCampo> campos)
{
    campos.insert(campos.begin(), Constante(K::TipoRegistro, "TipoRegistro", 1, QString::fromLatin1(tipo)));
    return Formato(QString::fromLatin1(tipo), LarguraSaldo, std::move(campos));
}

// Shared by answer records 0, 1 and 2. Each of their zero fields ends at column 154, so the
// sequence fills 155–160.
TCampo Sequencia() { return Campo(K::Sequencia, "Sequencia", 155, 6, Digitos); }

} // namespace

const TArquivoLayout& SolicitacaoSaldo()
{
    static const TArquivoLayout layout{
        LarguraSolicitacaoSaldo,
        {
            Pedido("0",
                   {
                       Campo("TipoInscricao", 2, 1, Digitos),
                       Campo("Inscricao", 3, 14, Digitos),
                       Campo("DataGeracao", 17, 8, Data),
                       Campo("Brancos", 25, 6, Texto),
                       Constante("Indicador", 31, Um()),
                       Campo("IdentificadorArquivo", 32, 30, TextoExato),
                   }),
            Pedido("1",
                   {
                       Campo("TipoInscricao", 2, 1, Digitos),
                       Campo("Inscricao", 3, 14, Digitos),
                       Campo("Brancos1", 17, 10, Texto),
                       Constante("Indicador", 27, Um()),
                       Campo("Brancos2", 28, 34, Texto),
                   }),
            Pedido("2",
                   {
                       Campo("TipoInscricao", 2, 1, Digitos),
                       Campo("Inscricao", 3, 14, Digitos),
                       Campo("Pis", 17, 11, Digitos),
                       Campo("Categoria", 28, 2, Digitos),
                       Campo("DataAdmissao", 30, 8, TextoExato),
                       Campo("Brancos", 38, 24, Texto),
                   }),
            Pedido("9",
                   {
                       Campo("QuantidadeEmpresas", 2, 6, Digitos),
                       Campo("Brancos", 8, 54, Texto),
                   }),
        }};
    return layout;
}

const TArquivoLayout& CargaSaldo()
{
    static const TArquivoLayout layout{
        LarguraSaldo,
        {
            Resposta("0",
                     {
                         Campo(K::TipoRemessa, "TipoRemessa", 2, 1, Digitos),
                         Campo(K::CodigoServico, "CodigoServico", 3, 2, Digitos),
                         Campo(K::Fgts, "Fgts", 5, 4, Texto),
                         Campo(K::TipoInscricao, "TipoInscricao", 9, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 10, 14, Digitos),
                         Campo(K::Nome, "Nome", 24, 30, Texto),
                         Campo(K::DataGravacao, "DataGravacao", 54, 8, Data),
                         Campo(K::IdentificadorArquivo, "IdentificadorArquivo", 62, 30, TextoExato),
                         Campo(K::Brancos, "Brancos", 92, 35, Texto),
                         Campo(K::Zeros, "Zeros", 127, 28, Digitos),
                         Sequencia(),
                     }),
            Resposta("1",
                     {
                         Campo(K::NumeroEmpresaVorna, "NumeroEmpresaVorna", 2, 14, Digitos),
                         Campo(K::RazaoSocial, "RazaoSocial", 16, 40, Texto),
                         Campo(K::DataCreditoJuros, "DataCreditoJuros", 56, 8, Data),
                         Campo(K::DataContabil, "DataContabil", 64, 8, Data),
                         Campo(K::TipoInscricao, "TipoInscricao", 72, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 73, 14, Digitos),
                         Campo(K::Ocorrencia, "Ocorrencia", 87, 2, Digitos),
                         Campo(K::Zeros, "Zeros", 89, 66, Digitos),
                         Sequencia(),
                     }),
            Resposta("2",
                     {
                         Campo(K::NumeroEmpresaVorna, "NumeroEmpresaVorna", 2, 14, Digitos),
                         Campo(K::NumeroContaVorna, "NumeroContaVorna", 16, 11, Digitos),
                         Campo(K::Nome, "Nome", 27, 40, Texto),
                         Campo(K::DataAdmissao, "DataAdmissao", 67, 8, Data),
                         Campo(K::Saldo, "Saldo", 75, 13, Valor),
                         Campo(K::Categoria, "Categoria", 88, 2, Digitos),
                         Campo(K::TipoInscricao, "TipoInscricao", 90, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 91, 14, Digitos),
                         Campo(K::Pis, "Pis", 105, 11, Digitos),
                         Campo(K::SituacaoPis, "SituacaoPis", 116, 2, Digitos),
                         Campo(K::SituacaoConta, "SituacaoConta", 118, 2, Digitos),
                         Campo(K::AnoCompetencia, "AnoCompetencia", 120, 4, Digitos),
                         Campo(K::MesCompetencia, "MesCompetencia", 124, 2, Digitos),
                         Campo(K::Zeros, "Zeros", 126, 29, Digitos),
                         Sequencia(),
                     }),
            Resposta("8",
                     {
                         Campo(K::NaoLido1, "NaoLido1", 2, 14, Texto),
                         Campo(K::QuantidadeContas, "QuantidadeContas", 16, 7, Digitos),
                         Campo(K::SomaSaldos, "SomaSaldos", 23, 16, Valor),
                         Campo(K::NaoLido2, "NaoLido2", 39, 122, Texto),
                     }),
            Resposta("9",
                     {
                         Campo(K::QuantidadeEmpresas, "QuantidadeEmpresas", 2, 7, Digitos),
                         Campo(K::QuantidadeContas, "QuantidadeContas", 9, 7, Digitos),
                         Campo(K::QuantidadeTrailers, "QuantidadeTrailers", 16, 7, Digitos),
                         Campo(K::SomaSaldos, "SomaSaldos", 23, 16, Valor),
                         Campo(K::NaoLido2, "NaoLido2", 39, 122, Texto),
                     }),
        }};
    return layout;
}

} // namespace Layout
