/*
 * Describes the resend request (90 columns) and the operator's rejection answer (500 columns) as
 * TArquivoLayout tables, each built once in a function-local static. Pedido adds the type constant
 * at column 1 and a six-digit sequence at columns 85–90. Rejeicao only adds the type and tags
 * every field with a CampoRejeicao key.
 */
#include "layout/LayoutReenvio.h"

namespace Layout {
namespace {

using enum TConteudo;
using K = CampoRejeicao;

// The request's own fields end at column 84 in every record, for example the 0 record's identifier
// at 55 + 30 − 1 = 84, so the appended sequence fills 85–90 exactly.
TFormato Pedido(const char* tipo, std::vector<TCampo> campos)
{
    campos.insert(campos.begin(), Constante("TipoRegistro", 1, QString::fromLatin1(tipo)));
    campos.push_back(Campo("Sequencia", 85, 6, Digitos));
    return Formato(QString::fromLatin1(tipo), LarguraSolicitacaoReenvio, std::move(campos));
}

TFormato Rejeicao(const char* tipo, std::vector<TCampo> campos)
{
    // The rejection fields carry CampoRejeicao keys as well as names. NaoLido1 and NaoLido2 reuse
    // the same keys at different columns in each record.
    campos.insert(campos.begin(), Constante(K::TipoRegistro, "TipoRegistro", 1, QString::fromLatin1(tipo)));
    return Formato(QString::fromLatin1(tipo), LarguraRejeicaoReenvio, std::move(campos));
}

} // namespace

const TArquivoLayout& SolicitacaoReenvio()
{
    static const TArquivoLayout layout{LarguraSolicitacaoReenvio,
                                       {
                                           Pedido("0",
                                                  {
                                                      Campo("Data", 2, 8, Data),
                                                      Constante("Servico", 10, QStringLiteral("02FGTS")),
                                                      Campo("TipoInscricao", 16, 1, Digitos),
                                                      Campo("Inscricao", 17, 14, Digitos),
                                                      Campo("Nome", 31, 24, TextoExato),
                                                      Campo("IdentificadorArquivo", 55, 30, TextoExato),
                                                  }),
                                           Pedido("1",
                                                  {
                                                      Campo("TipoInscricao", 2, 1, Digitos),
                                                      Campo("Inscricao", 3, 14, Digitos),
                                                      Campo("DataPagamento", 17, 8, Data),
                                                      Campo("CodigoBarras", 25, 44, TextoExato),
                                                      Campo("Brancos", 69, 16, Texto),
                                                  }),
                                           Pedido("9",
                                                  {
                                                      Campo("QuantidadeDetalhes", 2, 8, Digitos),
                                                      Campo("Brancos", 10, 75, Texto),
                                                  }),
                                       }};
    return layout;
}

// The operator echoes the request's columns and adds the reason of each refusal.
const TArquivoLayout& RejeicaoReenvio()
{
    static const TArquivoLayout layout{
        LarguraRejeicaoReenvio,
        {
            Rejeicao("0",
                     {
                         Campo(K::Data, "Data", 2, 8, Data),
                         Campo(K::NaoLido1, "NaoLido1", 10, 6, Texto),
                         Campo(K::TipoInscricao, "TipoInscricao", 16, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 17, 14, Digitos),
                         Campo(K::Nome, "Nome", 31, 24, Texto),
                         Campo(K::IdentificadorArquivo, "IdentificadorArquivo", 55, 30, TextoExato),
                         Campo(K::NaoLido2, "NaoLido2", 85, 416, Texto),
                     }),
            Rejeicao("1",
                     {
                         Campo(K::TipoInscricao, "TipoInscricao", 2, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 3, 14, Digitos),
                         Campo(K::DataPagamento, "DataPagamento", 17, 8, Data),
                         Campo(K::CodigoBarras, "CodigoBarras", 25, 44, Digitos),
                         Campo(K::NaoLido1, "NaoLido1", 69, 22, Texto),
                         Campo(K::Motivo, "Motivo", 91, 2, Digitos),
                         Campo(K::NaoLido2, "NaoLido2", 93, 408, Texto),
                     }),
            Rejeicao("9",
                     {
                         Campo(K::QuantidadeDetalhes, "QuantidadeDetalhes", 2, 8, Digitos),
                         Campo(K::NaoLido1, "NaoLido1", 10, 491, Texto),
                     }),
        }};
    return layout;
}

} // namespace Layout
