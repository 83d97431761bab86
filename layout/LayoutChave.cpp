/*
 * Describes the identification key occurrence file as a table for the generic reader. Registro
 * wraps each of the three record types, adding the two-column type constant in front and the
 * five-digit Sequencia at columns 496 to 500. Every field list here therefore covers columns 3 to
 * 495 in order. The same CampoChave key sits at different columns in different records, so a
 * reader asks for a key and gets that record's own column. The table is built on the first call to
 * OcorrenciaChave and shared afterwards.
 */
#include "layout/LayoutChave.h"

namespace Layout {
namespace {

using enum TConteudo;
using K = CampoChave;

// The type goes first and the sequence last, so Campos stays in column order. The type takes
// columns 1 and 2 (the code's length), and 496 + 5 - 1 = 500 ends the line.
TFormato Registro(const char* tipo, std::vector<TCampo> campos)
{
    campos.insert(campos.begin(), Constante(K::TipoRegistro, "TipoRegistro", 1, QString::fromLatin1(tipo)));
    campos.push_back(Campo(K::Sequencia, "Sequencia", 496, 5, Digitos));
    return Formato(QString::fromLatin1(tipo), LarguraOcorrenciaChave, std::move(campos));
}

} // namespace

const TArquivoLayout& OcorrenciaChave()
{
    // Built once, on the first call. Records 00 and 10 keep the message code at 151 to 154 and its
    // two parts at 155 to 495. Record 40 shifts them two columns, to 153 and 157, with Mensagem2
    // narrowed to 89 so it still ends at 495. ChaveIdentificacao is TextoExato, so a written value
    // must fill all 23 columns, and the DataInvertida fields use yyyymmdd.
    static const TArquivoLayout layout{
        LarguraOcorrenciaChave,
        {
            Registro("00",
                     {
                         Campo(K::TipoInscricao, "TipoInscricao", 3, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 4, 14, Digitos),
                         Campo(K::Nome, "Nome", 18, 30, Texto),
                         Campo(K::IdentificadorArquivo, "IdentificadorArquivo", 48, 20, Texto),
                         Campo(K::CodigoAplicativo, "CodigoAplicativo", 68, 1, Digitos),
                         Campo(K::NaoUsado1, "NaoUsado1", 69, 73, Texto),
                         Campo(K::NaoUsado2, "NaoUsado2", 142, 8, Texto),
                         Campo(K::Estado, "Estado", 150, 1, Digitos),
                         Campo(K::CodigoMensagem, "CodigoMensagem", 151, 4, Digitos),
                         Campo(K::Mensagem1, "Mensagem1", 155, 250, Texto),
                         Campo(K::Mensagem2, "Mensagem2", 405, 91, Texto),
                     }),
            Registro("10",
                     {
                         Campo(K::NaoUsado1, "NaoUsado1", 3, 1, Texto),
                         Campo(K::NaoUsado2, "NaoUsado2", 4, 14, Texto),
                         Campo(K::TipoInscricao, "TipoInscricao", 18, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 19, 14, Digitos),
                         Campo(K::RazaoSocial, "RazaoSocial", 33, 40, Texto),
                         Campo(K::Estabelecimento, "Estabelecimento", 73, 14, Digitos),
                         Campo(K::IdentificadorGuia, "IdentificadorGuia", 87, 17, Digitos),
                         Campo(K::NaoUsado3, "NaoUsado3", 104, 47, Texto),
                         Campo(K::CodigoMensagem, "CodigoMensagem", 151, 4, Digitos),
                         Campo(K::Mensagem1, "Mensagem1", 155, 250, Texto),
                         Campo(K::Mensagem2, "Mensagem2", 405, 91, Texto),
                     }),
            Registro("40",
                     {
                         Campo(K::NaoUsado1, "NaoUsado1", 3, 1, Texto),
                         Campo(K::NaoUsado2, "NaoUsado2", 4, 14, Texto),
                         Campo(K::TipoInscricao, "TipoInscricao", 18, 1, Digitos),
                         Campo(K::Inscricao, "Inscricao", 19, 14, Digitos),
                         Campo(K::Pis, "Pis", 33, 11, Digitos),
                         Campo(K::DataAdmissao, "DataAdmissao", 44, 8, DataInvertida),
                         Campo(K::Categoria, "Categoria", 52, 2, Digitos),
                         Campo(K::Nome, "Nome", 54, 40, Texto),
                         Campo(K::CodigoEmpregado, "CodigoEmpregado", 94, 11, Digitos),
                         Campo(K::CodigoMovimentacao, "CodigoMovimentacao", 105, 2, Texto),
                         Campo(K::DataMovimentacao, "DataMovimentacao", 107, 8, DataInvertida),
                         Campo(K::CodigoSaque, "CodigoSaque", 115, 2, Texto),
                         Campo(K::NaoUsado3, "NaoUsado3", 117, 1, Texto),
                         Campo(K::IndicadorPensao, "IndicadorPensao", 118, 1, Texto),
                         Campo(K::ChaveIdentificacao, "ChaveIdentificacao", 119, 23, TextoExato),
                         Campo(K::ValidadeGuia, "ValidadeGuia", 142, 8, DataInvertida),
                         Campo(K::NaoUsado4, "NaoUsado4", 150, 1, Texto),
                         Campo(K::BaseDados, "BaseDados", 151, 2, Texto),
                         Campo(K::CodigoMensagem, "CodigoMensagem", 153, 4, Digitos),
                         Campo(K::Mensagem1, "Mensagem1", 157, 250, Texto),
                         Campo(K::Mensagem2, "Mensagem2", 407, 89, Texto),
                     }),
        }};
    return layout;
}

} // namespace Layout
