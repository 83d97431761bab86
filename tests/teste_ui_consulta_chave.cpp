// The key occurrence consultation window: its three tabs, each reached with
// one row chosen on the tab before, and its deletes.
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqChaveIdentificacao.h"
#include "reports/TRelOcorrenciaChaveIdentificacao.h"
#include "support/BancoTeste.h"
#include "support/DialogosReais.h"
#include "support/GeradorChave.h"
#include "ui/TfrmConsultaOcorrenciaChaveIdentificacao.h"
#include "util/InterfaceUsuario.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using Janela = TfrmConsultaOcorrenciaChaveIdentificacao;

class JanelaConsultaChave : public ::testing::Test {
protected:
    JanelaConsultaChave()
    {
        // The scripted interface goes in before the loads so that messages from the loads and from
        // the windows are recorded in roteiro and answered from roteiro.Respostas; the destructor
        // removes it because roteiro is destroyed with the fixture.
        DefinirInterfaceUsuario(&roteiro);
        // These are two separate loads, and they give the two rows that the responsible grid shows
        // in every test.
        Carregar(GeradorChave::Linhas({2, 2, '1'}));
        Carregar(GeradorChave::Linhas({1, 1, '2'}));
    }
    ~JanelaConsultaChave() override { DefinirInterfaceUsuario(nullptr); }

    // Builds an in-memory origin from the generated lines and runs it as a key-mode task against
    // the test database. ASSERT_TRUE in this void helper returns only from Carregar, so a failed
    // load is reported but the constructor still goes on.
    void Carregar(const QStringList& linhas)
    {
        TOrigemCarga origem{QStringLiteral("OCORRENCIA.TXT"), GeradorChave::Bytes(linhas), QStringLiteral("10/04/2024"),
                            false};
        TTarefa tarefa(b.Banco(), TModoTarefa::Chave, std::make_unique<TCarregadorChave>(b.Banco(), origem, false));
        ASSERT_TRUE(tarefa.Executar().Sucesso());
    }
    // Keeps the first six characters of each recorded message, which the tests compare with
    // message codes. It then clears the record, so each call sees only the messages raised since
    // the previous call.
    QStringList Mostrados()
    {
        QStringList textos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            textos << d.Texto.left(6);
        roteiro.Mostrados.clear();
        return textos;
    }
    // Replaces the selection with whole rows. For each row it moves the current index with
    // NoUpdate, which leaves the selection untouched, so the last row in the list ends up current.
    // An empty list leaves nothing selected.
    static void Selecionar(QTableView* grade, const QList<int>& linhas)
    {
        grade->clearSelection();
        for (int i : linhas) {
            grade->selectionModel()->select(grade->model()->index(i, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            grade->selectionModel()->setCurrentIndex(grade->model()->index(i, 0), QItemSelectionModel::NoUpdate);
        }
    }
    // Counts the rows of a whole table by passing a bare "FROM table" clause to BancoTeste.
    int Contar(const char* tabela) { return b.Contar(QStringLiteral("FROM ") + QLatin1String(tabela)); }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
};

} // namespace

// Every tab change needs exactly one row chosen on the tab before it. With two rows chosen the
// change is refused with GR0229 and the tab stays where it was.
TEST_F(JanelaConsultaChave, CadaAbaExigeUmaLinhaDaAnterior)
{
    Janela janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    ASSERT_EQ(janela.GradeResponsaveis()->model()->rowCount(), 2);
    EXPECT_EQ(janela.GradeResponsaveis()->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Acatado"));
    // With no row chosen yet, the find button starts out disabled.
    EXPECT_FALSE(janela.BotaoLocalizar()->isEnabled());

    Selecionar(janela.GradeResponsaveis(), {0, 1});
    EXPECT_FALSE(janela.BotaoImprimir()->isEnabled()) << "one file at a time";
    janela.Abas()->setCurrentIndex(Janela::AbaEmpresa);
    // The request for the company tab is undone, because two files are chosen.
    EXPECT_EQ(janela.Abas()->currentIndex(), Janela::AbaResponsavel);
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("GR0229")});

    Selecionar(janela.GradeResponsaveis(), {0});
    EXPECT_TRUE(janela.BotaoImprimir()->isEnabled());
    janela.Abas()->setCurrentIndex(Janela::AbaEmpresa);
    ASSERT_EQ(janela.Abas()->currentIndex(), Janela::AbaEmpresa);
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 2);
    EXPECT_TRUE(janela.BotaoLocalizar()->isEnabled());

    Selecionar(janela.GradeEmpresas(), {0, 1});
    // Selecao returns the values the window keeps for the chosen company rows, in row order.
    EXPECT_EQ(janela.Selecao().Empresas, (QList<int>{2, 5}));
    janela.Abas()->setCurrentIndex(Janela::AbaTrabalhador);
    EXPECT_EQ(janela.Abas()->currentIndex(), Janela::AbaEmpresa);
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("GR0229")});

    Selecionar(janela.GradeEmpresas(), {1});
    janela.Abas()->setCurrentIndex(Janela::AbaTrabalhador);
    ASSERT_EQ(janela.Abas()->currentIndex(), Janela::AbaTrabalhador);
    EXPECT_EQ(janela.GradeTrabalhadores()->model()->rowCount(), 2);
    // On entering the worker tab the delete button stays disabled until a worker row is chosen.
    EXPECT_FALSE(janela.BotaoExcluir()->isEnabled());
    Selecionar(janela.GradeTrabalhadores(), {1});
    // After one choice on each tab, the selection narrows to one company and one worker.
    const TSelecaoOcorrencia s = janela.Selecao();
    EXPECT_EQ(s.Empresas, QList<int>{5});
    EXPECT_EQ(s.Trabalhadores, QList<int>{7});
}

TEST_F(JanelaConsultaChave, ExclusaoDeEmpresasEDeArquivos)
{
    Janela janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    Selecionar(janela.GradeResponsaveis(), {0});
    janela.Abas()->setCurrentIndex(Janela::AbaEmpresa);
    Selecionar(janela.GradeEmpresas(), {0});

    // Answering "Não" deletes nothing: the company count stays at its loaded 3, and no transaction
    // is left open.
    roteiro.Respostas = {TResultadoMensagem::Nao};
    janela.Excluir();
    EXPECT_EQ(Contar("VTQTBG20_EMPRESA_HMLGO"), 3);
    EXPECT_FALSE(b.Banco().InTransaction());

    roteiro.Respostas = {TResultadoMensagem::Sim};
    // With "Sim" the chosen company leaves both the grid and the table (3 to 2), while the 3
    // worker rows stay.
    janela.Excluir();
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 1);
    EXPECT_EQ(Contar("VTQTBG20_EMPRESA_HMLGO"), 2);
    EXPECT_EQ(Contar("VTQTBG21_EMPREGADO_HMLGO"), 3);

    // Every company chosen: the file goes whole.
    janela.TodasEmpresas()->click();
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.Excluir();
    // Deleting every company removes the responsible file itself, so the window goes back to its
    // first tab with one file left.
    EXPECT_EQ(janela.Abas()->currentIndex(), Janela::AbaResponsavel);
    EXPECT_EQ(janela.GradeResponsaveis()->model()->rowCount(), 1);
    EXPECT_EQ(Contar("VTQTBG19_RESPONSAVEL_HMLGO"), 1);

    // The last file deleted closes the window.
    Selecionar(janela.GradeResponsaveis(), {0});
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.Excluir();
    // Mostrados was not read during this test, so it holds one GR0485 question for each of the
    // four Excluir calls, including the refused one.
    EXPECT_EQ(Mostrados(), QStringList(4, QStringLiteral("GR0485")));
    EXPECT_EQ(Contar("VTQTBG21_EMPREGADO_HMLGO"), 0);
    // Deleting the last file makes the window finish with Accepted.
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

// The question in the real message box: "Não" keeps the file, "Sim" deletes it.
TEST_F(JanelaConsultaChave, ExclusaoRespondidaNaCaixaDeMensagem)
{
    Janela janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    janela.show();
    Selecionar(janela.GradeResponsaveis(), {0});
    {
        // Each scoped TDialogosReais is given the button text to press and reports the codes it
        // saw through Codigos. The braces end its scope before the counts are checked.
        TDialogosReais caixas({QStringLiteral("&Não")});
        janela.BotaoExcluir()->click();
        EXPECT_EQ(caixas.Codigos(), QStringList{QStringLiteral("GR0485")});
    }
    EXPECT_EQ(Contar("VTQTBG19_RESPONSAVEL_HMLGO"), 2);
    EXPECT_EQ(janela.GradeResponsaveis()->model()->rowCount(), 2);
    {
        TDialogosReais caixas({QStringLiteral("&Sim")});
        janela.BotaoExcluir()->click();
        EXPECT_EQ(caixas.Codigos(), QStringList{QStringLiteral("GR0485")});
    }
    EXPECT_EQ(Contar("VTQTBG19_RESPONSAVEL_HMLGO"), 1);
    EXPECT_EQ(janela.GradeResponsaveis()->model()->rowCount(), 1);
    // Neither answer leaves a transaction open.
    EXPECT_FALSE(b.Banco().InTransaction());
}
