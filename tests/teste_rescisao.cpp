/*
 * Tests the rescission rules for one bond. The fixture stores one establishment and one worker,
 * and builds unstored TComplementoSaldo objects for that bond. A complement's deposit is 8 % of
 * the remuneration, cut to cents, converted through past currency changes and raised by a JAM
 * index when late. Storing or deleting complements keeps the rescission's deposit total in step,
 * and the delete is undone when the total fails. Other tests drive TRescisao through a TVinculo,
 * clear computed values with LimparCalculo and settle name divergences between accounts.
 */
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "model/DivergenciaNome.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TComplementoSaldo.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/Falhas.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// Every literal passed here uses a dot as the decimal separator.
Decimal V(const char* texto) { return *Decimal::Ler(QString::fromLatin1(texto)); }

class Rescisao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with establishment 1 of CNPJEmpresa and the default worker; chave is
        // the bond that every complement below belongs to.
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    }
    std::unique_ptr<TComplementoSaldo> Complemento(const char* ano, const char* mes, const char* remuneracao)
    {
        // The complement number is always 1, and nothing is stored until Incluir, so several
        // objects may describe the same competence.
        auto c = std::make_unique<TComplementoSaldo>(b.Banco());
        c->Chave = chave;
        c->NumeroComplemento = QStringLiteral("1");
        c->AnoCompetencia = QLatin1String(ano);
        c->MesCompetencia = QLatin1String(mes);
        c->Remuneracao = V(remuneracao);
        return c;
    }
    BancoTeste b;
    TChaveVinculo chave;
};

} // namespace

TEST_F(Rescisao, DepositoDoComplementoTruncaEConverteMoeda)
{
    // Equal remunerations in 2020 and July 1994 give the same 80.00; only older competences are
    // divided further, and results are compared as Decimal values.
    const struct {
        const char *ano, *mes, *remuneracao, *deposito;
    } casos[] = {
        {"2020", "01", "1000.00", "80.00"},         {"2020", "01", "1234.57", "98.76"}, // 98.7656 cut, not rounded
        {"1994", "07", "1000.00", "80.00"},         // after the last currency change
        {"1994", "06", "27500.00", "0.80"},         // 2200.00 / 2750
        {"1985", "06", "1000000000000.00", "0.02"}, // 80000000000 / 1000 / 1000 / 1000 / 2750 = 0.029
    };
    for (const auto& c : casos) {
        auto complemento = Complemento(c.ano, c.mes, c.remuneracao);
        EXPECT_EQ(complemento->CalcularDeposito(), V(c.deposito)) << c.ano << c.mes;
    }
    // ConverterMoeda takes the competence as a YYYYMM number. January 1987 needs one division by
    // 1000 fewer than June 1985: 80000000000 / 1000 / 1000 / 2750 = 29.0909, kept as 29.09.
    EXPECT_EQ(TComplementoSaldo::ConverterMoeda(V("80000000000"), 198506), V("0.02"));
    EXPECT_EQ(TComplementoSaldo::ConverterMoeda(V("80000000000"), 198701), V("29.09")); // three conversions
}

TEST_F(Rescisao, DepositoAtrasadoSomaJAMDoIndice)
{
    // Edital of May 2024: deposits due by June's 10th are late and take JAM.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                        "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_MAIOR_0971) VALUES "
                                        "('2024-05-02', '2024-04-01', 0.123456789)"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                        "DT_RECOLHIMENTO_PRORATA) VALUES ('2024-05-02', '2024-05-13')"));
    auto abril = Complemento("2024", "04", "1000.00");
    // CarregaRelacionados is set where the index lookup is expected to take part.
    abril->CarregaRelacionados = true;
    // 80.00 + 0.123456789 * 80.00 (9.87654312 cut to 9.87)
    EXPECT_EQ(abril->CalcularDeposito(), V("89.87"));

    auto maio = Complemento("2024", "05", "1000.00");
    EXPECT_EQ(maio->CalcularDeposito(), V("80.00")) << "vence depois do mês do edital: sem JAM";

    // A late competence without an index row takes no JAM; the lookup records 372
    // with the competence for the movement's report.
    auto marco = Complemento("2024", "03", "1000.00");
    marco->CarregaRelacionados = true;
    // March has a prorata row but no index row, so the deposit stays 80.00. Message 372 is
    // recorded for file 3, with 032024 written as month then year.
    EXPECT_EQ(marco->CalcularDeposito(), V("80.00"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT TRIM(DE_CONTEUDO_CAMPO) FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE "
                                     "NU_MENSAGEM = 372 AND NU_ARQUIVO = 3")),
              QStringLiteral("032024"));
}

// The missing index cannot be recorded: the database's failure goes up with
// its cause, never as a deposit that cannot be computed (0372), and nothing
// of the complement is stored.
TEST_F(Rescisao, FalhaDoBancoNoDepositoNaoViraSemDeposito)
{
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                        "DT_RECOLHIMENTO_PRORATA) VALUES ('2024-05-02', '2024-05-13')"));
    // Only the prorata row is stored, so March needs the missing-index record, and the INSERT of
    // that record is made to fail.
    FazerFalhar(b.Banco(), QStringLiteral("VTQTBG18_INCONSISTENCIA_ARQUIVO"), QStringLiteral("INSERT"));
    auto marco = Complemento("2024", "03", "1000.00");
    marco->CarregaRelacionados = true;
    try {
        // Incluir must let EBancoDados through, CodigoErro must not read 0372, and no complement
        // row may be left.
        marco->Incluir();
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const EBancoDados& e) {
        EXPECT_TRUE(MensagemExcecao(e).contains(QLatin1String("falha provocada"))) << MensagemExcecao(e).toStdString();
    }
    EXPECT_NE(marco->CodigoErro, QStringLiteral("0372"));
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO")), 0);
}

TEST_F(Rescisao, IncluirComplementosSomaNaRescisao)
{
    // January and February of 2020 each deposit 80.00.
    for (const char* mes : {"01", "02"}) {
        auto c = Complemento("2020", mes, "1000.00");
        ASSERT_TRUE(c->Incluir());
    }
    // The total is summed from the stored complements, not from this object's zero remuneration:
    // 80 + 80 = 160.
    auto total = Complemento("2020", "01", "0");
    total->AtualizarTotalRescisao();
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM VTQTBG06_INFORMACAO_RESCISAO")),
              QStringLiteral("160"));

    auto um = Complemento("2020", "02", "0");
    // Excluir(false, true) removes only February, and the total drops to 80. ExisteComplemento
    // still answers true because January is stored, so it looks at the bond rather than this
    // competence.
    um->Excluir(false, true);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO FROM VTQTBG06_INFORMACAO_RESCISAO")),
              QStringLiteral("80"));
    EXPECT_TRUE(um->ExisteComplemento());

    // Remuneration changed behind the object's back: the batch recomputes.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 1"));
    TComplementoSaldo lote(b.Banco());
    // Recalcular works from the stored remuneration and ignores the stored deposit, bringing the
    // deposit of 1 back to 80.
    lote.Recalcular(-1, -1, -1, 0, DataNula);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT VR_DEPOSITO FROM VTQTBG07_COMPLEMENTO_SALDO")), QStringLiteral("80"));
}

TEST_F(Rescisao, ComplementoAusenteOuFalhaDoBanco)
{
    // Returns the ENegocio code, or "nenhum" when the call does not throw; any other exception
    // escapes to the test.
    const auto codigo = [](auto&& operacao) {
        try {
            operacao();
        } catch (const ENegocio& e) {
            return e.Codigo();
        }
        return QStringLiteral("nenhum");
    };
    // A competence that is not stored cannot be changed nor deleted.
    auto ausente = Complemento("2020", "03", "1000.00");
    // March 2020 was never stored, so both a change and a single delete raise 0144.
    EXPECT_EQ(codigo([&] { ausente->AtualizarDeposito(); }), QStringLiteral("0144"));
    EXPECT_EQ(codigo([&] { ausente->Excluir(false, true); }), QStringLiteral("0144"));
    // Deleting all of the bond's complements when none is stored raises nothing.
    ausente->Excluir(true, true); // the bond's complements, none stored

    // The rescission's total fails after the delete: the competence stays.
    ASSERT_TRUE(Complemento("2020", "01", "1000.00")->Incluir());
    // With the total's UPDATE forced to fail, the delete throws EBancoDados, no transaction is
    // left open and the January row is still there.
    FazerFalhar(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"), QStringLiteral("UPDATE"));
    EXPECT_THROW(Complemento("2020", "01", "0")->Excluir(false, true), EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO")), 1);

    // Without the rate table a complement once computed deposits of zero.
    TIbxUtils perdido;
    // Building a TComplementoSaldo on a TIbxUtils with no database throws EBancoDados at
    // construction.
    EXPECT_THROW(TComplementoSaldo{perdido}, EBancoDados);
}

TEST_F(Rescisao, RegrasDaCompetenciaDoComplemento)
{
    // An empty code means ValidarCompetencia(true) passed. Month 13 and the two-digit year 24
    // share 0034, while 0/0 and an empty year report nothing.
    const struct {
        const char *ano, *mes;
        const char* codigo;
    } casos[] = {
        {"1966", "12", "0102"}, {"2024", "04", ""},   {"2024", "05", "0411"}, {"2015", "02", "0395"},
        {"2024", "13", "0034"}, {"24", "01", "0034"}, {"0", "0", ""},         {"", "05", ""},
    };
    for (const auto& c : casos) {
        auto complemento = Complemento(c.ano, c.mes, "1.00");
        complemento->CarregaRelacionados = true;
        complemento->ValidarCompetencia(true);
        EXPECT_EQ(complemento->CodigoErro, QLatin1String(c.codigo)) << c.ano << "/" << c.mes;
    }
    auto novo = Complemento("2020", "01", "1");
    ASSERT_TRUE(novo->Incluir());
    // Takes month, year and value in that order, with the value written with a decimal comma; the
    // object's own competence is empty.
    const auto nova = [&](const char* mes, const char* ano, const char* valor) {
        auto c = Complemento("", "", "0");
        c->CarregaRelacionados = true;
        c->ValidarNovaCompetencia(QLatin1String(mes), QLatin1String(ano), QLatin1String(valor));
        return c->CodigoErro;
    };
    // An empty month gives 0278, an empty year 0279 and a zero value 0274. Month 1 of 2020, which
    // novo has just stored, gives 0292, while month 2 passes with 1.234,56.
    EXPECT_EQ(nova("", "2020", "1,00"), QStringLiteral("0278"));
    EXPECT_EQ(nova("1", "", "1,00"), QStringLiteral("0279"));
    EXPECT_EQ(nova("1", "2020", "0,00"), QStringLiteral("0274"));
    EXPECT_EQ(nova("1", "2020", "5,00"), QStringLiteral("0292"));
    EXPECT_EQ(nova("2", "2020", "1.234,56"), QString());
}

TEST_F(Rescisao, MinimoDaAliquotaEValoresDoDissidio)
{
    // The fixture worker's bond has movement I1 dated 15 April 2024, and related data is not
    // loaded.
    TVinculo v(b.Banco());
    v.CarregaRelacionados = false;
    v.DefinirChave(chave);
    v.CodigoMovimentacao = QStringLiteral("I1");
    v.DataAdmissao = chave.DataAdmissao;
    v.DataMovimentacao = EncodeDate(2024, 4, 15);
    TRescisao* r = v.GetRescisao();
    // The same answers when the rate rows read are kept for the next bonds.
    TAliquotasVigentes guardadas;
    // Runs once with nullptr, reading the rates on each check, and once with guardadas, which
    // keeps the rows read; both passes must give the same codes.
    for (TAliquotasVigentes* aliquotas : {static_cast<TAliquotasVigentes*>(nullptr), &guardadas}) {
        SCOPED_TRACE(aliquotas ? "guardadas" : "lidas");
        r->DefinirAliquotas(aliquotas);
        // Both copies of the category are set, so the pass does not depend on which one the check
        // reads.
        v.Categoria = r->Chave.Categoria = chave.Categoria;
        r->RemuneracaoRescisao = V("0.10"); // below the 0.13 of an 8 % category
        EXPECT_FALSE(r->ValidarRemuneracaoRescisao());
        EXPECT_EQ(r->CodigoErro, QStringLiteral("0448"));
        r->RemuneracaoRescisao = V("0.13");
        EXPECT_TRUE(r->ValidarRemuneracaoRescisao());
        v.Categoria = 7; // 2 %
        r->Chave.Categoria = 7;
        r->RemuneracaoRescisao = V("0.40");
        EXPECT_FALSE(r->ValidarRemuneracaoRescisao());
        EXPECT_EQ(r->CodigoErro, QStringLiteral("0447"));
        // Only the bond's category changes here; category 9 has no rate rows, so 0.40 passes.
        v.Categoria = 9; // no rate rows
        EXPECT_TRUE(r->ValidarRemuneracaoRescisao());
    }

    // A value without a date gives 0191 and a date without a value gives 0136. A dissidio dated on
    // the movement date itself fails ValidarDataDissidio with 0409.
    r->ValorDissidio = V("10.00");
    EXPECT_FALSE(r->ValidarValorDissidio());
    EXPECT_EQ(r->CodigoErro, QStringLiteral("0191"));
    r->ValorDissidio = Decimal();
    r->DataDissidio = EncodeDate(2024, 5, 1);
    EXPECT_FALSE(r->ValidarValorDissidio());
    EXPECT_EQ(r->CodigoErro, QStringLiteral("0136"));
    r->DataDissidio = EncodeDate(2024, 4, 15);
    EXPECT_FALSE(r->ValidarDataDissidio());
    EXPECT_EQ(r->CodigoErro, QStringLiteral("0409"));

    // Lower-case p is taken as a percentage type, and 101 fails with 0378; type N passes and
    // clears the value to zero.
    r->TipoPensao = QStringLiteral("p");
    r->ValorPensao = V("101");
    EXPECT_FALSE(r->ValidarPercentualPensao());
    EXPECT_EQ(r->CodigoErro, QStringLiteral("0378"));
    r->TipoPensao = QStringLiteral("N");
    EXPECT_TRUE(r->ValidarPensaoValor());
    EXPECT_TRUE(r->ValorPensao.EhZero());

    // With movement I3 and every value zero, the flag true gives 0455 and false gives 0225.
    v.CodigoMovimentacao = QStringLiteral("I3");
    r->RemuneracaoAnterior = r->RemuneracaoRescisao = r->ValorAvisoPrevio = Decimal();
    EXPECT_FALSE(r->ValidarValoresTermino(true));
    EXPECT_EQ(r->CodigoErro, QStringLiteral("0455"));
    EXPECT_FALSE(r->ValidarValoresTermino(false));
    EXPECT_EQ(r->CodigoErro, QStringLiteral("0225"));
}

TEST_F(Rescisao, LinhaAusenteEFalhaDoBanco)
{
    TRescisao r(b.Banco());
    // Loading the bond's row reads a previous remuneration of 3000. A bond with another PIS
    // returns false and clears what the first load set.
    ASSERT_TRUE(r.CarregarRescisao(chave));
    EXPECT_EQ(r.RemuneracaoAnterior, V("3000"));
    TChaveVinculo outra = chave;
    outra.PIS = OutroPISValido;
    EXPECT_FALSE(r.CarregarRescisao(outra));
    EXPECT_TRUE(r.RemuneracaoAnterior.EhZero()) << "nada da linha anterior fica";

    // The minimum of a remuneration cannot be checked: a failure, not a passed rule.
    b.Banco().ExecuteSQL(QStringLiteral("DROP TABLE VTQTBT14_ALIQUOTA_CALCULO_DPSTO"));
    TVinculo v(b.Banco());
    v.CarregaRelacionados = false;
    v.DefinirChave(chave);
    v.DataMovimentacao = EncodeDate(2024, 4, 15);
    v.GetRescisao()->RemuneracaoRescisao = V("0.10");
    EXPECT_THROW(v.GetRescisao()->ValidarRemuneracaoRescisao(), EBancoDados);
}

TEST_F(Rescisao, LimparCalculoSoDeVinculosFechados)
{
    // Category 11 needs its own category row before the worker is inserted.
    TChaveVinculo outro = ChavePadrao(CNPJEmpresa, OutroPISValido);
    outro.Categoria = 11; // two digits: still matched exactly
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT04_CATEGORIA_EMPREGADO VALUES (11, 'TESTE', 'S')"));
    InserirTrabalhador(b.Banco(), outro);
    // Both workers' rescission rows get a deposit of 120 and a JAM of 5 before any clearing.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 120, "
                                        "VR_JAM_SALDO_RESCISORIO = 5"));
    DefinirEstado(b.Banco(), outro, 2);
    const auto deposito = [&](const TChaveVinculo& k) {
        return Coluna(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"), QStringLiteral("VR_DEPOSITO_RESCISAO"),
                      k);
    };
    TRescisao r(b.Banco());
    // With outro in state 2, this filter of -1, -1, -1, 0 and a null date clears only outro; chave
    // keeps 120.
    r.LimparCalculo({-1, -1, -1, 0, DataNula});
    EXPECT_TRUE(deposito(outro).isEmpty());
    EXPECT_EQ(deposito(chave), QStringLiteral("120"));

    // One bond, or one company: only closed bonds of the filter.
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 120"));
    // chave moves to state 3, and both deposits are back at 120.
    DefinirEstado(b.Banco(), chave, 3);
    TChaveVinculo categoria1 = outro;
    categoria1.Categoria = 1;
    // Category 1 does not match outro's 11, so nothing is cleared; outro's own key then clears
    // only outro.
    r.LimparCalculo(categoria1);
    EXPECT_EQ(deposito(outro), QStringLiteral("120")) << "category 11 is not category 1";
    r.LimparCalculo(outro);
    EXPECT_TRUE(deposito(outro).isEmpty());
    EXPECT_EQ(deposito(chave), QStringLiteral("120"));
    // A company filter with another inscription leaves chave alone; CNPJEmpresa clears it, so
    // state 3 counts as well.
    r.LimparCalculo({1, CNPJEmpresa + 1, -1});
    EXPECT_EQ(deposito(chave), QStringLiteral("120"));
    r.LimparCalculo({1, CNPJEmpresa, -1});
    EXPECT_TRUE(deposito(chave).isEmpty());
}

TEST_F(Rescisao, DivergenciaDeNome)
{
    // Two accounts of the same worker carry different names.
    InserirConta(b.Banco(), chave, 501, 1, "10.00", QStringLiteral("JOSE DA SILVA"));
    InserirConta(b.Banco(), chave, 502, 1, "20.00", QStringLiteral("JOSE SILVA"));
    // Each alteration points at one account, so two divergences are stored, one per account.
    for (qint64 conta : {501, 502}) {
        TAlteracaoCadastral a(b.Banco());
        a.TipoInscricao = QStringLiteral("1");
        a.Inscricao = QString::number(CNPJEmpresa);
        a.PIS = QString::number(chave.PIS);
        a.Categoria = QStringLiteral("1");
        a.DataAdmissao = chave.DataAdmissao;
        a.TipoAlteracao = TAlteracaoCadastral::AlteracaoNome;
        a.ConteudoAnterior = QStringLiteral("JOSE SILVA");
        a.Confirmacao = QStringLiteral("N");
        a.NumeroEmpregadoVorna = conta;
        ASSERT_NO_THROW(a.Incluir()) << "uma divergência por conta";
        EXPECT_TRUE(a.ExisteDivergenciaNome());
    }
    TAlteracaoCadastral a(b.Banco());
    // "Sim": keeps the registered name and confirms the account that carries the other one.
    ASSERT_NO_THROW(a.Confirmar(1, 1, QStringLiteral("S"), QStringLiteral("JOSE SILVA"), chave.DataAdmissao, chave.PIS,
                                CNPJEmpresa));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL")), 1);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NU_EMPREGADO_VORNA_ALT_CDSTL FROM VTQTBG05_ALTERACAO_CADASTRAL "
                                     "WHERE IC_CONFIRMACAO = 'S'")),
              QStringLiteral("502"));
    EXPECT_TRUE(a.NomeConfere(QStringLiteral("jose da silva"), chave.PIS));

    // "Não": the worker takes the operator's name and the rows go.
    ASSERT_NO_THROW(a.Confirmar(1, 1, QStringLiteral("N"), QStringLiteral("JOSE SILVA"), chave.DataAdmissao, chave.PIS,
                                CNPJEmpresa));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO")), QStringLiteral("JOSE SILVA"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG05_ALTERACAO_CADASTRAL")), 0);
}

// Only the operator's name, which the worker would take, must pass the
// worker-name rule; keeping the registered name stores the change as it came.
TEST_F(Rescisao, DecisaoDaDivergenciaDeNome)
{
    // For refused cases nomeGravado holds the expected ENegocio code instead of a name. The
    // operator's name is trimmed before it is stored, and a digit or an empty name is refused with
    // 0093.
    const struct {
        TEscolhaDivergencia escolha;
        const char* nome;
        const char* escolhaGravada; // empty: refused
        const char* nomeGravado;
    } casos[] = {
        {TEscolhaDivergencia::NomeOperadora, "JOSE SOUZA ", "N", "JOSE SOUZA"},
        {TEscolhaDivergencia::NomeOperadora, "JOSE 2", "", "0093"},
        {TEscolhaDivergencia::NomeOperadora, "", "", "0093"},
        {TEscolhaDivergencia::NomeCadastrado, "JOSE 2", "S", "JOSE 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome);
        if (*c.escolhaGravada == 0) {
            try {
                DecidirDivergenciaNome(b.Banco(), c.escolha, nome);
                ADD_FAILURE() << "aceito";
            } catch (const ENegocio& e) {
                EXPECT_EQ(e.Codigo(), QLatin1String(c.nomeGravado));
            }
            continue;
        }
        const TResolucaoDivergencia r = DecidirDivergenciaNome(b.Banco(), c.escolha, nome);
        EXPECT_EQ(r.Escolha, QLatin1String(c.escolhaGravada));
        EXPECT_EQ(r.Nome, QLatin1String(c.nomeGravado));
    }
}
