/*
 * Tests TTarefa, which runs a loader on the database in a given mode and returns a
 * TResultadoTarefa. CarregadorFalso writes numbered rows and can be made to cancel, throw or fail
 * on a chosen line. Each test checks the result's situation and code, the rows left by the
 * loader's count query, and that no transaction stays open. The CarregadoresTarefa registry maps a
 * mode to a loader factory, and the last test runs drav-cli carregar as a separate process.
 */
#include "db/TIbxUtils.h"
#include "exchange/TTarefa.h"
#include "support/BancoTeste.h"
#include "support/CarregadorFalso.h"
#include "util/ENegocio.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using S = TResultadoTarefa::TSituacao;

// Each test gets its own BancoTeste. Nova keeps a raw pointer to the fake loader before moving the
// loader into the TTarefa, so the test can set hooks and read LinhasGravadas; the pointer is used
// only while that TTarefa lives.
class Tarefa : public ::testing::Test {
protected:
    BancoTeste b;
    int Linhas() const { return b.Contar(QString::fromLatin1(CarregadorFalso::Contagem)); }
    TTarefa Nova(TModoTarefa modo, CarregadorFalso*& carregador, int linhas = 4)
    {
        auto c = std::make_unique<CarregadorFalso>(b.Banco(), linhas);
        carregador = c.get();
        return TTarefa(b.Banco(), modo, std::move(c));
    }
};

TEST_F(Tarefa, ConcluidaGravaTudoEInformaAsEtapas)
{
    CarregadorFalso* c;
    TTarefa t = Nova(TModoTarefa::Saldo, c);
    QStringList etapas;
    int ultimo = 0, maximo = 0;
    // Each stage is recorded once, when its name changes. Position and maximum are kept only from
    // calls with a nonzero maximum, so a stage announcement without a count does not reset them;
    // four lines end at 4 of 4.
    t.AoProgredir = [&](const QString& etapa, int posicao, int max) {
        if (etapas.isEmpty() || etapas.back() != etapa)
            etapas << etapa;
        if (max)
            ultimo = posicao, maximo = max;
    };
    const TResultadoTarefa r = t.Executar();
    EXPECT_EQ(r.Situacao, S::Sucesso);
    EXPECT_TRUE(r.Codigo.isEmpty());
    EXPECT_EQ(Linhas(), 4);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(etapas,
              QStringList({QStringLiteral("Validando Informações"), QStringLiteral("Incluindo informações na base")}));
    EXPECT_EQ(ultimo, 4);
    EXPECT_EQ(maximo, 4);
}

// Cancelling sets the flag only; the job sees it at its next line and rolls
// back what it had written.
TEST_F(Tarefa, CanceladaNoMeioDeixaABaseComoEstava)
{
    CarregadorFalso* c;
    TTarefa t = Nova(TModoTarefa::Guias, c);
    c->AntesDaLinha = [](TTarefa& tarefa, int n) {
        if (n == 2)
            tarefa.Cancelar();
    };
    const TResultadoTarefa r = t.Executar();
    EXPECT_EQ(r.Situacao, S::Cancelada);
    EXPECT_EQ(c->LinhasGravadas, 2);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_FALSE(b.Banco().InTransaction());
    // A cancelled result in Chave mode is not removed from the box.
    EXPECT_FALSE(CarregadoresTarefa::RemoverDaCaixa(TModoTarefa::Chave, r));
}

// The loader's exception is carried by the result, with its code, and
// nothing it wrote stays.
TEST_F(Tarefa, ExcecaoChegaNoResultadoERevertida)
{
    CarregadorFalso* c;
    TTarefa t = Nova(TModoTarefa::Saldo, c);
    // The loader throws on its third line; the rethrown exception must be an ENegocio with code
    // 0209.
    c->RaisarNaLinha = 3;
    const TResultadoTarefa r = t.Executar();
    ASSERT_EQ(r.Situacao, S::Excecao);
    ASSERT_TRUE(r.Excecao);
    try {
        std::rethrow_exception(r.Excecao);
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("0209"));
    }
    EXPECT_EQ(Linhas(), 0);
    EXPECT_FALSE(b.Banco().InTransaction());
}

// A loader that returns a failure keeps what it stored (its findings); the
// key and guide loads report only "0396" or "0209".
TEST_F(Tarefa, FalhaDoCarregadorDaOCodigoDoModo)
{
    // Each case gives the mode, the code the loader fails with, the code the result must carry and
    // what RemoverDaCaixa must answer. Saldo passes 0253 through, 0151 becomes 0209 for Chave and
    // Guias, Guias keeps 0396, and only the Guias cases are removed.
    struct Caso {
        TModoTarefa modo;
        const char* codigo;
        const char* esperado;
        bool remover;
    } casos[] = {{TModoTarefa::Saldo, "0253", "0253", false},
                 {TModoTarefa::Chave, "0151", "0209", false},
                 {TModoTarefa::Guias, "0396", "0396", true},
                 {TModoTarefa::Guias, "0151", "0209", true}};
    for (const Caso& caso : casos) {
        CarregadorFalso* c;
        TTarefa t = Nova(caso.modo, c, 2);
        c->Retorno = false;
        c->Codigo = QString::fromLatin1(caso.codigo);
        const TResultadoTarefa r = t.Executar();
        EXPECT_EQ(r.Situacao, S::Falha) << caso.codigo;
        EXPECT_EQ(r.Codigo, QString::fromLatin1(caso.esperado));
        EXPECT_EQ(CarregadoresTarefa::RemoverDaCaixa(caso.modo, r), caso.remover) << caso.codigo;
    }
    // Four cases of two lines each, all kept after the failure: 4 × 2 = 8.
    EXPECT_EQ(Linhas(), 8);
}

// The registry is shared by the whole test program. Chave starts with no loader, so Criar gives
// nullptr. Registering an empty function at the end removes it again, so later tests find the same
// state.
TEST(CarregadoresTarefa, RegistroPorModo)
{
    BancoTeste b;
    EXPECT_FALSE(CarregadoresTarefa::Existe(TModoTarefa::Chave));
    EXPECT_EQ(CarregadoresTarefa::Criar(TModoTarefa::Chave, b.Banco(), {}), nullptr);
    EXPECT_EQ(CarregadoresTarefa::TextoIndisponivel(TModoTarefa::Chave),
              QStringLiteral("A carga de arquivo de ocorrência de chave de identificação (QRR) ainda não está "
                             "disponível nesta versão do sistema."));
    CarregadoresTarefa::Registrar(TModoTarefa::Chave, [](TIbxUtils& banco, const TOrigemCarga&) {
        return std::make_unique<CarregadorFalso>(banco);
    });
    EXPECT_NE(CarregadoresTarefa::Criar(TModoTarefa::Chave, b.Banco(), {}), nullptr);
    CarregadoresTarefa::Registrar(TModoTarefa::Chave, {});
    EXPECT_FALSE(CarregadoresTarefa::Existe(TModoTarefa::Chave));
}

// drav-cli carregar runs the same registry: with no loader for a kind it says
// which load is missing and fetches nothing; a kind with a loader goes on to
// fetch the file.
TEST(CarregarPelaLinhaDeComando, SemCarregadorDizQualFaltaESai2)
{
    BancoTeste b(false);
    // Each case pairs the arguments after carregar with a fragment expected on standard error;
    // recibo, a non-numeric number and --arquivo without a path are usage errors.
    struct Caso {
        QStringList argumentos;
        QString erro;
    } casos[] = {
        // Processed guides have their loader: the fetch is what fails here.
        {{QStringLiteral("guias"), QStringLiteral("4711")}, QStringLiteral("O componente de transmissão")},
        {{QStringLiteral("saldo"), QStringLiteral("--arquivo"), QStringLiteral("/nao/existe.txt")},
         QStringLiteral("Não foi possível ler o arquivo /nao/existe.txt.")},
        {{QStringLiteral("chave"), QStringLiteral("4711")}, QStringLiteral("O componente de transmissão")},
        {{QStringLiteral("recibo")}, QStringLiteral("uso: drav-cli carregar guias|saldo|chave")},
        {{QStringLiteral("guias"), QStringLiteral("abc")}, QStringLiteral("uso: drav-cli carregar")},
        {{QStringLiteral("guias"), QStringLiteral("--arquivo")}, QStringLiteral("uso: drav-cli carregar")},
    };
    // Every case must exit with 2, write its fragment to standard error and write nothing to
    // standard output, whether the kind has a loader or the usage is wrong.
    for (const Caso& c : casos) {
        QProcess p;
        p.start(QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
                QStringList{QStringLiteral("--pasta"), b.Pasta(), QStringLiteral("carregar")} + c.argumentos);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 2) << c.argumentos.join(u' ').toStdString();
        EXPECT_TRUE(erros.contains(c.erro)) << erros.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
}

} // namespace
