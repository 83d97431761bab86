#include "layout/LayoutChave.h"
#include "layout/LayoutFolha.h"
#include "layout/LayoutRecolhimento.h"
#include "layout/LayoutReenvio.h"
#include "layout/LayoutSaldo.h"

#include <gtest/gtest.h>

#include <set>

using namespace Layout;

namespace {

struct TCaso {
    const char* nome;
    const TArquivoLayout& layout;
    int largura;
    std::vector<const char*> tipos; // every record type, in table order
};

// The collection file's records as one layout, to be judged like the others.
const TArquivoLayout& Recolhimento()
{
    static const TArquivoLayout layout = [] {
        TArquivoLayout l{TamanhoLinha, {}};
        for (const TRegistro& r : Registros())
            l.Registros.push_back(r);
        return l;
    }();
    return layout;
}

} // namespace

// Every record of every file: fields one after the other from column 1, no gap
// and no overlap, ending exactly at the line's width; the type field first,
// holding the record's code; each field number found again where it is.
TEST(Layouts, CadaRegistroCobreALinhaExataSemSobraNemSobreposicao)
{
    const std::vector<TCaso> casos{
        {"folha", Folha(), 360, {"00", "10", "40", "43", "44", "45", "90"}},
        {"solicitacao de saldo", SolicitacaoSaldo(), 67, {"0", "1", "2", "9"}},
        {"carga de saldo", CargaSaldo(), 160, {"0", "1", "2", "8", "9"}},
        {"ocorrencia de chave", OcorrenciaChave(), 500, {"00", "10", "40"}},
        {"solicitacao de reenvio", SolicitacaoReenvio(), 90, {"0", "1", "9"}},
        {"rejeicao de reenvio", RejeicaoReenvio(), 500, {"0", "1", "9"}},
        {"recolhimento", Recolhimento(), 500, {"00", "10", "40", "42", "44", "45", "46", "80", "90"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.layout.Largura, c.largura);
        ASSERT_EQ(c.layout.Registros.size(), c.tipos.size());
        for (size_t t = 0; t < c.tipos.size(); ++t) {
            const TFormato& r = c.layout.Registros[t];
            SCOPED_TRACE(r.Codigo.toStdString());
            EXPECT_EQ(r.Codigo, QString::fromLatin1(c.tipos[t]));
            EXPECT_EQ(c.layout.Registro(r.Codigo), &r);
            EXPECT_EQ(r.Largura, c.largura);
            ASSERT_FALSE(r.Campos.empty());
            EXPECT_EQ(r.Campos.front().Inicio, 1);
            EXPECT_EQ(r.Campos.front().Fixo, r.Codigo) << "the type field comes first";
            int proxima = 1;
            std::set<std::string> nomes;
            for (const TCampo& campo : r.Campos) {
                EXPECT_EQ(campo.Inicio, proxima) << campo.Nome;
                EXPECT_GT(campo.Largura, 0) << campo.Nome;
                EXPECT_TRUE(nomes.insert(campo.Nome).second) << "repeated " << campo.Nome;
                EXPECT_EQ(&r.Campo(campo.Nome), &campo);
                if (campo.Chave >= 0) {
                    EXPECT_EQ(r.CampoDaChave(campo.Chave), &campo) << campo.Nome;
                }
                proxima = campo.Inicio + campo.Largura;
            }
            EXPECT_EQ(proxima, c.largura + 1) << "the fields end at the line's width";
            EXPECT_EQ(r.Modelo.size(), c.largura);
            EXPECT_TRUE(r.Modelo.startsWith(r.Codigo));
        }
    }
}

// A reader takes the fields a line holds: a short line gives short or empty
// fields, and fields that the line's record lacks are a fault of the caller.
TEST(Layouts, LinhaCurtaDaCamposCurtosOuVazios)
{
    const TFormato& trabalhador = Folha().Registro(40);
    const QString linha = QStringLiteral("40") + QStringLiteral("1") + QStringLiteral("12345678000195")
        + QStringLiteral("0") + QString(14, u'0') + QStringLiteral("1234567");
    const TLinhaCortada r(&trabalhador, linha);
    EXPECT_EQ(r.Texto(CampoFolha::Inscricao), QStringLiteral("12345678000195"));
    EXPECT_EQ(r.Texto(CampoFolha::Pis), QStringLiteral("1234567"));
    EXPECT_EQ(r.Texto(CampoFolha::Nome), QString());
    EXPECT_EQ(r.Trecho(CampoFolha::TipoInscricao, CampoFolha::Inscricao), QStringLiteral("112345678000195"));
    EXPECT_THROW(r.Texto(CampoFolha::Fpas), std::out_of_range);
    EXPECT_EQ(Folha().Registro(QStringLiteral("41")), nullptr);
}

// Items of the payroll complements follow each other every 21 columns.
TEST(Layouts, ItensDoComplementoDaFolha)
{
    const TFormato& complemento = Folha().Registro(44);
    for (int k = 1; k <= ItensComplementoFolha; ++k) {
        EXPECT_EQ(complemento.CampoDaChave(static_cast<int>(CompetenciaFolha(k)))->Inicio, 54 + 21 * (k - 1));
        EXPECT_EQ(complemento.CampoDaChave(static_cast<int>(RemuneracaoFolha(k)))->Largura, 15);
    }
}
