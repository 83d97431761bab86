/*
 * Checks that a company inserted through a second connection reaches the main window's tree only
 * when F5 is pressed.
 */
#include "app/TContexto.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "ui/TfrmPrincipal.h"
#include "util/Credenciais.h"
#include "util/InterfaceUsuario.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// What another workstation saved appears in the tree when the user presses F5.
TEST(AtualizacaoArvore, F5MostraOQueOutraEstacaoGravou)
{
    // The scripted interface stands in for message boxes, so nothing waits for a user, and it
    // records whatever would have been shown.
    TInterfaceRoteirizada roteiro;
    DefinirInterfaceUsuario(&roteiro);
    BancoTeste b;
    TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
    b.Contexto().LerDataEditalProrata();
    TfrmPrincipal janela(b.Contexto());
    janela.Inicializar();
    janela.show();
    QApplication::setActiveWindow(&janela);
    const auto empresas = [&b] {
        QStringList nomes;
        for (const auto& f : b.Contexto().Arvore().Raiz()->Filhos)
            nomes << f->Texto;
        return nomes;
    };
    const QString nova = QStringLiteral("NOVA EMPRESA DA OUTRA ESTACAO");

    TIbxUtils outra; // a second connection to the same database
    outra.DatabaseName = b.Arquivo();
    outra.UserName = Credenciais::Usuario;
    outra.Password = Credenciais::Senha;
    outra.Connect();
    Cenario::InserirEstabelecimento(outra, 1, 11444777000161LL, nova, QStringLiteral("E"));
    // The window's context has not reread the database yet, so the new company is not in the tree.
    EXPECT_FALSE(empresas().contains(nova));

    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_TRUE(empresas().contains(nova)) << empresas().join(u'|').toStdString();
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    // The global interface is cleared before roteiro goes out of scope, so later code does not
    // reach a destroyed object.
    DefinirInterfaceUsuario(nullptr);
}
