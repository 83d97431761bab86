/*
 * Tests the company, responsible-party and registration-change models against a test database,
 * covering the field validators and the message codes they set, inclusion and deletion, and the
 * handover of the responsible party. Scenario helpers insert establishments, workers and accounts
 * through the fixture's connection. Faults are injected with a trigger that raises a database
 * exception on a chosen table and moment. After each fault, the tests check that no transaction is
 * left open and that every row is as before. Business refusals are read through CodigoLancado,
 * while database failures are expected as EBancoDados.
 */
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TEmpresa.h"
#include "model/TResponsavel.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Cenario;

namespace {

// The message number of the ENegocio the operation raises; empty when it raises none.
template <typename F> QString CodigoLancado(F&& operacao)
{
    // Only ENegocio is caught here, so an EBancoDados or any other exception escapes to the
    // calling test.
    try {
        operacao();
    } catch (const ENegocio& e) {
        return e.Codigo();
    }
    return {};
}

// A pending name change of the bond, for the account `conta`.
std::unique_ptr<TAlteracaoCadastral> AlteracaoDeNome(TIbxUtils& banco, const TChaveVinculo& chave, qint64 conta)
{
    // The change record keeps the bond key as text, so each numeric key part goes through
    // QString::number; the admission date is assigned as it is.
    auto a = std::make_unique<TAlteracaoCadastral>(banco);
    a->TipoInscricao = QString::number(chave.TipoInscricao);
    a->Inscricao = QString::number(chave.Inscricao);
    a->PIS = QString::number(chave.PIS);
    a->Categoria = QString::number(chave.Categoria);
    a->DataAdmissao = chave.DataAdmissao;
    a->TipoAlteracao = TAlteracaoCadastral::AlteracaoNome;
    a->Confirmacao = QStringLiteral("N");
    // Tests pass 501 here; the value is only stored, never checked by this helper.
    a->NumeroEmpregadoVorna = conta;
    return a;
}

// gtest constructs a new fixture for each TEST_F, so the member b is not shared between tests.
class Estabelecimentos : public ::testing::Test {
protected:
    // From now on every `momento` ("BEFORE DELETE") on the table fails.
    void Falhar(const char* tabela, const char* momento)
    {
        // The exception has to exist before a trigger can raise it. Both names are fixed, so a
        // later test step removes the trigger by its name, T_TESTE.
        b.Banco().ExecuteSQL(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha'"));
        // For example, ("VTQTBG04_VINCULO_EMPREGATICIO", "BEFORE DELETE") builds "CREATE TRIGGER
        // T_TESTE FOR VTQTBG04_VINCULO_EMPREGATICIO BEFORE DELETE AS BEGIN EXCEPTION E_TESTE;
        // END".
        b.Banco().ExecuteSQL(QStringLiteral("CREATE TRIGGER T_TESTE FOR ") + QLatin1String(tabela) + u' '
                             + QLatin1String(momento) + QStringLiteral(" AS BEGIN EXCEPTION E_TESTE; END"));
    }
    // Returns the company row's state as text, such as "E", "R" or "A". Tests expect an empty
    // string once the row for that registration is gone.
    QString Estado(qint64 inscricao)
    {
        return b.Valor(
            QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM VTQTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(inscricao));
    }
    BancoTeste b;
};

} // namespace

// Each case builds a fresh model, so no CodigoErro from an earlier case can leak into the next
// one.
TEST_F(Estabelecimentos, RegrasDeTelefoneDDDEmailECEP)
{
    // An empty expected code means the DDD is accepted; code "0024" covers wrong length, zero and
    // non-digits alike.
    const struct {
        const char* ddd;
        const char* esperado;
    } ddds[] = {{"61", ""}, {"0061", ""}, {"10", "0024"}, {"0", "0024"}, {"100", "0024"}, {"xx", "0024"}};
    for (const auto& c : ddds) {
        TEmpresa e(b.Banco());
        e.DDD = QLatin1String(c.ddd);
        e.ValidarDDD();
        EXPECT_EQ(e.CodigoErro, QLatin1String(c.esperado)) << c.ddd;
        // A null first character marks an accepted case, and only then is the normalisation
        // checked: both "61" and "0061" end up as "0061".
        if (!*c.esperado) {
            EXPECT_EQ(e.DDD, QStringLiteral("0061"));
        }
    }
    // Per the table, seven or eight digits pass even with surrounding spaces, while six digits, a
    // hyphen, a leading zero or a run of zeros fail.
    const struct {
        const char* telefone;
        bool valido;
    } telefones[] = {{"3333444", true},     {"0333444", false},    {"33334444", true},
                     {"0000123456", false}, {"33000000", false},   {"333444", false},
                     {"3333-444", false},   {"9999999999", false}, {" 33334444 ", true}};
    for (const auto& c : telefones) {
        TEmpresa e(b.Banco());
        e.Telefone = QLatin1String(c.telefone);
        EXPECT_EQ(e.ValidarTelefone(), c.valido) << c.telefone;
    }
    // A blank or whitespace-only address counts as valid; '_' and '-' are accepted in the local
    // part, while '+', an inner space or a second '@' are refused.
    const struct {
        const char* email;
        bool valido;
    } emails[] = {{"", true},
                  {"  ", true},
                  {"ana@empresa.com.br", true},
                  {"ana@empresa", false},
                  {"a na@x.com", false},
                  {"a@b@c.com", false},
                  {"ana+1@x.com", false},
                  {"ana_1-x@x.com", true}};
    for (const auto& c : emails) {
        TResponsavel r(b.Banco());
        r.Email = QLatin1String(c.email);
        EXPECT_EQ(r.ValidarEmail(), c.valido) << c.email;
    }
    // A CEP needs exactly eight digits, so "7004001" (seven) and "7004001A" fail, and the table
    // also lists digit patterns that are refused.
    const struct {
        const char* cep;
        bool valido;
    } ceps[] = {{"70040010", true}, {"70000000", false}, {"11111111", false}, {"00999123", false},
                {"7004001", false}, {"7004001A", false}, {"01001000", true}};
    for (const auto& c : ceps) {
        TEndereco e(b.Banco());
        e.CEP = QLatin1String(c.cep);
        EXPECT_EQ(e.ValidarCEP(), c.valido) << c.cep;
    }
}

TEST_F(Estabelecimentos, RegrasDeNomesEEndereco)
{
    const struct {
        const char* nome;
        bool espacos;
        bool valido;
    } nomes[] = {{"PADARIA 100 LTDA", true, true}, {"PADARIA  LTDA", true, false}, {"PADARIA  LTDA", false, true},
                 {"AAA COMERCIO", true, false},    {" PADARIA", true, false},      {"PADARIA SÃO JOAO", true, false},
                 {"padaria ltda", true, true},     {"D'AVILA LTDA", true, false},  {"", true, false}};
    for (const auto& c : nomes) {
        TEmpresa e(b.Banco());
        e.RazaoSocial = QString::fromUtf8(c.nome);
        EXPECT_EQ(e.ValidarRazaoSocial(c.espacos), c.valido) << c.nome;
        // Every refused name sets 0177, and an accepted one leaves CodigoErro as a null QString.
        EXPECT_EQ(e.CodigoErro, c.valido ? QString() : QStringLiteral("0177")) << c.nome;
    }
    TEndereco e(b.Banco());
    e.Logradouro = QStringLiteral("RUA DAS FLORES 1000  ");
    // Trailing spaces do not fail the street; the validator trims them off the stored field, as
    // the next check shows.
    EXPECT_TRUE(e.ValidarLogradouro());
    EXPECT_EQ(e.Logradouro, QStringLiteral("RUA DAS FLORES 1000"));
    e.Bairro = QStringLiteral("VILA  NOVA");
    EXPECT_FALSE(e.ValidarBairro());
    // A double space inside the neighbourhood is refused with 0095, recorded on the address
    // object.
    EXPECT_EQ(e.CodigoErro, QStringLiteral("0095"));
    e.UF = QStringLiteral("XX");
    EXPECT_FALSE(e.ValidarUF());
    EXPECT_EQ(e.CodigoErro, QStringLiteral("0133"));
    e.UF = QStringLiteral("SP");
    EXPECT_TRUE(e.ValidarUF());
    TResponsavel r(b.Banco());
    r.Contato = QStringLiteral("MARIA SOUZA");
    EXPECT_TRUE(r.ValidarContato());
    // A digit in the contact name makes it invalid.
    r.Contato = QStringLiteral("MARIA 2");
    EXPECT_FALSE(r.ValidarContato());
}

TEST_F(Estabelecimentos, FpasEOpcaoDoSimples)
{
    // The company and one bond must exist, because the FPAS rules that look at the company's bonds
    // read them from the database.
    InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    InserirTrabalhador(b.Banco(), ChavePadrao());
    // Each call builds a new TEmpresa, so every result holds only that call's code.
    const auto fpas = [&](int tipo, const char* valor) {
        TEmpresa e(b.Banco());
        e.TipoInscricao = tipo;
        e.Inscricao = QString::number(CNPJEmpresa);
        e.FPAS = QLatin1String(valor);
        e.ValidarFPAS();
        return e.CodigoErro;
    };
    EXPECT_EQ(fpas(1, "515"), QString());
    EXPECT_EQ(fpas(1, ""), QStringLiteral("0070"));
    // A non-numeric value and an unknown numeric one are both reported as 0244.
    EXPECT_EQ(fpas(1, "51a"), QStringLiteral("0244"));
    EXPECT_EQ(fpas(1, "999"), QStringLiteral("0244"));
    // 868 with a CNPJ fails 0226; its bond of category 1 then gives the later 0432.
    EXPECT_EQ(fpas(1, "868"), QStringLiteral("0432"));
    // With no WHERE clause, this sets every bond to category 6, so the category-1 rule (0432)
    // stops firing. As a result, 868 ends at 0226 and 515 now meets 0429.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET NU_CATEGORIA = 6"));
    EXPECT_EQ(fpas(1, "868"), QStringLiteral("0226"));
    EXPECT_EQ(fpas(1, "515"), QStringLiteral("0429"));

    // Only the type, FPAS and option are set; the Simples rules shown need no registration number.
    const auto simples = [&](int tipo, const char* valorFpas, int opcao) {
        TEmpresa e(b.Banco());
        e.TipoInscricao = tipo;
        e.FPAS = QLatin1String(valorFpas);
        e.OpcaoSimples = opcao;
        e.ValidarSimples();
        return e.CodigoErro;
    };
    // For type 2 with FPAS 868, option 1 passes and option 2 is refused with 0123.
    EXPECT_EQ(simples(2, "868", 1), QString());
    EXPECT_EQ(simples(2, "868", 2), QStringLiteral("0123"));
    EXPECT_EQ(simples(1, "582", 5), QString());
    EXPECT_EQ(simples(1, "639", 2), QStringLiteral("0124"));
    EXPECT_EQ(simples(1, "515", 99), QStringLiteral("0213"));
    EXPECT_EQ(simples(1, "604", 4), QStringLiteral("0126"));
    // FPAS 604 with option 4 is refused (0126) for type 1 but accepted for type 2.
    EXPECT_EQ(simples(2, "604", 4), QString());
    // Every rule runs; the last failing one sets the code.
    EXPECT_EQ(simples(1, "868", 4), QStringLiteral("0126"));
}

TEST_F(Estabelecimentos, CodigoMaiorQueAColunaNaoEstaNaTabela)
{
    // Found missing, as any other code absent from the table, never a database failure.
    const struct {
        // "2147483648" is one past the largest 32-bit int and "32768" one past the largest 16-bit
        // one, so these lookups use keys wider than the columns.
        const char *cnae, *fpas, *uf;
        const char* esperado;
    } casos[] = {{"6920601", "515", "DF", ""},
                 {"2147483648", "515", "DF", "0140"},
                 {"123456789012345678901234", "515", "DF", "0140"},
                 {"6920601", "32768", "DF", "0244"},
                 {"6920601", "99999999999", "DF", "0244"},
                 {"6920601", "515", "DFX", "0133"}};
    for (const auto& c : casos) {
        TEmpresa e(b.Banco());
        e.TipoInscricao = 1;
        e.CNAE = QLatin1String(c.cnae);
        e.FPAS = QLatin1String(c.fpas);
        e.GetEndereco()->UF = QLatin1String(c.uf);
        QString codigo;
        // Short-circuit evaluation means FPAS runs only after CNAE passes, and UF only after both,
        // so each case records the first failing validator's code.
        EXPECT_NO_THROW({
            if (!e.ValidarCNAE() || !e.ValidarFPAS())
                codigo = e.CodigoErro;
            else if (!e.GetEndereco()->ValidarUF())
                codigo = e.GetEndereco()->CodigoErro;
        }) << c.cnae
           << " " << c.fpas << " " << c.uf;
        EXPECT_EQ(codigo, QLatin1String(c.esperado)) << c.cnae << " " << c.fpas << " " << c.uf;
    }
}

TEST_F(Estabelecimentos, EmpresaComAInscricaoDoResponsavelViraUmaLinhaSo)
{
    // The row starts as responsible party only (state "R") under the registration that
    // Estado(CNPJResponsavel) reads.
    InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    TEmpresa e(b.Banco());
    e.TipoInscricao = 1;
    e.Inscricao = QStringLiteral("191");
    e.RazaoSocial = QStringLiteral("ESCRITORIO CONTABIL");
    e.CNAE = QStringLiteral("6920601");
    e.FPAS = QStringLiteral("515");
    e.OpcaoSimples = 2;
    e.GetEndereco()->UF = QStringLiteral("DF");
    // Including a company over a responsible-only row updates that row instead of adding one: the
    // count stays 1 and the state becomes "A".
    ASSERT_NO_THROW(e.Incluir());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 1);
    EXPECT_EQ(Estado(CNPJResponsavel), QStringLiteral("A"));
    // NU_IBGE is where the CNAE is stored.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_IBGE FROM VTQTBG02_EMPRESA")), QStringLiteral("6920601"));

    TEmpresa outra(b.Banco());
    outra.TipoInscricao = 1;
    outra.Inscricao = QStringLiteral("191");
    // Including a second company under the same registration is refused with 0207.
    EXPECT_EQ(CodigoLancado([&] { outra.Incluir(); }), QStringLiteral("0207"));

    // Deleting it keeps the row as responsible party only.
    ASSERT_NO_THROW(e.Excluir());
    // Deletion turns the row back to "R" and clears the company columns instead of removing the
    // row.
    EXPECT_EQ(Estado(CNPJResponsavel), QStringLiteral("R"));
    EXPECT_TRUE(b.Valor(QStringLiteral("SELECT NU_IBGE FROM VTQTBG02_EMPRESA")).isEmpty());
    EXPECT_TRUE(b.Valor(QStringLiteral("SELECT NU_INSS FROM VTQTBG02_EMPRESA")).isEmpty());
}

TEST_F(Estabelecimentos, NomeComAspasFicaComoVeio)
{
    TEmpresa e(b.Banco());
    e.TipoInscricao = 1;
    e.Inscricao = QString::number(CNPJEmpresa);
    // The quote, semicolon and double hyphen must be stored and read back character for character.
    e.RazaoSocial = QStringLiteral("D'AVILA & CIA'; --");
    ASSERT_NO_THROW(e.Incluir());
    TEmpresa lida(b.Banco());
    ASSERT_TRUE(lida.CarregarEmpresa(1, CNPJEmpresa));
    EXPECT_EQ(lida.RazaoSocial, QStringLiteral("D'AVILA & CIA'; --"));
    // The registration is read back as the full 14-digit text.
    EXPECT_EQ(lida.Inscricao, QStringLiteral("11222333000181"));
}

TEST_F(Estabelecimentos, ExcluirEmpresaLevaTudoOuNada)
{
    InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    // With the account added, each of the five tables checked below holds exactly one row.
    InserirConta(b.Banco(), chave, 77, 1, "100.00");
    TEmpresa e(b.Banco());
    ASSERT_TRUE(e.CarregarEmpresa(1, CNPJEmpresa));

    // A failure in the middle of the cascade undoes the deletes before it.
    Falhar("VTQTBG04_VINCULO_EMPREGATICIO", "BEFORE DELETE");
    // The trigger makes the bond delete fail partway through the cascade, so Excluir raises a
    // database exception.
    EXPECT_THROW(e.Excluir(), EBancoDados);
    // The failure must not leave a transaction open on the shared connection.
    EXPECT_FALSE(b.Banco().InTransaction());
    for (const char* t : {"VTQTBG10_CONTA_EMPREGADO_FGTS", "VTQTBG06_INFORMACAO_RESCISAO",
                          "VTQTBG04_VINCULO_EMPREGATICIO", "VTQTBG03_EMPREGADO", "VTQTBG02_EMPRESA"})
        EXPECT_EQ(Contar(b.Banco(), QLatin1String(t)), 1) << t;

    // Once the trigger is dropped, the same loaded object can delete again, and all five tables
    // empty together.
    b.Banco().ExecuteSQL(QStringLiteral("DROP TRIGGER T_TESTE"));
    ASSERT_NO_THROW(e.Excluir());
    for (const char* t : {"VTQTBG10_CONTA_EMPREGADO_FGTS", "VTQTBG06_INFORMACAO_RESCISAO",
                          "VTQTBG04_VINCULO_EMPREGATICIO", "VTQTBG03_EMPREGADO", "VTQTBG02_EMPRESA"})
        EXPECT_EQ(Contar(b.Banco(), QLatin1String(t)), 0) << t;
}

TEST_F(Estabelecimentos, NovoResponsavelTiraOPapelDoAnterior)
{
    // State "A" makes the old responsible party also a company.
    InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ANTIGO"), QStringLiteral("A"));
    // The collection opening row points at registration 191, the current responsible party.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, '2024-05-20')"));
    TResponsavel r(b.Banco());
    r.TipoInscricao = 1;
    r.Inscricao = QString::number(CNPJEmpresa);
    r.RazaoSocial = QStringLiteral("NOVO ESCRITORIO");
    r.Contato = QStringLiteral("ANA");
    r.GetEndereco()->UF = QStringLiteral("SP");
    // Saving a new responsible party demotes the old one and moves the opening row to the new
    // registration.
    ASSERT_NO_THROW(r.Gravar());
    EXPECT_EQ(Estado(CNPJResponsavel), QStringLiteral("E")) << "o antigo era também empresa: continua empresa";
    EXPECT_EQ(Estado(CNPJEmpresa), QStringLiteral("R"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG01_ABERTURA_RECOLHIMENTO")),
              QString::number(CNPJEmpresa));

    // Back to the first one, which exists as a company: it becomes "A"; the
    // responsible-only row is deleted.
    TResponsavel volta(b.Banco());
    volta.TipoInscricao = 1;
    volta.Inscricao = QStringLiteral("191");
    volta.RazaoSocial = QStringLiteral("ANTIGO");
    ASSERT_NO_THROW(volta.Gravar());
    EXPECT_EQ(Estado(CNPJResponsavel), QStringLiteral("A"));
    EXPECT_EQ(Estado(CNPJEmpresa), QString());

    TResponsavel lido(b.Banco());
    lido.CarregarResponsavel();
    // The formatted registration is zero-padded to 14 digits, so 191 becomes "00000000000191".
    EXPECT_EQ(lido.InscricaoFormatada(), QStringLiteral("00000000000191"));
}

TEST_F(Estabelecimentos, DataDePagamentoInsereDepoisAtualiza)
{
    // The first save inserts the opening row and the second updates it, so there is one row
    // holding the later date.
    TResponsavel r(b.Banco());
    r.TipoInscricao = 1;
    r.Inscricao = QStringLiteral("191");
    r.DataRecolhimento = EncodeDate(2024, 5, 20);
    ASSERT_NO_THROW(r.GravarDataPagamento());
    r.DataRecolhimento = EncodeDate(2024, 5, 21);
    ASSERT_NO_THROW(r.GravarDataPagamento());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")), 1);
    // The stored date comes back as dd/MM/yyyy text.
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO")),
              QStringLiteral("21/05/2024"));
}

TEST_F(Estabelecimentos, BancoIndisponivelLancaEBancoDados)
{
    // Each operation gets a fresh object on this connection, so no state from one call reaches the
    // next.
    TIbxUtils semConexao; // never connected: every statement fails in the engine layer
    const auto empresa = [&] {
        auto e = std::make_unique<TEmpresa>(semConexao);
        e->TipoInscricao = 1;
        e->Inscricao = QString::number(CNPJEmpresa);
        e->CNAE = QStringLiteral("6920601");
        e->FPAS = QStringLiteral("515");
        e->GetEndereco()->UF = QStringLiteral("DF");
        return e;
    };
    const auto responsavel = [&] {
        auto r = std::make_unique<TResponsavel>(semConexao);
        r->TipoInscricao = 1;
        r->Inscricao = QStringLiteral("191");
        r->DataRecolhimento = EncodeDate(2024, 5, 20);
        return r;
    };
    const auto alteracao = [&] { return AlteracaoDeNome(semConexao, ChavePadrao(), 501); };
    // Validators are listed too, since they query tables; every operation must raise EBancoDados,
    // not ENegocio or any other type.
    const std::vector<std::pair<const char*, std::function<void()>>> operacoes{
        {"CarregarEmpresa", [&] { empresa()->CarregarEmpresa(1, CNPJEmpresa); }},
        {"CarregarTodas", [&] { empresa()->CarregarTodas(); }},
        {"PesquisarPorNome", [&] { empresa()->PesquisarPorNome(QStringLiteral("A")); }},
        {"CarregarComSaldo", [&] { empresa()->CarregarComSaldo(1, false, QString(), 0, CNPJEmpresa); }},
        {"ValidarCNAE", [&] { empresa()->ValidarCNAE(); }},
        {"ValidarFPAS", [&] { empresa()->ValidarFPAS(); }},
        {"ValidarSimples", [&] { empresa()->ValidarSimples(); }},
        {"ValidarUF", [&] { empresa()->GetEndereco()->ValidarUF(); }},
        {"TEmpresa::Incluir", [&] { empresa()->Incluir(); }},
        {"TEmpresa::Alterar", [&] { empresa()->Alterar(); }},
        {"TEmpresa::Excluir", [&] { empresa()->Excluir(); }},
        {"Carregar", [&] { responsavel()->Carregar(1, 191); }},
        {"CarregarResponsavel", [&] { responsavel()->CarregarResponsavel(); }},
        {"TResponsavel::Incluir", [&] { responsavel()->Incluir(); }},
        {"Gravar", [&] { responsavel()->Gravar(); }},
        {"GravarDataPagamento", [&] { responsavel()->GravarDataPagamento(); }},
        {"TAlteracaoCadastral::Incluir", [&] { alteracao()->Incluir(); }},
        {"TAlteracaoCadastral::Alterar", [&] { alteracao()->Alterar(); }},
        {"TAlteracaoCadastral::Excluir", [&] { alteracao()->Excluir(false); }},
        {"NomeConfere", [&] { alteracao()->NomeConfere(QStringLiteral("JOSE"), PISValido); }},
        {"ExisteDivergenciaNome", [&] { alteracao()->ExisteDivergenciaNome(); }},
        {"Confirmar",
         [&] {
             alteracao()->Confirmar(1, 1, QStringLiteral("N"), QStringLiteral("JOSE"), EncodeDate(2015, 3, 2),
                                    PISValido, CNPJEmpresa);
         }},
    };
    for (const auto& [nome, operacao] : operacoes)
        EXPECT_THROW(operacao(), EBancoDados) << nome;
}

TEST_F(Estabelecimentos, NovoResponsavelQueFalhaNoMeioNaoMudaNada)
{
    InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ANTIGO"), QStringLiteral("A"));
    // The old party holds the opening row before the handover is attempted.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO VALUES (1, 191, '2024-05-20')"));
    // The opening moves to the new party after its row was inserted: fail there.
    Falhar("VTQTBG01_ABERTURA_RECOLHIMENTO", "BEFORE UPDATE");
    TResponsavel r(b.Banco());
    r.TipoInscricao = 1;
    r.Inscricao = QString::number(CNPJEmpresa);
    r.RazaoSocial = QStringLiteral("NOVO ESCRITORIO");
    // The failure comes after the new party's row was inserted, which makes this a test of
    // rollback, not of validation.
    EXPECT_THROW(r.Gravar(), EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
    // A count of one shows that the inserted row was undone along with the rest of the handover.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 1);
    EXPECT_EQ(Estado(CNPJResponsavel), QStringLiteral("A"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_INSCRICAO FROM VTQTBG01_ABERTURA_RECOLHIMENTO")),
              QStringLiteral("191"));
}

TEST_F(Estabelecimentos, LinhaQueNaoExisteParaAOperacaoCom0144)
{
    TEmpresa ausente(b.Banco());
    // Loading a missing company returns false instead of raising.
    EXPECT_FALSE(ausente.CarregarEmpresa(1, CNPJEmpresa));
    ausente.TipoInscricao = 1;
    ausente.Inscricao = QString::number(CNPJEmpresa);
    ausente.RazaoSocial = QStringLiteral("NINGUEM");
    // Changing or deleting a missing company is refused with 0144.
    EXPECT_EQ(CodigoLancado([&] { ausente.Alterar(); }), QStringLiteral("0144"));
    EXPECT_EQ(CodigoLancado([&] { ausente.Excluir(); }), QStringLiteral("0144"));
    // A row that is only the responsible party is no company to delete.
    InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
    TEmpresa soResponsavel(b.Banco());
    soResponsavel.TipoInscricao = 1;
    soResponsavel.Inscricao = QStringLiteral("191");
    // A row in state "R" does not load as a company, and deleting it is refused while its state
    // stays "R".
    EXPECT_FALSE(soResponsavel.CarregarEmpresa(1, CNPJResponsavel));
    EXPECT_EQ(CodigoLancado([&] { soResponsavel.Excluir(); }), QStringLiteral("0144"));
    EXPECT_EQ(Estado(CNPJResponsavel), QStringLiteral("R"));

    const TChaveVinculo chave = ChavePadrao();
    // No change row was ever included for this bond, so Alterar finds nothing to update and
    // reports 0144.
    EXPECT_EQ(CodigoLancado([&] { AlteracaoDeNome(b.Banco(), chave, 501)->Alterar(); }), QStringLiteral("0144"));
    EXPECT_EQ(CodigoLancado([&] {
                  TAlteracaoCadastral(b.Banco()).Confirmar(1, 1, QStringLiteral("N"), QStringLiteral("JOSE SILVA"),
                                                           chave.DataAdmissao, chave.PIS, chave.Inscricao);
              }),
              QStringLiteral("0144"))
        << "no worker with the PIS to rename";
}

TEST_F(Estabelecimentos, DivergenciaQueFalhaNoMeioMantemONome)
{
    InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    const auto a = AlteracaoDeNome(b.Banco(), chave, 501);
    // The pending change is stored first, and Alterar then rewrites its previous-content field.
    a->Incluir();
    a->ConteudoAnterior = QStringLiteral("JOSE SILVA");
    ASSERT_NO_THROW(a->Alterar());
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT DE_CONTEUDO_ANTERIOR FROM VTQTBG05_ALTERACAO_CADASTRAL")),
              QStringLiteral("JOSE SILVA"));

    // The rename is stored before the change rows go: a failing delete undoes it.
    Falhar("VTQTBG05_ALTERACAO_CADASTRAL", "BEFORE DELETE");
    EXPECT_THROW(a->Confirmar(1, 1, QStringLiteral("N"), QStringLiteral("JOSE SILVA"), chave.DataAdmissao, chave.PIS,
                              CNPJEmpresa),
                 EBancoDados);
    // After the rollback, the worker keeps the scenario's name and the one pending change row is
    // still there.
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO")), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL")), 1);
}
