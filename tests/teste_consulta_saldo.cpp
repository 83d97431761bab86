// Deleting loaded balances: what each delete takes with it and what it leaves.
#include "db/TIbxUtils.h"
#include "model/ExclusaoSaldos.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ProcessoTeste.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using namespace Cenario;

namespace {

constexpr qint64 OutraEmpresa = 11444777000161LL;

// There are four bonds. aberto and fechado belong to company A, outro and digitado to B. fechado
// is in state 2 and holds account 3. aberto holds account 1 (PIS situation 1, 100.00) and account
// 2 (situation 2, 50.00). outro holds account 4. digitado has no account, only a balance.
// Divergences point at accounts 2 and 4.
class ExclusaoDeSaldos : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& banco = b.Banco();
        InserirEstabelecimento(banco, 1, CNPJEmpresa, QStringLiteral("EMPRESA A"), QStringLiteral("E"));
        InserirEstabelecimento(banco, 1, OutraEmpresa, QStringLiteral("EMPRESA B"), QStringLiteral("E"));
        aberto = InserirTrabalhador(banco, ChavePadrao(CNPJEmpresa, PISValido));
        fechado = InserirTrabalhador(banco, ChavePadrao(CNPJEmpresa, OutroPISValido));
        outro = InserirTrabalhador(banco, ChavePadrao(OutraEmpresa, PISValido));
        digitado = InserirTrabalhador(banco, ChavePadrao(OutraEmpresa, OutroPISValido));
        InserirConta(banco, aberto, 1, 1, "100.00");
        InserirConta(banco, aberto, 2, 2, "50.00");
        InserirConta(banco, fechado, 3, 1, "200.00");
        InserirConta(banco, outro, 4, 1, "70.00");
        DefinirEstado(banco, fechado, 2);
        // Each divergence records an account number, which lets the account deletes take it along
        // with the account it points to.
        Divergencia(aberto, 2);
        Divergencia(outro, 4);
        // Balances are written directly, not computed. This lets the cases show which bonds a
        // delete recalculates (the value changes) and which it leaves alone (the value stays).
        DefinirSaldo(aberto, "150.00", "C");
        DefinirSaldo(fechado, "200.00", "C");
        DefinirSaldo(outro, "999.00", "E");
        DefinirSaldo(digitado, "555.00", "E");
    }
    // Inserts an unconfirmed type-406 alteration for the bond and stores the account number in
    // NU_EMPREGADO_VORNA_ALT_CDSTL.
    void Divergencia(const TChaveVinculo& chave, qint64 conta)
    {
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG05_ALTERACAO_CADASTRAL (") + TChaveVinculo::Colunas()
                                 + QStringLiteral(", NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                                                  "NU_EMPREGADO_VORNA_ALT_CDSTL) VALUES (")
                                 + TChaveVinculo::Marcas() + QStringLiteral(", 406, 'OUTRO NOME', 'N', ?)"),
                             chave.Parametros() + TParametros{Sql::Numero(conta)});
    }
    // Overwrites the bond's rescission balance and origin letter. Decimal::Ler's result is
    // dereferenced, so the text must parse.
    void DefinirSaldo(const TChaveVinculo& chave, const char* saldo, const char* origem)
    {
        b.Banco().ExecuteSQL(
            QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = ?, "
                           "IC_ORIGEM_SALDO_RESCISORIO = ? WHERE ")
                + TChaveVinculo::Condicao(),
            TParametros{TParametro(*Decimal::Ler(QString::fromLatin1(saldo))), Sql::Texto(QString::fromLatin1(origem))}
                + chave.Parametros());
    }
    // Accounts and divergences of each bond, then each bond's balance and origin.
    QString Estado()
    {
        QStringList partes;
        // Each bond gives "accounts/divergences balanceOrigin". An empty balance shows up as just
        // the origin letter, for example "0/0 N".
        for (const TChaveVinculo* c : {&aberto, &fechado, &outro, &digitado})
            partes << QStringLiteral("%1/%2 %3%4")
                          .arg(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"), *c))
                          .arg(Contar(b.Banco(), QStringLiteral("VTQTBG05_ALTERACAO_CADASTRAL"), *c))
                          .arg(Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                                      QStringLiteral("VR_SALDO_RESCISORIO"), *c))
                          .arg(Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"),
                                      QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), *c));
        return partes.join(QStringLiteral(" | "));
    }

    BancoTeste b;
    TChaveVinculo aberto, fechado, outro, digitado;
};

} // namespace

TEST_F(ExclusaoDeSaldos, CadaExclusaoLevaSoOQueLheCabe)
{
    // Trace from the fixture: aberto has 2 accounts, 1 divergence and 150C; fechado 1/0 200C;
    // outro 1/1 999E; digitado, with no accounts, 0/0 555E.
    const QString inicial = QStringLiteral("2/1 150C | 1/0 200C | 1/1 999E | 0/0 555E");
    ASSERT_EQ(Estado(), inicial);
    // Each case pairs a delete call with the summary expected before rollback. The closures that
    // name a bond capture this.
    const struct {
        const char* caso;
        std::function<void(TIbxUtils&)> excluir;
        const char* esperado;
    } casos[] = {
        // The company loses the open bond's accounts and divergences; the closed
        // bond and the other company keep theirs, typed balances included.
        {"empresa", [](TIbxUtils& db) { ExclusaoSaldos::ExcluirDaEmpresa(db, 1, CNPJEmpresa); },
         "0/0 N | 1/0 200C | 1/1 999E | 0/0 555E"},
        // The account of PIS situation 2 takes its divergence; the balance keeps
        // summing only situation 1.
        {"conta situacao 2", [this](TIbxUtils& db) { ExclusaoSaldos::ExcluirConta(db, aberto, 2); },
         "1/0 100C | 1/0 200C | 1/1 999E | 0/0 555E"},
        {"conta situacao 1", [this](TIbxUtils& db) { ExclusaoSaldos::ExcluirConta(db, aberto, 1); },
         "1/1 C | 1/0 200C | 1/1 999E | 0/0 555E"},
        {"outra empresa", [](TIbxUtils& db) { ExclusaoSaldos::ExcluirDaEmpresa(db, 1, OutraEmpresa); },
         "2/1 150C | 1/0 200C | 0/0 N | 0/0 555E"},
    };
    // Same pattern as the guide tests: a transaction per case, a rollback, and an ASSERT that the
    // fixture came back.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        b.Banco().StartTransaction();
        c.excluir(b.Banco());
        EXPECT_EQ(Estado(), QLatin1String(c.esperado));
        b.Banco().Rollback();
        ASSERT_EQ(Estado(), inicial);
    }
}

// This runs without a surrounding transaction, so each call must commit on its own.
TEST_F(ExclusaoDeSaldos, EmpresaComVinculoFechadoFicaComOSaldoRestante)
{
    // Company A keeps fechado's account, so RestamContas is true and SaldoRestante is that
    // account's 200. Only aberto, identified by PISValido, is listed as recalculated.
    const auto r = ExclusaoSaldos::ExcluirDaEmpresa(b.Banco(), 1, CNPJEmpresa);
    EXPECT_TRUE(r.RestamContas);
    EXPECT_EQ(r.SaldoRestante, *Decimal::Ler(QStringLiteral("200")));
    ASSERT_EQ(r.Recalculados.size(), 1);
    EXPECT_EQ(r.Recalculados[0].PIS, PISValido);

    // Company B's only account belongs to outro, and digitado never had one, so nothing remains.
    const auto outra = ExclusaoSaldos::ExcluirDaEmpresa(b.Banco(), 1, OutraEmpresa);
    EXPECT_FALSE(outra.RestamContas);
    EXPECT_FALSE(b.Banco().InTransaction()) << "each delete commits its own unit of work";
}

TEST_F(ExclusaoDeSaldos, ContaQueNaoPodeSerExcluidaNadaAltera)
{
    const QString inicial = Estado();
    const struct {
        const TChaveVinculo* vinculo;
        qint64 conta;
        const char* codigo;
    } casos[] = {{&fechado, 3, "SR0231"}, {&aberto, 3, "SR0092"}, {&outro, 99, "SR0092"}};
    for (const auto& c : casos) {
        try {
            ExclusaoSaldos::ExcluirConta(b.Banco(), *c.vinculo, c.conta);
            ADD_FAILURE() << "excluiu a conta " << c.conta;
        } catch (const ENegocio& e) {
            EXPECT_EQ(e.Codigo(), QLatin1String(c.codigo));
        }
    }
    // A refused delete changes nothing and leaves no transaction open.
    EXPECT_EQ(Estado(), inicial);
    EXPECT_FALSE(b.Banco().InTransaction());
}

// The program holds its database alone: the fixture's rows are committed and
// the test lets go of the database before drav-cli runs.
TEST_F(ExclusaoDeSaldos, LinhaDeComandoExcluiComAMesmaRegra)
{
    b.Desconectar();
    const auto cli = [this](const QStringList& a) {
        return Processo(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                        QStringList{QStringLiteral("--pasta"), b.Pasta(), QStringLiteral("excluir-saldos")} + a);
    };
    // The bond key goes to the command line field by field, with the admission date in dd/MM/yyyy,
    // followed by the account number 3, which belongs to the closed bond and must be refused.
    const Saida recusada = cli({QStringLiteral("conta"), QStringLiteral("1"), QString::number(CNPJEmpresa),
                                QString::number(OutroPISValido), QStringLiteral("1"),
                                TUtilitarios::FormatarData(QStringLiteral("dd/MM/yyyy"), false, fechado.DataAdmissao),
                                QStringLiteral("3")});
    EXPECT_EQ(recusada.codigo, 2) << recusada.erros.toStdString();
    EXPECT_TRUE(recusada.erros.contains(QLatin1String("SR0231"))) << recusada.erros.toStdString();
    // The company delete must succeed and print something on standard output.
    const Saida empresa = cli({QStringLiteral("empresa"), QString::number(CNPJEmpresa)});
    ASSERT_EQ(empresa.codigo, 0) << empresa.erros.toStdString();
    EXPECT_FALSE(empresa.saida.trimmed().isEmpty());
    const Saida desconhecida = cli({QStringLiteral("empresa"), QStringLiteral("99")});
    EXPECT_EQ(desconhecida.codigo, 2);
    b.Conectar();
    // The state matches the "empresa" case of the library test, so the command line applies the
    // same rule.
    EXPECT_EQ(Estado(), QStringLiteral("0/0 N | 1/0 200C | 1/1 999E | 0/0 555E"));
}
