// The registration screens' commands on the model, without a window.
#include "db/TIbxUtils.h"
#include "model/CadastroComplemento.h"
#include "model/TComplementoSaldo.h"
#include "model/TEmpresa.h"
#include "model/VerificacaoCadastro.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"

#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// V parses the literal and dereferences the result, so it is used only with literals that parse.
Decimal V(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }

// The fixture holds the responsible office and the company, both with inscription type 1.
class VerificacaoCadastro : public ::testing::Test {
protected:
    void SetUp() override
    {
        InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO CENTRAL"),
                               QStringLiteral("R"));
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    }
    BancoTeste b;
};

TEST_F(VerificacaoCadastro, InscricaoDigitadaParaNovaEmpresa)
{
    struct Caso {
        int tipo;
        qint64 inscricao;
        TConferenciaInscricao esperado;
    } casos[] = {
        {1, CNPJResponsavel, TConferenciaInscricao::Responsavel},
        {1, CNPJEmpresa, TConferenciaInscricao::Existente},
        {1, 11444777000161LL, TConferenciaInscricao::Livre},
        {2, CNPJResponsavel, TConferenciaInscricao::Livre}, // another type is another key
        {0, CNPJEmpresa, TConferenciaInscricao::Livre},
        {1, 0, TConferenciaInscricao::Livre},
    };
    // Only the pair of type 1 and a registered inscription is recognised. Type 2 or 0, or
    // inscription 0, comes back Livre.
    for (const Caso& c : casos)
        EXPECT_EQ(ConferirInscricaoEmpresa(b.Banco(), c.tipo, c.inscricao), c.esperado) << c.inscricao;

    // The responsible party's row: the new company starts from its data.
    TEmpresa empresa(b.Banco());
    empresa.CNAE = QStringLiteral("1091101");
    // Passing the company fills it from the responsible party's row. Name and inscription are
    // copied, the CNAE set before comes back empty and the Simples option comes back 0.
    ASSERT_EQ(ConferirInscricaoEmpresa(b.Banco(), 1, CNPJResponsavel, &empresa), TConferenciaInscricao::Responsavel);
    EXPECT_EQ(empresa.RazaoSocial, QStringLiteral("ESCRITORIO CENTRAL"));
    EXPECT_EQ(empresa.InscricaoNumero(), CNPJResponsavel);
    EXPECT_TRUE(empresa.CNAE.isEmpty());
    EXPECT_EQ(empresa.OpcaoSimples, 0);
}

TEST_F(VerificacaoCadastro, FPASDeEmpresaComDomesticoApontaOFPAS)
{
    const TChaveVinculo domestico{1, CNPJEmpresa, PISValido, 6, EncodeDate(2015, 3, 2)};
    InserirTrabalhador(b.Banco(), domestico);
    TEmpresa e(b.Banco());
    ASSERT_TRUE(e.CarregarEmpresa(1, CNPJEmpresa));
    e.RazaoSocial = QStringLiteral("EMPRESA");
    e.DDD = QStringLiteral("11");
    e.Telefone = QStringLiteral("32221111");
    TEndereco* end = e.GetEndereco();
    end->Logradouro = QStringLiteral("RUA UM");
    end->Bairro = QStringLiteral("CENTRO");
    end->CEP = QStringLiteral("01310100");
    end->Localidade = QStringLiteral("SAO PAULO");
    end->UF = QStringLiteral("SP");
    e.CNAE = QStringLiteral("1091101");
    e.FPAS = QStringLiteral("582");
    e.OpcaoSimples = 1;
    // With the category 6 worker present, FPAS 582 fails with 0429 on the FPAS field.
    TFalhaEstabelecimento falha = VerificarEmpresa(e);
    EXPECT_EQ(falha.Codigo, QStringLiteral("0429"));
    EXPECT_EQ(falha.Local, TCampoEstabelecimento::FPAS);
    // Without a chosen option the option list is named, before its own rules.
    e.FPAS = QStringLiteral("507");
    // Rescission rows go first, then the bonds, which removes the category 6 worker before FPAS
    // 507 is checked.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG06_INFORMACAO_RESCISAO"));
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG04_VINCULO_EMPREGATICIO"));
    e.OpcaoSimples = 0;
    falha = VerificarEmpresa(e);
    // Option 0 fails with 0125 on the Simples field.
    EXPECT_EQ(falha.Codigo, QStringLiteral("0125"));
    EXPECT_EQ(falha.Local, TCampoEstabelecimento::Simples);
    e.OpcaoSimples = 1;
    // With the option set and no category 6 worker, FPAS 507 passes every rule.
    EXPECT_FALSE(VerificarEmpresa(e).Falhou());
}

TEST_F(VerificacaoCadastro, TotaisDoComplementoDeVinculoFechado)
{
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    TComplementoSaldo c(b.Banco());
    c.Chave = chave;
    // This adds complement "2" for January 2020 with a value of 1000.
    ASSERT_TRUE(IncluirComplemento(c, QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("2020"), V("1000")));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = 500, "
                                        "VR_JAM_SALDO_RESCISORIO = 1.5, VR_DEPOSITO_RESCISAO = 100, VR_JAM_RESCISAO = "
                                        "2, VR_DEPOSITO_AVISO_PREVIO = 10, VR_DEPOSITO_MULTA_RESCISORIA = 999"));
    TTotaisComplemento aberto = LerComplementos(b.Banco(), chave, false);
    ASSERT_EQ(aberto.Linhas.size(), 1);
    EXPECT_EQ(aberto.Linhas[0].Numero, 2);
    EXPECT_EQ(aberto.Complemento[1], V("80"));
    // The balance is 500 plus its JAM of 1.5, which gives 501.5.
    EXPECT_EQ(aberto.Saldo, V("501.5"));
    EXPECT_EQ(aberto.Recolhimento, Decimal());
    // The total is 501.5 plus the complement's 80, which gives 581.5.
    EXPECT_EQ(aberto.SaldoTotal, V("581.5"));
    // Closed: the collection's own deposits and JAM join the base (the fine's line does not).
    TTotaisComplemento fechado = LerComplementos(b.Banco(), chave, true);
    // The collection is the deposit 100 plus JAM 2 plus the notice deposit 10, which gives 112.
    // The fine's 999 is left out.
    EXPECT_EQ(fechado.Recolhimento, V("112"));
    // The closed total is 581.5 plus 112, which gives 693.5.
    EXPECT_EQ(fechado.SaldoTotal, V("693.5"));
    // A dissídio value stands for the balance.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = 7000"));
    // The balance is 7000 rather than 7000 plus the 501.5.
    EXPECT_EQ(LerComplementos(b.Banco(), chave, false).Saldo, V("7000"));

    ExcluirComplemento(c, QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("2020"));
    EXPECT_TRUE(LerComplementos(b.Banco(), chave, false).Linhas.isEmpty());
    // Deleting the last complement also leaves the rescission's complement deposit column empty.
    EXPECT_TRUE(Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                       QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), chave)
                    .isEmpty());
}

} // namespace
