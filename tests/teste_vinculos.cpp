#include "model/TInconsistencia.h"
#include "db/TIbxUtils.h"
#include "model/TEmpresa.h"
#include "model/TRescisao.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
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
        auto t = TrabalhadorValido(ChavePadrao());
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

} // namespace

TEST_F(Vinculos, RegrasDoTrabalhador)
{
    const CasoRegra casos[] = {
        {"PIS dummy", [](T& t, V&) { t.PIS = QStringLiteral("12345678900"); }, [](T& t, V&) { return t.ValidarPIS(); }, "0109"},
        {"PIS 1000000000", [](T& t, V&) { t.PIS = QStringLiteral("10000000000"); }, [](T& t, V&) { return t.ValidarPIS(); }, "0109"},
        {"nome com dígito", [](T& t, V&) { t.Nome = QStringLiteral("JOSE 2 SILVA"); }, [](T& t, V&) { return t.ValidarNome(); }, "0093"},
        {"nome acentuado", [](T& t, V&) { t.Nome = QStringLiteral("JOSÉ SILVA"); }, [](T& t, V&) { return t.ValidarNome(); }, "0093"},
        {"CTPS vazia cat 1", [](T& t, V&) { t.CTPS.clear(); }, [](T& t, V&) { return t.ValidarCTPS(true); }, "0098"},
        {"CTPS cat 5 com número", [](T& t, V& v) { v.Categoria = 5; }, [](T& t, V&) { return t.ValidarCTPS(true); }, "0100"},
        {"CTPS cat 5 vazia", [](T& t, V& v) { v.Categoria = 5; t.CTPS.clear(); }, [](T& t, V&) { return t.ValidarCTPS(true); }, ""},
        {"CTPS repetida", [](T& t, V&) { t.CTPS = QStringLiteral("1111111"); }, [](T& t, V&) { return t.ValidarCTPS(true); }, "0099"},
        {"CTPS zero", [](T& t, V&) { t.CTPS = QStringLiteral("0000000"); }, [](T& t, V&) { return t.ValidarCTPS(true); }, "0099"},
        {"série cat 5", [](T& t, V& v) { v.Categoria = 5; }, [](T& t, V&) { return t.ValidarSerieCTPS(true); }, "0120"},
        {"série zero", [](T& t, V&) { t.SerieCTPS = QStringLiteral("00000"); }, [](T& t, V&) { return t.ValidarSerieCTPS(true); }, "0118"},
        {"sexo 0", [](T& t, V&) { t.Sexo = 0; }, [](T& t, V&) { return t.ValidarSexo(); }, "0121"},
        {"sexo 3", [](T& t, V&) { t.Sexo = 3; }, [](T& t, V&) { return t.ValidarSexo(); }, "0122"},
        {"nascimento vazio", [](T& t, V&) { t.DataNascimento = DataNula; }, [](T& t, V&) { return t.ValidarDataNascimento(); }, "0329"},
        {"nascimento 1899", [](T& t, V&) { t.DataNascimento = D(1899, 5, 1); }, [](T& t, V&) { return t.ValidarDataNascimento(); }, "0053"},
        {"grau inexistente", [](T& t, V&) { t.GrauInstrucao = QStringLiteral("99"); }, [](T& t, V&) { return t.ValidarGrauInstrucao(); }, "0072"},
        {"CPF errado", [](T& t, V&) { t.CPF = QStringLiteral("52998224724"); }, [](T& t, V&) { return t.ValidarCPF(); }, "0038"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Codigo(c.ajustar, c.verificar), QLatin1String(c.codigo)) << c.nome;
}

TEST_F(Vinculos, RegrasDoVinculo)
{
    const CasoRegra casos[] = {
        {"categoria -1", [](T&, V& v) { v.Categoria = -1; }, [](T&, V& v) { return v.ValidarCategoria(false); }, "0014"},
        {"categoria inexistente", [](T&, V& v) { v.Categoria = 9; }, [](T&, V& v) { return v.ValidarCategoria(false); }, "0336"},
        {"doméstico com CNPJ", [](T&, V& v) { v.Categoria = 6; }, [](T&, V& v) { return v.ValidarCategoria(false); }, "0412"},
        {"I4 fora do doméstico", [](T&, V& v) { v.CodigoMovimentacao = QStringLiteral("I4"); }, [](T&, V& v) { return v.ValidarCategoria(false); }, "0406"},
        {"doméstico sem FPAS 868", [](T&, V& v) { v.Categoria = 6; v.TipoInscricao = 2; }, [](T&, V& v) { return v.ValidarCategoria(false); }, "0424"},
        {"FPAS 868 sem doméstico", [](T&, V& v) { v.GetEmpresa()->FPAS = QStringLiteral("868"); }, [](T&, V& v) { return v.ValidarCategoria(false); }, "0431"},
        {"sem regras de FPAS", [](T&, V& v) { v.Categoria = 6; }, [](T&, V& v) { return v.ValidarCategoria(true); }, ""},
        {"doméstico sem CBO 5121", [](T&, V& v) { v.Categoria = 6; }, [](T&, V& v) { return v.ValidarCBO(); }, "0016"},
        {"CBO 5121 em cat 1", [](T&, V& v) { v.CBO = QStringLiteral("005121"); }, [](T&, V& v) { return v.ValidarCBO(); }, "0390"},
        {"CBO inexistente", [](T&, V& v) { v.CBO = QStringLiteral("009999"); }, [](T&, V& v) { return v.ValidarCBO(); }, "0337"},
        {"opção vazia cat 2", [](T&, V& v) { v.Categoria = 2; v.DataOpcao = DataNula; }, [](T&, V& v) { return v.ValidarDataOpcao(); }, "0059"},
        {"opção depois de 5/10/88", [](T&, V& v) { v.DataAdmissao = D(1988, 10, 4); v.DataOpcao = D(1988, 10, 6); }, [](T&, V& v) { return v.ValidarDataOpcao(); }, "0058"},
        {"opção diferente da admissão", [](T&, V& v) { v.DataAdmissao = D(1988, 10, 10); v.DataOpcao = D(1988, 10, 11); }, [](T&, V& v) { return v.ValidarDataOpcao(); }, "0056"},
        {"cat 4 antes de 1998", [](T&, V& v) { v.Categoria = 4; v.DataAdmissao = D(1998, 1, 21); }, [](T&, V& v) { return v.ValidarDataAdmissao(false); }, "0041"},
        {"nascido depois da admissão", [](T& t, V&) { t.DataNascimento = D(2016, 1, 1); }, [](T&, V& v) { return v.ValidarDataAdmissao(true); }, "0044"},
        {"rescisão antes da admissão", [](T&, V& v) { v.DataMovimentacao = D(2015, 3, 1); v.DataOpcao = D(2015, 3, 1); }, [](T&, V& v) { return v.ValidarDataMovimentacao(); }, "0175"},
        {"rescisão vazia", [](T&, V& v) { v.DataMovimentacao = DataNula; }, [](T&, V& v) { return v.ValidarDataMovimentacao(); }, "0050"},
        {"acordo antes da reforma", [](T&, V& v) { v.CodigoMovimentacao = QStringLiteral("I5"); v.CodigoSaque = QStringLiteral("07"); v.DataMovimentacao = D(2017, 11, 10); }, [](T&, V& v) { return v.ValidarMovimentacaoAcordo(); }, "0509"},
        {"acordo sem saque 07", [](T&, V& v) { v.CodigoMovimentacao = QStringLiteral("I5"); v.DataMovimentacao = D(2017, 11, 11); }, [](T&, V& v) { return v.ValidarMovimentacaoAcordo(); }, "0511"},
        {"I6 fora da cat 4", [](T&, V& v) { v.CodigoMovimentacao = QStringLiteral("I6"); v.CodigoSaque = QStringLiteral("07"); }, [](T&, V& v) { return v.ValidarMovimentacaoAcordo(); }, "0510"},
        {"I3 com aviso indenizado", [](T&, V& v) { v.CodigoMovimentacao = QStringLiteral("I3"); v.AvisoPrevio = 2; }, [](T&, V& v) { return v.ValidarAvisoPrevio(); }, "0423"},
        {"início do aviso indenizado", [](T&, V& v) { v.AvisoPrevio = 2; }, [](T&, V& v) { return v.ValidarDataInicioAviso(); }, "0145"},
        {"início do aviso após a rescisão", [](T&, V& v) { v.DataInicioAviso = D(2024, 5, 1); }, [](T&, V& v) { return v.ValidarDataInicioAviso(); }, "0399"},
        {"reposição inválida", [](T&, V& v) { v.ReposicaoVagas = QStringLiteral("X"); }, [](T&, V& v) { return v.ValidarReposicaoVagas(); }, "0115"},
        {"saque inexistente", [](T&, V& v) { v.CodigoSaque = QStringLiteral("99"); }, [](T&, V& v) { return v.ValidarCodigoSaque(); }, "0480"},
        {"saque sem combinação", [](T&, V& v) { v.CodigoSaque = QStringLiteral("02"); }, [](T&, V& v) { return v.ValidarCodigoSaque(); }, "0480"},
        {"tomador tipo 3", [](T&, V& v) { v.TipoInscricaoTomador = 3; }, [](T&, V& v) { return v.ValidarTipoTomador(); }, "0148"},
        {"tomador CEI errado", [](T&, V& v) { v.TipoInscricaoTomador = 2; v.InscricaoTomador = 157132606121LL; }, [](T&, V& v) { return v.ValidarInscricaoTomador(); }, "0054"},
        {"conta sem banco", [](T&, V& v) { v.Agencia = QStringLiteral("1234"); v.Conta = QStringLiteral("555"); }, [](T&, V& v) { return v.ValidarBanco(); }, "0031"},
        {"banco de 2 dígitos", [](T&, V& v) { v.Banco = QStringLiteral("01"); }, [](T&, V& v) { return v.ValidarBanco(); }, "0032"},
        {"agência zero", [](T&, V& v) { v.Banco = QStringLiteral("001"); v.Agencia = QStringLiteral("0"); }, [](T&, V& v) { return v.ValidarAgencia(); }, "0023"},
        {"conta sem agência", [](T&, V& v) { v.Banco = QStringLiteral("001"); v.Conta = QStringLiteral("555"); }, [](T&, V& v) { return v.ValidarConta(); }, "0023"},
        {"banco sem conta", [](T&, V& v) { v.Banco = QStringLiteral("001"); v.Agencia = QStringLiteral("12"); }, [](T&, V& v) { return v.ValidarConta(); }, "0150"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Codigo(c.ajustar, c.verificar), QLatin1String(c.codigo)) << c.nome;
}

TEST_F(Vinculos, IncluirGravaTrabalhadorVinculoERescisaoJuntos)
{
    const TChaveVinculo chave = ChavePadrao();
    auto t = TrabalhadorValido(chave);
    t->Nome = QStringLiteral("JOÃO D'ÁVILA");
    ASSERT_TRUE(t->Incluir());
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 1);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"), chave.Condicao()), 1);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG06_INFORMACAO_RESCISAO"), chave.Condicao()), 1);
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM VTQTBG04_VINCULO_EMPREGATICIO")), QStringLiteral("0"));

    TTrabalhador lido(b.Banco());
    ASSERT_TRUE(lido.CarregarPorVinculo(1, QString::number(CNPJEmpresa), chave.DataAdmissao, 1, QString::number(chave.PIS)));
    EXPECT_EQ(lido.Nome, QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(lido.GetVinculo()->CodigoMovimentacao, QStringLiteral("I1"));
    EXPECT_EQ(lido.GetVinculo()->GetRescisao()->RemuneracaoAnterior, *Decimal::Ler(QStringLiteral("3000")));

    EXPECT_FALSE(TrabalhadorValido(chave)->Incluir());
    auto repetido = TrabalhadorValido(chave);
    repetido->Incluir();
    EXPECT_EQ(repetido->CodigoErro, QStringLiteral("0208"));
}

TEST_F(Vinculos, IncluirQueFalhaNaoDeixaNadaPelaMetade)
{
    auto t = TrabalhadorValido(ChavePadrao());
    t->GetVinculo()->CBO = QStringLiteral("CODIGO-LONGO-DEMAIS"); // the bond's insert fails
    EXPECT_ANY_THROW(t->Incluir());
    EXPECT_EQ(t->CodigoErro, QStringLiteral("0144"));
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 0);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")), 0);
    EXPECT_FALSE(b.Banco().InTransaction());
}

TEST_F(Vinculos, ExcluirVinculoGuardaOTrabalhadorAteOUltimo)
{
    const TChaveVinculo primeiro = InserirTrabalhador(ChavePadrao());
    TChaveVinculo segundo = primeiro;
    segundo.DataAdmissao = EncodeDate(2016, 1, 4);
    InserirTrabalhador(segundo);
    InserirConta(b.Banco(), primeiro, 1, 1, "10.00");
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (%1, NU_COMPLEMENTO, AA_COMPETENCIA, "
                                        "MM_COMPETENCIA, VR_REMUNERACAO) VALUES (%2, '1', 2020, 1, 100)")
                             .arg(TChaveVinculo::Colunas(), primeiro.Valores()));

    auto t = TrabalhadorValido(primeiro);
    ASSERT_TRUE(t->Excluir(false));
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 1);
    for (const char* tabela : {"VTQTBG10_CONTA_EMPREGADO_FGTS", "VTQTBG07_COMPLEMENTO_SALDO",
                               "VTQTBG06_INFORMACAO_RESCISAO", "VTQTBG04_VINCULO_EMPREGATICIO"})
        EXPECT_EQ(Contar(b.Banco(), QLatin1String(tabela), primeiro.Condicao()), 0) << tabela;
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO")), 1);

    ASSERT_TRUE(TrabalhadorValido(segundo)->Excluir(false));
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG03_EMPREGADO")), 0);
}

TEST_F(Vinculos, ValidarCadastroTiraDoMovimentoQuemFalha)
{
    const TChaveVinculo bom = InserirTrabalhador(ChavePadrao());
    const TChaveVinculo ruim = InserirTrabalhador(ChavePadrao(CNPJEmpresa, OutroPISValido));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'X' WHERE ")
                         + ruim.Condicao());

    TVinculo v(b.Banco());
    ASSERT_TRUE(v.CarregarParticipantes(true, 0, 0, 0, 0, DataNula));
    ASSERT_EQ(v.QuantidadeRegistros(), 2);
    TRetValidaCadastro retorno;
    v.ValidarCadastro(true, nullptr, retorno);
    EXPECT_TRUE(retorno.Inconsistente);

    const auto coluna = [&](const char* c, const TChaveVinculo& k) {
        return b.Valor(QStringLiteral("SELECT %1 FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE %2").arg(QLatin1String(c), k.Condicao()));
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
}
