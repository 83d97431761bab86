// The window's load of a processed guide file: the job stores state 3 and its
// completion, on the main thread, moves the workers' nodes of the tree.
#include "app/Carregadores.h"
#include "app/TContexto.h"
#include "exchange/LinhasTroca.h"
#include "exchange/PastasTroca.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "support/GuiasTeste.h"
#include "ui/TfrmArquivosDisponiveis.h"
#include "util/InterfaceUsuario.h"

#include <gtest/gtest.h>

namespace {

class CargaDeGuiasNaJanela : public ::testing::Test {
protected:
    void SetUp() override { DefinirInterfaceUsuario(&roteiro); }
    void TearDown() override
    {
        CarregadoresTarefa::Registrar(TModoTarefa::Guias, {});
        DefinirInterfaceUsuario(nullptr);
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
};

} // namespace

// The local stand-in file (SELECIONA_ARQUIVO_NEXILO=N) through the dialog:
// the closed workers' nodes turn processed with nothing told; a refused file
// leaves them closed and asks whether to see the report.
TEST_F(CargaDeGuiasNaJanela, NosDosTrabalhadoresPassamAProcessados)
{
    RegistrarCarregadores();
    const auto cenario = GuiasTeste::Preparar(b.Banco(), 1, 2);
    QStringList linhas = GuiasTeste::ArquivoProcessado(cenario);
    TArvore& arvore = b.Contexto().Arvore();
    ASSERT_TRUE(arvore.MontarArvore());
    ASSERT_EQ(arvore.ContarTrabalhadores({2}, false), 2);
    b.Contexto().Configuracao.SelecionaArquivo = QStringLiteral("N");
    TfrmArquivosDisponiveis dialogo(b.Contexto(), TModoTarefa::Guias);
    ASSERT_TRUE(dialogo.ListarArquivos());

    linhas[1].replace(0, 2, QStringLiteral("77"));
    GravarLinhasTroca(PastasTroca::TesteGuiaProcessada(), linhas);
    roteiro.Respostas << TResultadoMensagem::Nao;
    dialogo.Importar();
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QStringLiteral("CT0209")))
        << roteiro.Mostrados[0].Texto.toStdString();
    EXPECT_EQ(arvore.ContarTrabalhadores({2}, false), 2);

    GravarLinhasTroca(PastasTroca::TesteGuiaProcessada(), GuiasTeste::ArquivoProcessado(cenario));
    roteiro.Mostrados.clear();
    dialogo.Importar();
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    EXPECT_EQ(arvore.ContarTrabalhadores({3}, false), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 2);
}
