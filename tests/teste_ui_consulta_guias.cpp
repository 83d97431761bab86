// The guide consultation window: the worker tab needs one guide with workers;
// a delete reloads the list.
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/DialogosReais.h"
#include "support/GuiasImpressaoTeste.h"
#include "ui/TfrmConsultaGuiasTotal.h"
#include "util/InterfaceUsuario.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

using GuiasImpressaoTeste::Codigo;
using GuiasImpressaoTeste::InserirGuia;

namespace {

class JanelaConsultaGuias : public ::testing::Test {
protected:
    JanelaConsultaGuias()
    {
        DefinirInterfaceUsuario(&roteiro);
        auto& banco = b.Banco();
        // The counts 2, 1 and 0 match the 3 individual-guide rows that the delete tests start
        // from, and GAMA is the guide without workers. Only ALFA gets a date, and the Informativas
        // filter lists the other two.
        InserirGuia(banco, Codigo(1), Cenario::CNPJEmpresa, QStringLiteral("ALFA"), 2, EncodeDate(2024, 4, 20));
        InserirGuia(banco, Codigo(2), Cenario::CNPJEmpresa, QStringLiteral("BETA"), 1);
        InserirGuia(banco, Codigo(3), Cenario::CNPJEmpresa, QStringLiteral("GAMA"), 0);
    }
    ~JanelaConsultaGuias() override { DefinirInterfaceUsuario(nullptr); }

    // Keeps the first six characters of each recorded message and clears the record for the next
    // call.
    QStringList Mostrados()
    {
        QStringList textos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            textos << d.Texto.left(6);
        roteiro.Mostrados.clear();
        return textos;
    }
    // Selects the rows whose name column holds one of the names.
    static void Selecionar(QTableView* grade, const QStringList& nomes)
    {
        // Matches on column 2. Each match is added to the selection and made current with
        // NoUpdate, so the last matching row ends up current.
        grade->clearSelection();
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            if (nomes.contains(grade->model()->index(i, 2).data().toString())) {
                grade->selectionModel()->select(grade->model()->index(i, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
                grade->selectionModel()->setCurrentIndex(grade->model()->index(i, 0), QItemSelectionModel::NoUpdate);
            }
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
};

} // namespace

TEST_F(JanelaConsultaGuias, AbaTrabalhadorExigeUmaGuiaComTrabalhadores)
{
    TfrmConsultaGuiasTotal janela(b.Contexto(), TFiltroGuias::Todas);
    ASSERT_TRUE(janela.Preencher());
    ASSERT_EQ(janela.GradeGuias()->model()->rowCount(), 3);

    // Two guides chosen: GR0229 is shown and the tab change is undone.
    Selecionar(janela.GradeGuias(), {QStringLiteral("ALFA"), QStringLiteral("BETA")});
    janela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("GR0229")});

    // A single guide without workers is refused too, but without a message.
    Selecionar(janela.GradeGuias(), {QStringLiteral("GAMA")});
    janela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0) << "a guide without workers";
    EXPECT_TRUE(Mostrados().isEmpty());

    Selecionar(janela.GradeGuias(), {QStringLiteral("ALFA")});
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_EQ(janela.GradeTrabalhadores()->model()->rowCount(), 2);
}

TEST_F(JanelaConsultaGuias, ExclusaoRecarregaAListaDoFiltro)
{
    // With this filter only BETA and GAMA are listed.
    TfrmConsultaGuiasTotal informativas(b.Contexto(), TFiltroGuias::Informativas);
    ASSERT_TRUE(informativas.Preencher());
    ASSERT_EQ(informativas.GradeGuias()->model()->rowCount(), 2);

    Selecionar(informativas.GradeGuias(), {QStringLiteral("BETA"), QStringLiteral("GAMA")});
    roteiro.Respostas = {TResultadoMensagem::Nao};
    // "Não" keeps both rows and leaves no transaction open.
    informativas.Excluir();
    EXPECT_EQ(informativas.GradeGuias()->model()->rowCount(), 2);
    EXPECT_FALSE(b.Banco().InTransaction());

    roteiro.Respostas = {TResultadoMensagem::Sim};
    informativas.Excluir();
    // Mostrados was not read after the refused call, so the first GR0430 is that call's question
    // and the second belongs to the confirmed one. That is one question per call, even with two
    // guides chosen.
    EXPECT_EQ(Mostrados(), (QStringList{QStringLiteral("GR0430"), QStringLiteral("GR0430")}));
    EXPECT_EQ(informativas.GradeGuias()->model()->rowCount(), 0);
    EXPECT_TRUE(informativas.Excluiu());
    // ALFA's guide and its two individual rows are all that is left.
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG08_GUIA_TOTALIZADORA")), 1);
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG09_GUIA_INDIVIDUAL")), 2);

    TfrmConsultaGuiasTotal vazia(b.Contexto(), TFiltroGuias::Informativas);
    EXPECT_FALSE(vazia.Preencher()) << "only processed guides are left";
}

// The question in the real message box: "Não" keeps the guide, "Sim" deletes
// it with its workers.
TEST_F(JanelaConsultaGuias, ExclusaoRespondidaNaCaixaDeMensagem)
{
    TfrmConsultaGuiasTotal janela(b.Contexto(), TFiltroGuias::Todas);
    ASSERT_TRUE(janela.Preencher());
    janela.show();
    // Finds the delete button by its text among the window's children. If several matched, the
    // last one would be used.
    QPushButton* excluir = nullptr;
    for (QPushButton* botao : janela.findChildren<QPushButton*>())
        if (botao->text() == QStringLiteral("Excl&uir"))
            excluir = botao;
    ASSERT_NE(excluir, nullptr);
    Selecionar(janela.GradeGuias(), {QStringLiteral("ALFA")});
    {
        TDialogosReais caixas({QStringLiteral("&Não")});
        excluir->click();
        EXPECT_EQ(caixas.Codigos(), QStringList{QStringLiteral("GR0430")});
    }
    // After "Não" both counts stay at 3. After "Sim", ALFA's guide and its two workers go, giving
    // 2 and 1.
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG08_GUIA_TOTALIZADORA")), 3);
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG09_GUIA_INDIVIDUAL")), 3);
    {
        TDialogosReais caixas({QStringLiteral("&Sim")});
        excluir->click();
        EXPECT_EQ(caixas.Codigos(), QStringList{QStringLiteral("GR0430")});
    }
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG08_GUIA_TOTALIZADORA")), 2);
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG09_GUIA_INDIVIDUAL")), 1);
    EXPECT_EQ(janela.GradeGuias()->model()->rowCount(), 2);
}
