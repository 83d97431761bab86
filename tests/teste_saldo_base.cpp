// drav-cli saldo-base: a bond's balance base chosen among its accounts, as the
// worker screen's account selection and save store it.
#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// Runs drav-cli saldo-base on a bond with three accounts: 1001 of PIS situation 1 (100.00), and
// 1002 (50.00) and 1003 (30.00) of situation 2. Given no accounts, the command lists them. Given
// accounts, it stores the bond's balance base, which is read back from the rescission row as
// origin and value. SetUp fills the fixture's database before each test, and every refusal ends
// with exit code 2.
class SaldoBaseCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& banco = b.Banco();
        InserirEstabelecimento(banco, 1, CNPJEmpresa, QStringLiteral("EMPRESA A"), QStringLiteral("E"));
        chave = InserirTrabalhador(banco, ChavePadrao(CNPJEmpresa, PISValido));
        InserirConta(banco, chave, 1001, 1, "100.00");
        InserirConta(banco, chave, 1002, 2, "50.00");
        InserirConta(banco, chave, 1003, 2, "30.00");
    }
    ExecucaoCli Rodar(const QStringList& contas)
    {
        // The bond's key comes first and the chosen account numbers follow it, so an empty list
        // only lists the accounts.
        return RodarCli(b,
                        QStringList{QStringLiteral("saldo-base"), QStringLiteral("1"), QString::number(CNPJEmpresa),
                                    QString::number(PISValido), QStringLiteral("1"),
                                    TUtilitarios::DataParaTexto(chave.DataAdmissao)}
                            + contas);
    }
    QString Gravado()
    {
        const auto coluna = [this](const char* nome) {
            return Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"), QLatin1String(nome), chave);
        };
        // Origin and value are joined by '|', so "N|" is origin N with no value stored.
        return coluna("IC_ORIGEM_SALDO_RESCISORIO") + u'|' + coluna("VR_SALDO_RESCISORIO");
    }

    BancoTeste b;
    TChaveVinculo chave;
};

TEST_F(SaldoBaseCli, ListaEscolheERecusa)
{
    const ExecucaoCli lista = Rodar({});
    ASSERT_EQ(lista.Codigo, 0) << lista.Erros.toStdString();
    // Account 1001, of situation 1, is listed as already counted, and 1002 is not.
    EXPECT_TRUE(lista.Saida.contains(QStringLiteral("SIM 00000001001 100,00"))) << lista.Saida.toStdString();
    EXPECT_TRUE(lista.Saida.contains(QStringLiteral("NÃO 00000001002 50,00"))) << lista.Saida.toStdString();

    struct Caso {
        QStringList contas;
        const char* codigo;
    } recusas[] = {{{QStringLiteral("1001")}, "400287"}, {{QStringLiteral("1002"), QStringLiteral("9999")}, "400092"}};
    for (const Caso& c : recusas) {
        const ExecucaoCli r = Rodar(c.contas);
        EXPECT_EQ(r.Codigo, 2) << c.codigo;
        EXPECT_TRUE(r.Erros.contains(QLatin1String(c.codigo))) << r.Erros.toStdString();
    }
    // Neither refusal stored anything.
    EXPECT_EQ(Gravado(), QStringLiteral("N|"));

    // The counted account plus the chosen ones, an account given twice counted once.
    const ExecucaoCli escolha = Rodar({QStringLiteral("1003"), QStringLiteral("1003")});
    ASSERT_EQ(escolha.Codigo, 0) << escolha.Erros.toStdString();
    // 130 is the 100.00 of 1001 plus the 30.00 of 1003, with the repeated 1003 not added again.
    EXPECT_EQ(Gravado(), QStringLiteral("C|130"));

    // A movement without fine carries no balance: the registration checks refuse it.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = 'I3' WHERE ")
                             + TChaveVinculo::Condicao(),
                         chave.Parametros());
    const ExecucaoCli i3 = Rodar({QStringLiteral("1002")});
    EXPECT_EQ(i3.Codigo, 2);
    EXPECT_TRUE(i3.Erros.contains(QLatin1String("400483"))) << i3.Erros.toStdString();
    // The refused run leaves the 130 stored earlier in place.
    EXPECT_EQ(Gravado(), QStringLiteral("C|130"));
}

TEST_F(SaldoBaseCli, SemContaDeSituacao2NadaEscolhe)
{
    // With only the situation 1 account left, there is nothing to choose.
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG10_CONTA_EMPREGADO_FGTS WHERE NU_SITUACAO_PIS = 2"));
    const ExecucaoCli r = Rodar({QStringLiteral("1001")});
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_TRUE(r.Erros.contains(QLatin1String("400408"))) << r.Erros.toStdString();
}

} // namespace
