// The loaded-balance consultation window: its grids follow each delete.
#include "app/TContexto.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "model/TModeloTabela.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/DialogosReais.h"
#include "support/Falhas.h"
#include "ui/TfrmConsultaSaldoCarregadoIS.h"
#include "util/ENegocio.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Cenario;

namespace {

// The second company's inscription, next to Cenario::CNPJEmpresa.
constexpr qint64 OutraEmpresa = 11444777000161LL;

class JanelaConsultaSaldo : public ::testing::Test {
protected:
    JanelaConsultaSaldo()
    {
        DefinirInterfaceUsuario(&roteiro);
        TIbxUtils& banco = b.Banco();
        InserirEstabelecimento(banco, 1, CNPJEmpresa, QStringLiteral("EMPRESA A"), QStringLiteral("E"));
        InserirEstabelecimento(banco, 1, OutraEmpresa, QStringLiteral("EMPRESA B"), QStringLiteral("E"));
        // The first company gets two bonds, aberto and fechado, and the second gets one, outro.
        // Each has one account (100.00, 200.00 and 70.00), and fechado is put into state 2.
        aberto = InserirTrabalhador(banco, ChavePadrao(CNPJEmpresa, PISValido));
        fechado = InserirTrabalhador(banco, ChavePadrao(CNPJEmpresa, OutroPISValido));
        outro = InserirTrabalhador(banco, ChavePadrao(OutraEmpresa, PISValido));
        InserirConta(banco, aberto, 1, 1, "100.00");
        InserirConta(banco, fechado, 3, 1, "200.00");
        InserirConta(banco, outro, 4, 1, "70.00");
        DefinirEstado(banco, fechado, 2);
    }
    ~JanelaConsultaSaldo() override { DefinirInterfaceUsuario(nullptr); }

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
    // Selects the grid row whose first column shows the text.
    static void Selecionar(QTableView* grade, const QString& inicio)
    {
        // Makes current the first row whose column 0 starts with the text, then stops. With no
        // match it records a non-fatal failure and leaves the current row unchanged.
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            if (grade->model()->index(i, 0).data().toString().startsWith(inicio)) {
                grade->setCurrentIndex(grade->model()->index(i, 0));
                return;
            }
        ADD_FAILURE() << "sem a linha " << inicio.toStdString();
    }
    static QString Celula(QTableView* grade, int coluna)
    {
        // Reads a column of the current row. With no current row the row is -1, so the index is
        // invalid and the text is empty.
        return grade->model()->index(grade->currentIndex().row(), coluna).data().toString();
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
    TChaveVinculo aberto, fechado, outro;
};

} // namespace

// A company with a closed bond stays listed with what is left; the other one
// loses its row.
TEST_F(JanelaConsultaSaldo, ExclusaoDaEmpresaAtualizaOuRemoveALinha)
{
    TfrmConsultaSaldoCarregadoIS janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    ASSERT_EQ(janela.GradeEmpresas()->model()->rowCount(), 2);

    Selecionar(janela.GradeEmpresas(), QStringLiteral("11.222"));
    roteiro.Respostas = {TResultadoMensagem::Nao};
    // "Não" keeps all 3 accounts and leaves no transaction open.
    janela.Excluir();
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 3) << "Não deletes nothing";
    EXPECT_FALSE(b.Banco().InTransaction());

    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.Excluir();
    // The refused and the confirmed calls each left an SR0036, and SR0362 follows the confirmed
    // delete.
    EXPECT_EQ(Mostrados(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0036"), QStringLiteral("SR0362")}));
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 2);
    // The row stays at 200,00: aberto's 100.00 was deleted and fechado's 200.00 was kept.
    EXPECT_EQ(Celula(janela.GradeEmpresas(), 2), QStringLiteral("200,00"));

    Selecionar(janela.GradeEmpresas(), QStringLiteral("11.444"));
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.Excluir();
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 1);
    // Only the second message is checked: SR0068 follows the question.
    EXPECT_EQ(Mostrados().value(1), QStringLiteral("SR0068"));
    EXPECT_TRUE(janela.Excluiu());
}

// A company delete that fails is undone whole: with a closed bond's accounts
// the user reads SR0381, without them the failure reaches the handler.
TEST_F(JanelaConsultaSaldo, ExclusaoDaEmpresaQueFalhaNadaExclui)
{
    TfrmConsultaSaldoCarregadoIS janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    // From here on, DELETE on the account table fails.
    FazerFalhar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS"), QStringLiteral("DELETE"));

    Selecionar(janela.GradeEmpresas(), QStringLiteral("11.222"));
    const QString saldo = Celula(janela.GradeEmpresas(), 2);
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.Excluir();
    // For the first company the failure shows SR0381. The balance cell, the 3 accounts and the
    // transaction state are all unchanged.
    EXPECT_EQ(Mostrados(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0381")}));
    EXPECT_EQ(Celula(janela.GradeEmpresas(), 2), saldo);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 3);
    EXPECT_FALSE(b.Banco().InTransaction());

    Selecionar(janela.GradeEmpresas(), QStringLiteral("11.444"));
    roteiro.Respostas = {TResultadoMensagem::Sim};
    // The second company has no fechado bond, so the database exception leaves Excluir. The grid
    // and the table stay as they were.
    EXPECT_THROW(janela.Excluir(), EBancoDados);
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 2);
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 3);
}

// The worker tab shows the chosen company's accounts; a closed bond's account
// is refused; deleting the last one returns to the reloaded company list.
TEST_F(JanelaConsultaSaldo, ExclusaoDeContaNaAbaTrabalhador)
{
    TfrmConsultaSaldoCarregadoIS janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    Selecionar(janela.GradeEmpresas(), QStringLiteral("11.222"));
    janela.Abas()->setCurrentIndex(1);
    // The worker tab lists the 2 accounts of the first company.
    ASSERT_EQ(janela.GradeContas()->model()->rowCount(), 2);

    // Account rows are found by the formatted PIS in column 0.
    Selecionar(janela.GradeContas(), TUtilitarios::FormatarPIS(QString::number(OutroPISValido)));
    roteiro.Respostas = {TResultadoMensagem::Sim};
    // fechado's account must be refused with ENegocio SR0231. If Excluir returns normally,
    // ADD_FAILURE marks the test as failed.
    try {
        janela.Excluir();
        ADD_FAILURE() << "excluiu a conta de um vínculo fechado";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("SR0231"));
    }
    EXPECT_EQ(janela.GradeContas()->model()->rowCount(), 2);

    Selecionar(janela.GradeContas(), TUtilitarios::FormatarPIS(QString::number(PISValido)));
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.Excluir();
    EXPECT_EQ(janela.GradeContas()->model()->rowCount(), 1);
    // Back on the company tab, only fechado's 200,00 is left for the first company.
    janela.Abas()->setCurrentIndex(0);
    EXPECT_EQ(Celula(janela.GradeEmpresas(), 2), QStringLiteral("200,00"));

    Selecionar(janela.GradeEmpresas(), QStringLiteral("11.444"));
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.GradeContas()->model()->rowCount(), 1);
    // The second company has only one account, outro's.
    janela.GradeContas()->setCurrentIndex(janela.GradeContas()->model()->index(0, 0));
    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.Excluir();
    // Deleting that only account returns to the company tab, and the reloaded list has one
    // company.
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 1);
}

// The question in the real message box: "Não" keeps the company's accounts,
// "Sim" deletes them and says so.
TEST_F(JanelaConsultaSaldo, ExclusaoRespondidaNaCaixaDeMensagem)
{
    TfrmConsultaSaldoCarregadoIS janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    janela.show();
    Selecionar(janela.GradeEmpresas(), QStringLiteral("11.444"));
    {
        TDialogosReais caixas({QStringLiteral("&Não")});
        janela.BotaoExcluir()->click();
        EXPECT_EQ(caixas.Codigos(), QStringList{QStringLiteral("SR0036")});
    }
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 3);
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 2);
    {
        // The second box answers "Sim" and then "OK", since the SR0068 notice after the delete
        // needs its own button.
        TDialogosReais caixas({QStringLiteral("&Sim"), QStringLiteral("OK")});
        janela.BotaoExcluir()->click();
        EXPECT_EQ(caixas.Codigos(), (QStringList{QStringLiteral("SR0036"), QStringLiteral("SR0068")}));
    }
    EXPECT_EQ(Contar(b.Banco(), QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS")), 2);
    // outro's only account goes (3 to 2), and its company leaves the grid.
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 1);
}
