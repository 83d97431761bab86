#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "model/TEmpresa.h"
#include "model/TInconsistencia.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

class Vinculos : public ::testing::Test {
protected:
    void SetUp() override
    {
        InserirEstabelecimento(b.Banco(), 1, CNPJResponsavel, QStringLiteral("ESCRITORIO"), QStringLiteral("R"));
        InserirEstabelecimento(b.Banco(), 1, CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
    }
    // A valid worker changed by `ajustar`, then `verificar` run; the code left.
    QString Codigo(const std::function<void(TTrabalhador&, TVinculo&)>& ajustar,
                   const std::function<bool(TTrabalhador&, TVinculo&)>& verificar)
    {
        auto t = TrabalhadorValido(b.Banco(), ChavePadrao());
        TVinculo* v = t->GetVinculo();
        v->GetEmpresa()->FPAS = QStringLiteral("515");
        ajustar(*t, *v);
        if (verificar(*t, *v))
            return {};
        return t->CodigoErro.isEmpty() ? v->CodigoErro : t->CodigoErro;
    }
    BancoTeste b;
};

using T = TTrabalhador;
using V = TVinculo;

// One rule: how a valid worker is changed, the check run, the code expected.
struct CasoRegra {
    const char* nome;
    std::function<void(T&, V&)> ajustar;
    std::function<bool(T&, V&)> verificar;
    const char* codigo;
};
TDateTime D(int a, int m, int d) { return EncodeDate(a, m, d); }

// Tables that hang from a bond.
const char* const TabelasDoVinculo[] = {"VTQTBG10_CONTA_EMPREGADO_FGTS", "VTQTBG07_COMPLEMENTO_SALDO",
                                        "VTQTBG06_INFORMACAO_RESCISAO", "VTQTBG05_ALTERACAO_CADASTRAL",
                                        "VTQTBG04_VINCULO_EMPREGATICIO"};

// The message number of the ENegocio an operation raised; empty when it raised none.
QString CodigoDe(const std::function<void()>& operacao)
{
    try {
        operacao();
    } catch (const ENegocio& e) {
        return e.Codigo();
    }
    return {};
}

void InserirComplemento(TIbxUtils& banco, const TChaveVinculo& chave)
{
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (") + TChaveVinculo::Colunas()
                         + QStringLiteral(", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO) VALUES (")
                         + TChaveVinculo::Marcas() + QStringLiteral(", '1', 2020, 1, 100)"),
                     chave.Parametros());
}

// Makes every statement of the event on the table fail (where the condition holds).
void FalharAo(TIbxUtils& banco, const QString& evento, const QString& tabela,
              const QString& condicao = QStringLiteral("1 = 1"))
{
    banco.ExecuteSQL(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'"));
    banco.ExecuteSQL(QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR ") + tabela + u' ' + evento
                     + QStringLiteral(" AS BEGIN IF (") + condicao
                     + QStringLiteral(") THEN EXCEPTION E_FALHA_TESTE; END"));
}

} // namespace

TEST_F(Vinculos, RegrasDoTrabalhador)
{
    const CasoRegra casos[] = {
        {"PIS dummy", [](T& t, V&) { t.PIS = QStringLiteral("12345678900"); }, [](T& t, V&) { return t.ValidarPIS(); },
         "0109"},
        {"PIS 1000000000", [](T& t, V&) { t.PIS = QStringLiteral("10000000000"); },
         [](T& t, V&) { return t.ValidarPIS(); }, "0109"},
        {"nome com dígito", [](T& t, V&) { t.Nome = QStringLiteral("JOSE 2 SILVA"); },
         [](T& t, V&) { return t.ValidarNome(); }, "0093"},
        {"nome acentuado", [](T& t, V&) { t.Nome = QStringLiteral("JOSÉ SILVA"); },
         [](T& t, V&) { return t.ValidarNome(); }, "0093"},
        {"CTPS vazia cat 1", [](T& t, V&) { t.CTPS.clear(); }, [](T& t, V&) { return t.ValidarCTPS(true); }, "0098"},
        {"CTPS cat 5 com número", [](T& t, V& v) { v.Categoria = 5; }, [](T& t, V&) { return t.ValidarCTPS(true); },
         "0100"},
        {"CTPS cat 5 vazia",
         [](T& t, V& v) {
             v.Categoria = 5;
             t.CTPS.clear();
         },
         [](T& t, V&) { return t.ValidarCTPS(true); }, ""},
        {"CTPS repetida", [](T& t, V&) { t.CTPS = QStringLiteral("1111111"); },
         [](T& t, V&) { return t.ValidarCTPS(true); }, "0099"},
        {"CTPS zero", [](T& t, V&) { t.CTPS = QStringLiteral("0000000"); },
         [](T& t, V&) { return t.ValidarCTPS(true); }, "0099"},
        {"série cat 5", [](T& t, V& v) { v.Categoria = 5; }, [](T& t, V&) { return t.ValidarSerieCTPS(true); }, "0120"},
        {"série zero", [](T& t, V&) { t.SerieCTPS = QStringLiteral("00000"); },
         [](T& t, V&) { return t.ValidarSerieCTPS(true); }, "0118"},
        {"sexo 0", [](T& t, V&) { t.Sexo = 0; }, [](T& t, V&) { return t.ValidarSexo(); }, "0121"},
        {"sexo 3", [](T& t, V&) { t.Sexo = 3; }, [](T& t, V&) { return t.ValidarSexo(); }, "0122"},
        {"nascimento vazio", [](T& t, V&) { t.DataNascimento = DataNula; },
         [](T& t, V&) { return t.ValidarDataNascimento(); }, "0329"},
        {"nascimento 1899", [](T& t, V&) { t.DataNascimento = D(1899, 5, 1); },
         [](T& t, V&) { return t.ValidarDataNascimento(); }, "0053"},
        {"grau inexistente", [](T& t, V&) { t.GrauInstrucao = QStringLiteral("99"); },
         [](T& t, V&) { return t.ValidarGrauInstrucao(); }, "0072"},
        {"CPF errado", [](T& t, V&) { t.CPF = QStringLiteral("52998224724"); }, [](T& t, V&) { return t.ValidarCPF(); },
         "0038"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Codigo(c.ajustar, c.verificar), QLatin1String(c.codigo)) << c.nome;
}

TEST_F(Vinculos, RegrasDoVinculo)
{
    const CasoRegra casos[] = {
        {"categoria -1", [](T&, V& v) { v.Categoria = -1; }, [](T&, V& v) { return v.ValidarCategoria(false); },
         "0014"},
        {"categoria inexistente", [](T&, V& v) { v.Categoria = 9; }, [](T&, V& v) { return v.ValidarCategoria(false); },
         "0336"},
        {"doméstico com CNPJ", [](T&, V& v) { v.Categoria = 6; }, [](T&, V& v) { return v.ValidarCategoria(false); },
         "0412"},
        {"I4 fora do doméstico", [](T&, V& v) { v.CodigoMovimentacao = QStringLiteral("I4"); },
         [](T&, V& v) { return v.ValidarCategoria(false); }, "0406"},
        {"doméstico sem FPAS 868",
         [](T&, V& v) {
             v.Categoria = 6;
             v.TipoInscricao = 2;
         },
         [](T&, V& v) { return v.ValidarCategoria(false); }, "0424"},
        {"FPAS 868 sem doméstico", [](T&, V& v) { v.GetEmpresa()->FPAS = QStringLiteral("868"); },
         [](T&, V& v) { return v.ValidarCategoria(false); }, "0431"},
        {"sem regras de FPAS", [](T&, V& v) { v.Categoria = 6; }, [](T&, V& v) { return v.ValidarCategoria(true); },
         ""},
        {"doméstico sem CBO 5121", [](T&, V& v) { v.Categoria = 6; }, [](T&, V& v) { return v.ValidarCBO(); }, "0016"},
        {"CBO 5121 em cat 1", [](T&, V& v) { v.CBO = QStringLiteral("005121"); },
         [](T&, V& v) { return v.ValidarCBO(); }, "0390"},
        {"CBO inexistente", [](T&, V& v) { v.CBO = QStringLiteral("009999"); }, [](T&, V& v) { return v.ValidarCBO(); },
         "0337"},
        {"CBO longo demais", [](T&, V& v) { v.CBO = QStringLiteral("0025210"); },
         [](T&, V& v) { return v.ValidarCBO(); }, "0337"},
        {"movimentação longa demais", [](T&, V& v) { v.CodigoMovimentacao = QStringLiteral("I11"); },
         [](T&, V& v) { return v.ValidarMovimentacao(); }, "0338"},
        {"opção vazia cat 2",
         [](T&, V& v) {
             v.Categoria = 2;
             v.DataOpcao = DataNula;
         },
         [](T&, V& v) { return v.ValidarDataOpcao(); }, "0059"},
        {"opção depois de 5/10/88",
         [](T&, V& v) {
             v.DataAdmissao = D(1988, 10, 4);
             v.DataOpcao = D(1988, 10, 6);
         },
         [](T&, V& v) { return v.ValidarDataOpcao(); }, "0058"},
        {"opção diferente da admissão",
         [](T&, V& v) {
             v.DataAdmissao = D(1988, 10, 10);
             v.DataOpcao = D(1988, 10, 11);
         },
         [](T&, V& v) { return v.ValidarDataOpcao(); }, "0056"},
        {"cat 4 antes de 1998",
         [](T&, V& v) {
             v.Categoria = 4;
             v.DataAdmissao = D(1998, 1, 21);
         },
         [](T&, V& v) { return v.ValidarDataAdmissao(false); }, "0041"},
        {"nascido depois da admissão", [](T& t, V&) { t.DataNascimento = D(2016, 1, 1); },
         [](T&, V& v) { return v.ValidarDataAdmissao(true); }, "0044"},
        {"rescisão antes da admissão",
         [](T&, V& v) {
             v.DataMovimentacao = D(2015, 3, 1);
             v.DataOpcao = D(2015, 3, 1);
         },
         [](T&, V& v) { return v.ValidarDataMovimentacao(); }, "0175"},
        {"rescisão vazia", [](T&, V& v) { v.DataMovimentacao = DataNula; },
         [](T&, V& v) { return v.ValidarDataMovimentacao(); }, "0050"},
        {"acordo antes da reforma",
         [](T&, V& v) {
             v.CodigoMovimentacao = QStringLiteral("I5");
             v.CodigoSaque = QStringLiteral("07");
             v.DataMovimentacao = D(2017, 11, 10);
         },
         [](T&, V& v) { return v.ValidarMovimentacaoAcordo(); }, "0509"},
        {"acordo sem saque 07",
         [](T&, V& v) {
             v.CodigoMovimentacao = QStringLiteral("I5");
             v.DataMovimentacao = D(2017, 11, 11);
         },
         [](T&, V& v) { return v.ValidarMovimentacaoAcordo(); }, "0511"},
        {"I6 fora da cat 4",
         [](T&, V& v) {
             v.CodigoMovimentacao = QStringLiteral("I6");
             v.CodigoSaque = QStringLiteral("07");
         },
         [](T&, V& v) { return v.ValidarMovimentacaoAcordo(); }, "0510"},
        {"I3 com aviso indenizado",
         [](T&, V& v) {
             v.CodigoMovimentacao = QStringLiteral("I3");
             v.AvisoPrevio = 2;
         },
         [](T&, V& v) { return v.ValidarAvisoPrevio(); }, "0423"},
        {"início do aviso indenizado", [](T&, V& v) { v.AvisoPrevio = 2; },
         [](T&, V& v) { return v.ValidarDataInicioAviso(); }, "0145"},
        {"início do aviso após a rescisão", [](T&, V& v) { v.DataInicioAviso = D(2024, 5, 1); },
         [](T&, V& v) { return v.ValidarDataInicioAviso(); }, "0399"},
        {"reposição inválida", [](T&, V& v) { v.ReposicaoVagas = QStringLiteral("X"); },
         [](T&, V& v) { return v.ValidarReposicaoVagas(); }, "0115"},
        {"saque inexistente", [](T&, V& v) { v.CodigoSaque = QStringLiteral("99"); },
         [](T&, V& v) { return v.ValidarCodigoSaque(); }, "0480"},
        {"saque sem combinação", [](T&, V& v) { v.CodigoSaque = QStringLiteral("02"); },
         [](T&, V& v) { return v.ValidarCodigoSaque(); }, "0480"},
        {"saque longo demais", [](T&, V& v) { v.CodigoSaque = QStringLiteral("0101"); },
         [](T&, V& v) { return v.ValidarCodigoSaque(); }, "0480"},
        {"tomador tipo 3", [](T&, V& v) { v.TipoInscricaoTomador = 3; },
         [](T&, V& v) { return v.ValidarTipoTomador(); }, "0148"},
        {"tomador CEI errado",
         [](T&, V& v) {
             v.TipoInscricaoTomador = 2;
             v.InscricaoTomador = 157132606121LL;
         },
         [](T&, V& v) { return v.ValidarInscricaoTomador(); }, "0054"},
        {"conta sem banco",
         [](T&, V& v) {
             v.Agencia = QStringLiteral("1234");
             v.Conta = QStringLiteral("555");
         },
         [](T&, V& v) { return v.ValidarBanco(); }, "0031"},
        {"banco de 2 dígitos", [](T&, V& v) { v.Banco = QStringLiteral("01"); },
         [](T&, V& v) { return v.ValidarBanco(); }, "0032"},
        {"agência zero",
         [](T&, V& v) {
             v.Banco = QStringLiteral("001");
             v.Agencia = QStringLiteral("0");
         },
         [](T&, V& v) { return v.ValidarAgencia(); }, "0023"},
        {"conta sem agência",
         [](T&, V& v) {
             v.Banco = QStringLiteral("001");
             v.Conta = QStringLiteral("555");
         },
         [](T&, V& v) { return v.ValidarConta(); }, "0023"},
        {"banco sem conta",
         [](T&, V& v) {
             v.Banco = QStringLiteral("001");
             v.Agencia = QStringLiteral("12");
         },
         [](T&, V& v) { return v.ValidarConta(); }, "0150"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Codigo(c.ajustar, c.verificar), QLatin1String(c.codigo)) << c.nome;
}

TEST_F(Vinculos, IncluirGravaTrabalhadorVinculoERescisaoJuntos)
{
    const TChaveVinculo chave = ChavePadrao();
    auto t = TrabalhadorValido(b.Banco(), chave);
    t->Nome = QStringLiteral("JOÃO D'ÁVILA");
    t->Incluir();
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 1);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"), chave), 1);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"), chave), 1);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM VTQTBG04_VINCULO_EMPREGATICIO")),
              QStringLiteral("0"));

    TTrabalhador lido(b.Banco());
    ASSERT_TRUE(lido.CarregarPorVinculo(chave));
    EXPECT_EQ(lido.Nome, QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(lido.GetVinculo()->CodigoMovimentacao, QStringLiteral("I1"));
    EXPECT_EQ(lido.GetVinculo()->GetRescisao()->RemuneracaoAnterior, *Decimal::Ler(QStringLiteral("3000")));
    TChaveVinculo outra = chave;
    outra.Categoria = 11; // the whole key counts
    EXPECT_FALSE(lido.CarregarPorVinculo(outra));

    auto repetido = TrabalhadorValido(b.Banco(), chave);
    repetido->Nome = QStringLiteral("OUTRO NOME");
    EXPECT_EQ(CodigoDe([&] { repetido->Incluir(); }), QStringLiteral("0208"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO")), QStringLiteral("JOÃO D'ÁVILA"));
}

TEST_F(Vinculos, IncluirQueFalhaNaoDeixaNadaPelaMetade)
{
    auto t = TrabalhadorValido(b.Banco(), ChavePadrao());
    t->GetVinculo()->CBO = QStringLiteral("CODIGO-LONGO-DEMAIS"); // the bond's insert fails
    EXPECT_THROW(t->Incluir(), EBancoDados);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 0);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")), 0);
    EXPECT_FALSE(b.Banco().InTransaction());
}

TEST_F(Vinculos, AlterarGravaOVinculoEARescisao)
{
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    DefinirEstado(b.Banco(), chave, 1);
    auto t = TrabalhadorValido(b.Banco(), chave);
    t->Nome = QStringLiteral("JOSE ALTERADO");
    t->GetVinculo()->EstadoMovimento = 1;
    t->GetVinculo()->CodigoSaque = QStringLiteral("02");
    t->GetVinculo()->GetRescisao()->ValorAvisoPrevio = *Decimal::Ler(QStringLiteral("700.50"));
    t->Alterar(false);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO")), QStringLiteral("JOSE ALTERADO"));
    EXPECT_EQ(Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("CO_SAQUE"), chave),
              QStringLiteral("02"));
    EXPECT_EQ(Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("IC_ESTADO_MOVIMENTO"),
                     chave),
              QStringLiteral("1"));
    TRescisao r(b.Banco());
    ASSERT_TRUE(r.CarregarRescisao(chave));
    EXPECT_EQ(r.ValorAvisoPrevio, *Decimal::Ler(QStringLiteral("700.50")));

    t->GetVinculo()->CodigoSaque = QStringLiteral("01");
    t->Nome = QStringLiteral("SO O NOME");
    t->Alterar(true);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO")), QStringLiteral("SO O NOME"));
    EXPECT_EQ(Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("CO_SAQUE"), chave),
              QStringLiteral("02"));
}

TEST_F(Vinculos, LinhaQueSumiuParaAOperacaoSemGravarNada)
{
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG06_INFORMACAO_RESCISAO"));

    auto t = TrabalhadorValido(b.Banco(), chave);
    t->Nome = QStringLiteral("NOME NOVO");
    EXPECT_EQ(CodigoDe([&] { t->Alterar(false); }), QStringLiteral("0144")) << "sem a linha da rescisão";
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO")), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(CodigoDe([&] { TTrabalhador(b.Banco()).AtualizarSaldoRescisorio(chave); }), QStringLiteral("0144"));

    TChaveVinculo outra = chave;
    outra.PIS = OutroPISValido;
    EXPECT_EQ(CodigoDe([&] { TrabalhadorValido(b.Banco(), outra)->Alterar(true); }), QStringLiteral("0144"))
        << "trabalhador";
    EXPECT_EQ(CodigoDe([&] { TrabalhadorValido(b.Banco(), outra)->Excluir(false); }), QStringLiteral("0144"));
    TVinculo v(b.Banco());
    v.DefinirChave(outra);
    EXPECT_EQ(CodigoDe([&] { v.GravarValidacao(false, true); }), QStringLiteral("0144"));
    EXPECT_FALSE(b.Banco().InTransaction());
}

TEST_F(Vinculos, ExcluirVinculoGuardaOTrabalhadorAteOUltimo)
{
    const TChaveVinculo primeiro = InserirTrabalhador(b.Banco(), ChavePadrao());
    TChaveVinculo segundo = primeiro;
    segundo.DataAdmissao = EncodeDate(2016, 1, 4);
    InserirTrabalhador(b.Banco(), segundo);
    InserirConta(b.Banco(), primeiro, 1, 1, "10.00");
    InserirComplemento(b.Banco(), primeiro);

    auto t = TrabalhadorValido(b.Banco(), primeiro);
    t->Excluir(false);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 1);
    for (const char* tabela : TabelasDoVinculo)
        EXPECT_EQ(Contar(b.Banco(), QLatin1String(tabela), primeiro), 0) << tabela;
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")), 1);

    TrabalhadorValido(b.Banco(), segundo)->Excluir(false);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 0);
}

TEST_F(Vinculos, ExcluirQueFalhaNoFimDesfazOsOutrosApagamentos)
{
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    InserirConta(b.Banco(), chave, 1, 1, "10.00");
    InserirComplemento(b.Banco(), chave);
    FalharAo(b.Banco(), QStringLiteral("BEFORE DELETE"), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"));

    for (bool empresaToda : {false, true}) {
        EXPECT_THROW(TrabalhadorValido(b.Banco(), chave)->Excluir(empresaToda), EBancoDados) << empresaToda;
        for (const char* tabela : TabelasDoVinculo) {
            const int esperadas = QLatin1String(tabela) == QLatin1String("VTQTBG05_ALTERACAO_CADASTRAL") ? 0 : 1;
            EXPECT_EQ(Contar(b.Banco(), QLatin1String(tabela), chave), esperadas) << tabela << empresaToda;
        }
        EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 1);
        EXPECT_FALSE(b.Banco().InTransaction());
    }
}

TEST_F(Vinculos, ValidarCadastroTiraDoMovimentoQuemFalha)
{
    const TChaveVinculo bom = InserirTrabalhador(b.Banco(), ChavePadrao());
    const TChaveVinculo ruim = InserirTrabalhador(b.Banco(), ChavePadrao(CNPJEmpresa, OutroPISValido));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'X' WHERE ")
                             + TChaveVinculo::Condicao(),
                         ruim.Parametros());

    TVinculo v(b.Banco());
    v.CarregarParticipantes();
    ASSERT_EQ(v.QuantidadeRegistros(), 2);
    TRetValidaCadastro retorno;
    v.ValidarCadastro(true, nullptr, retorno);
    EXPECT_TRUE(retorno.Inconsistente);

    const auto coluna = [&](const char* c, const TChaveVinculo& k) {
        return Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"), QLatin1String(c), k);
    };
    EXPECT_EQ(coluna("IC_VALIDACAO_VINCULO", bom), QStringLiteral("N"));
    EXPECT_EQ(coluna("IC_ESTADO_MOVIMENTO", bom), QStringLiteral("1"));
    EXPECT_EQ(coluna("IC_VALIDACAO_VINCULO", ruim), QStringLiteral("S"));
    EXPECT_EQ(coluna("IC_ESTADO_MOVIMENTO", ruim), QStringLiteral("0"));

    TInconsistencia lista(b.Banco());
    ASSERT_TRUE(lista.Listar(QStringLiteral("3")));
    EXPECT_EQ(lista.QuantidadeRegistros(), 1);
    EXPECT_EQ(lista.NumeroMensagem, 115);
    EXPECT_EQ(lista.PIS, QStringLiteral("10000000016"));
    EXPECT_EQ(lista.InscricaoResponsavel, QStringLiteral("00000000000191"));
    EXPECT_EQ(lista.NomeResponsavel, QStringLiteral("ESCRITORIO"));
    EXPECT_EQ(lista.DataAdmissao, QStringLiteral("02032015"));

    // Everything flagged at once, and the filter of the participants.
    v.GravarValidacao(true, true);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S' AND "
                                      "IC_ESTADO_MOVIMENTO = 0")),
              2);
    DefinirEstado(b.Banco(), bom, 1);
    v.CarregarParticipantes({1, CNPJEmpresa, bom.PIS});
    EXPECT_EQ(v.QuantidadeRegistros(), 1);
    v.CarregarParticipantes({1, CNPJEmpresa, ruim.PIS});
    EXPECT_EQ(v.QuantidadeRegistros(), 0);
}

TEST_F(Vinculos, ValidarCadastroQueFalhaNaoGuardaNada)
{
    const TChaveVinculo bom = InserirTrabalhador(b.Banco(), ChavePadrao());
    const TChaveVinculo ruim = InserirTrabalhador(b.Banco(), ChavePadrao(CNPJEmpresa, OutroPISValido));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1, "
                                        "IC_REPOSICAO_VAGAS = 'X'"));
    // The bonds are checked in PIS order: the second one's flag cannot be stored.
    ASSERT_LT(ruim.PIS, bom.PIS);
    FalharAo(b.Banco(), QStringLiteral("BEFORE UPDATE"), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"),
             QStringLiteral("NEW.NU_PIS = ") + QString::number(bom.PIS));

    TVinculo v(b.Banco());
    v.CarregarParticipantes();
    TRetValidaCadastro retorno;
    EXPECT_THROW(v.ValidarCadastro(true, nullptr, retorno), EBancoDados);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1 AND "
                                      "IC_VALIDACAO_VINCULO IS NULL")),
              2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 0);
    EXPECT_FALSE(b.Banco().InTransaction());
}

TEST_F(Vinculos, FalhaDoBancoAoLerSobeComoEBancoDados)
{
    const TChaveVinculo chave = InserirTrabalhador(b.Banco(), ChavePadrao());
    b.Banco().ExecuteSQL(QStringLiteral("ALTER TABLE VTQTBG04_VINCULO_EMPREGATICIO DROP CO_SAQUE"));
    b.Banco().ExecuteSQL(QStringLiteral("ALTER TABLE VTQTBG06_INFORMACAO_RESCISAO DROP VR_DISSIDIO"));
    TVinculo v(b.Banco());
    EXPECT_THROW(v.CarregarPorChave(chave), EBancoDados);
    EXPECT_THROW(v.CarregarParticipantes(), EBancoDados);
    EXPECT_THROW(v.ValorDissidioDe(chave), EBancoDados);
    EXPECT_THROW(TTrabalhador(b.Banco()).CarregarPorVinculo(chave), EBancoDados);
    EXPECT_THROW(TTrabalhador(b.Banco()).CarregarPorPIS(chave.PIS), EBancoDados);

    // A rule that reads a table reports the failure, never a broken rule.
    b.Banco().ExecuteSQL(QStringLiteral("DROP TABLE VTQTBT05_OCUPACAO_NIVEL_4"));
    auto t = TrabalhadorValido(b.Banco(), chave);
    EXPECT_THROW(t->GetVinculo()->ValidarCBO(), EBancoDados);
    EXPECT_TRUE(t->GetVinculo()->CodigoErro.isEmpty());
}
