/*
 * Exercises the payroll import as the window starts it, with a scripted message interface standing
 * in for the dialogs. Each test writes a generated payroll file into the test database's folder
 * and calls ImportarFolhaPagamento with a scripted list of answers. It then checks three things:
 * the six-character codes of the messages shown, how often the hooks ran, and, after a success,
 * the rebuilt tree.
 */
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "support/GeradorFolha.h"
#include "ui/ImportacaoFolha.h"
#include "util/InterfaceUsuario.h"

#include <gtest/gtest.h>

namespace G = GeradorFolha;

namespace {

// The import from the window: the job on its thread, then the completion's
// messages, answered by script, and the hooks it offers.
class ImportacaoJanela : public ::testing::Test {
protected:
    // Installs the scripted interface before anything can show a message; TearDown removes it so
    // later tests do not see this fixture's script.
    void SetUp() override
    {
        DefinirInterfaceUsuario(&roteiro);
        G::PrepararBanco(b.Banco());
        // The balance hook records only how many keys it got, so a test can tell both whether it
        // ran and with how many workers.
        ganchos.SolicitarSaldo = [this](const TArrRegRegistro& chaves) { saldo << int(chaves.size()); };
        ganchos.RelatorioInconsistencias = [this] { ++relatorios; };
    }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }
    // Keeps only the first six characters of each message shown, which are the code, so checks do
    // not depend on the rest of the text.
    QStringList Codigos() const
    {
        QStringList c;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            c << d.Texto.left(6);
        return c;
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
    // Declared after b on purpose: members start in declaration order, so b.Pasta() is ready when
    // this path is built.
    QString caminho = b.Pasta() + QStringLiteral("/DRAV.re");
    TGanchosFolha ganchos;
    QList<int> saldo;
    int relatorios = 0;
};

TEST_F(ImportacaoJanela, SucessoReconstroiAArvoreEOfereceOSaldo)
{
    G::Gravar(caminho, G::Linhas({3, 2, 0, false}));
    // OK closes the first message and Sim accepts the second, which offers the balance and so
    // calls the balance hook.
    roteiro.Respostas = {TResultadoMensagem::OK, TResultadoMensagem::Sim};
    EXPECT_TRUE(ImportarFolhaPagamento(nullptr, b.Contexto(), caminho, ganchos));
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("990074"), QStringLiteral("990075")}));
    EXPECT_EQ(saldo, QList<int>{3}); // the keys of the three workers
    TArvore& arvore = b.Contexto().Arvore();
    EXPECT_EQ(arvore.Quantidade(), 3) << "responsible party and two companies, their bonds not read yet";
    EXPECT_EQ(arvore.ContarTrabalhadores({0, 1, 2, 3}, false), 3) << "three bonds";
}

TEST_F(ImportacaoJanela, RecusadoOfereceORelatorio)
{
    QStringList linhas = G::Linhas({3, 2, 0, false});
    // Changing one character of the first line is enough for the validation to refuse the whole
    // file.
    linhas[0] = G::Trocar(linhas[0], 54, QStringLiteral("3"));
    G::Gravar(caminho, linhas);
    // The single Sim answers the 990209 question and opens the findings report once.
    roteiro.Respostas = {TResultadoMensagem::Sim};
    EXPECT_FALSE(ImportarFolhaPagamento(nullptr, b.Contexto(), caminho, ganchos));
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(
        QStringLiteral("990209 - Não foi possível finalizar a validação do arquivo.")));
    EXPECT_EQ(relatorios, 1);

    roteiro.Mostrados.clear();
    // With Não the report is not opened, and 990476 follows, which OK dismisses; the report count
    // stays at 1.
    roteiro.Respostas = {TResultadoMensagem::Nao, TResultadoMensagem::OK};
    EXPECT_FALSE(ImportarFolhaPagamento(nullptr, b.Contexto(), caminho, ganchos));
    EXPECT_EQ(Codigos(), QStringList({QStringLiteral("990209"), QStringLiteral("990476")}));
    EXPECT_EQ(relatorios, 1);
    EXPECT_TRUE(saldo.isEmpty());
}

// Until the balance request exists, "Sim" says it is not available yet.
TEST_F(ImportacaoJanela, SemGanchoAvisaIndisponivel)
{
    G::Gravar(caminho, G::Linhas({1, 1, 0, false}));
    roteiro.Respostas = {TResultadoMensagem::OK, TResultadoMensagem::Sim, TResultadoMensagem::OK};
    // Default hooks have no balance request, so the Sim to the offer leads to a third message
    // instead of a call.
    EXPECT_TRUE(ImportarFolhaPagamento(nullptr, b.Contexto(), caminho, TGanchosFolha()));
    ASSERT_EQ(roteiro.Mostrados.size(), 3);
    EXPECT_TRUE(roteiro.Mostrados[2].Texto.contains(QStringLiteral("não está disponível")))
        << roteiro.Mostrados[2].Texto.toStdString();
}

} // namespace
