// The guide consultation's listing and its delete, which may take bonds back
// from processed to closed.
#include "db/TIbxUtils.h"
#include "guides/ConsultaGuias.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/GuiasImpressaoTeste.h"
#include "support/ProcessoTeste.h"

#include <gtest/gtest.h>

using namespace Cenario;
using GuiasImpressaoTeste::Codigo;
using GuiasImpressaoTeste::InserirGuia;

namespace {

// A second CNPJ, so the delete tests can show that a state change stays inside the company of the
// deleted guide.
constexpr qint64 OutraEmpresa = 11444777000161LL;

// Two companies each get a bond for the same PIS, both in state 3. There are four guides: two paid
// ones for A, one unpaid one for A and one paid one for B. InserirGuia's fifth argument is the
// guide's worker count, so the fixture holds 1+1+2+1 = 5 individual rows.
class ConsultaDeGuias : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& banco = b.Banco();
        InserirEstabelecimento(banco, 1, CNPJEmpresa, QStringLiteral("EMPRESA A"), QStringLiteral("E"));
        InserirEstabelecimento(banco, 1, OutraEmpresa, QStringLiteral("EMPRESA B"), QStringLiteral("E"));
        // The guides' first worker is this PIS, category 1, admitted 02/03/2015.
        vinculoA = InserirTrabalhador(banco, ChavePadrao(CNPJEmpresa, OutroPISValido));
        vinculoB = InserirTrabalhador(banco, ChavePadrao(OutraEmpresa, OutroPISValido));
        // State 3 is the starting point the delete cases compare against; a bond drops to 2 only
        // when its company's last paid guide goes.
        DefinirEstado(banco, vinculoA, 3);
        DefinirEstado(banco, vinculoB, 3);
        const TDateTime paga = EncodeDate(2024, 4, 20);
        pagaA1 = InserirGuia(banco, Codigo(1), CNPJEmpresa, QStringLiteral("EMPRESA A"), 1, paga);
        pagaA2 = InserirGuia(banco, Codigo(2), CNPJEmpresa, QStringLiteral("EMPRESA A"), 1, paga);
        // The only guide without a payment date, and the only one with a second worker; the PIS
        // filter and the Trabalhadores check both rely on it.
        aPagarA = InserirGuia(banco, Codigo(3), CNPJEmpresa, QStringLiteral("EMPRESA A"), 2);
        pagaB = InserirGuia(banco, Codigo(4), OutraEmpresa, QStringLiteral("EMPRESA B"), 1, paga);
    }
    // Packs guide count, individual-row count and both bonds' IC_ESTADO_MOVIMENTO into one string,
    // so each delete case is checked with a single comparison.
    QString Estados()
    {
        return QStringLiteral("%1 guias, %2 trabalhadores, A=%3 B=%4")
            .arg(Contar(b.Banco(), QStringLiteral("VTQTBG08_GUIA_TOTALIZADORA")))
            .arg(Contar(b.Banco(), QStringLiteral("VTQTBG09_GUIA_INDIVIDUAL")))
            .arg(Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"),
                        QStringLiteral("IC_ESTADO_MOVIMENTO"), vinculoA))
            .arg(Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"),
                        QStringLiteral("IC_ESTADO_MOVIMENTO"), vinculoB));
    }

    BancoTeste b;
    TChaveVinculo vinculoA, vinculoB;
    QString pagaA1, pagaA2, aPagarA, pagaB;
};

} // namespace

TEST_F(ConsultaDeGuias, FiltrosTotaisEPIS)
{
    // Formats each listed guide as company, total to two places and S or N for paid, so a whole
    // listing compares as one string.
    const auto linhas = [](const QList<TGuiaListada>& guias) {
        QStringList l;
        for (const TGuiaListada& g : guias)
            l << QStringLiteral("%1 %2 %3").arg(g.RazaoSocial, g.Total.Texto(2)).arg(g.Paga() ? 'S' : 'N');
        return l.join(QStringLiteral(", "));
    };
    auto& banco = b.Banco();
    // With the fixture, Todas gives 4 guides, Informativas only the unpaid one, and Processadas
    // the 3 paid ones. The unpaid guide's total is 2 × 116.75 = 233.50.
    EXPECT_EQ(ConsultaGuias::Guias(banco, TFiltroGuias::Todas).size(), 4);
    EXPECT_EQ(linhas(ConsultaGuias::Guias(banco, TFiltroGuias::Informativas)), QStringLiteral("EMPRESA A 233.50 N"));
    EXPECT_EQ(ConsultaGuias::Guias(banco, TFiltroGuias::Processadas).size(), 3);
    // The PIS filter matches the second worker of the unpaid guide, so only that guide is listed
    // even though its first worker has another PIS.
    EXPECT_EQ(linhas(ConsultaGuias::Guias(banco, TFiltroGuias::Todas, 10000000027LL)),
              QStringLiteral("EMPRESA A 233.50 N"))
        << "only the guide whose second worker has the PIS";

    // A guide without workers is listed with a zero total.
    InserirGuia(banco, Codigo(5), OutraEmpresa, QStringLiteral("EMPRESA C"), 0);
    // The new guide has no payment date, so it joins Informativas. It comes after aPagarA, which
    // shows the listing order.
    const auto todas = ConsultaGuias::Guias(banco, TFiltroGuias::Informativas);
    ASSERT_EQ(todas.size(), 2);
    EXPECT_EQ(todas.last().RazaoSocial, QStringLiteral("EMPRESA C"));
    EXPECT_TRUE(todas.last().Total.EhZero());
    EXPECT_EQ(todas.last().Trabalhadores, 0);

    const auto trabalhadores = ConsultaGuias::Trabalhadores(banco, aPagarA);
    ASSERT_EQ(trabalhadores.size(), 2);
    EXPECT_EQ(trabalhadores[0].Total.Texto(2), QStringLiteral("116.75"));
    EXPECT_EQ(trabalhadores[1].PIS, 10000000027LL);
}

TEST_F(ConsultaDeGuias, ExclusaoLevaOsTrabalhadoresEDevolveOEstadoFechado)
{
    const QString inicial = QStringLiteral("4 guias, 5 trabalhadores, A=3 B=3");
    ASSERT_EQ(Estados(), inicial);
    // Each case gives the guide keys to delete, how many deletes the method must report and the
    // summary expected before rollback.
    const struct {
        const char* caso;
        QStringList linhas;
        int excluidas;
        const char* esperado;
    } casos[] = {
        {"outra guia paga mantém o processado", {pagaA1}, 1, "3 guias, 4 trabalhadores, A=3 B=3"},
        {"a última guia paga devolve ao fechado", {pagaA1, pagaA2}, 2, "2 guias, 3 trabalhadores, A=2 B=3"},
        {"só a empresa da guia", {pagaB}, 1, "3 guias, 4 trabalhadores, A=3 B=2"},
        {"guia a pagar não muda o estado", {aPagarA}, 1, "3 guias, 3 trabalhadores, A=3 B=3"},
        {"linha desconhecida", {QStringLiteral("123")}, 0, "4 guias, 5 trabalhadores, A=3 B=3"},
    };
    // Every case runs in its own transaction and is rolled back, so all cases start from the
    // fixture. The ASSERT stops the loop if a rollback leaves something behind.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        b.Banco().StartTransaction();
        EXPECT_EQ(ConsultaGuias::ExcluirGuias(b.Banco(), c.linhas), c.excluidas);
        EXPECT_EQ(Estados(), QLatin1String(c.esperado));
        b.Banco().Rollback();
        ASSERT_EQ(Estados(), inicial);
    }
}

// Runs the real executable. The fixture is committed and then released so the program can open the
// database itself.
TEST_F(ConsultaDeGuias, LinhaDeComandoExcluiTudoOuNada)
{
    b.Desconectar();
    const auto cli = [this](const QStringList& linhas) {
        return Processo(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                        QStringList{QStringLiteral("--pasta"), b.Pasta(), QStringLiteral("excluir-guia")} + linhas);
    };
    // One unknown key makes the whole run fail with exit code 2. The next run still finds pagaA1,
    // and the final counts show that the refused run deleted nothing.
    EXPECT_EQ(cli({pagaA1, QStringLiteral("123")}).codigo, 2);
    const Saida ok = cli({pagaA1, pagaA2});
    EXPECT_EQ(ok.codigo, 0) << ok.erros.toStdString();
    // Reconnects only after the processes have finished, then checks that both of A's paid guides
    // are gone and bond A is back in state 2.
    b.Conectar();
    EXPECT_EQ(Estados(), QStringLiteral("2 guias, 3 trabalhadores, A=2 B=3"));
}
