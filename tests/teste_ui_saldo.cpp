// The balance request window and the confirmation of waiting balances.
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqCargaSaldo.h"
#include "model/TArvore.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/JanelasModais.h"
#include "ui/TfrmConfirmaSaldo.h"
#include "ui/TfrmConsultaSaldoCarregadoIS.h"
#include "ui/TfrmSolicitacaoIS.h"
#include "util/InterfaceUsuario.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class JanelasSaldo : public ::testing::Test {
protected:
    JanelasSaldo()
    {
        DefinirInterfaceUsuario(&roteiro);
        TIbxUtils& banco = b.Banco();
        Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJResponsavel, QStringLiteral("RESPONSAVEL"),
                                        QStringLiteral("R"));
        Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        um = Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao());
        dois = Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao(Cenario::CNPJEmpresa, Cenario::OutroPISValido));
        b.Contexto().Arvore().MontarArvore();
    }
    ~JanelasSaldo() override { DefinirInterfaceUsuario(nullptr); }

    QStringList Mostrados()
    {
        QStringList textos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            textos << d.Texto.left(6);
        roteiro.Mostrados.clear();
        return textos;
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
    TChaveVinculo um, dois;
};

// The buttons of a tab, in their order: >, >>, <, <<.
QList<QPushButton*> Setas(QWidget* aba)
{
    QList<QPushButton*> setas;
    for (QPushButton* p : aba->findChildren<QPushButton*>())
        if (p->text().startsWith(u'>') || p->text().startsWith(u'<'))
            setas << p;
    return setas;
}

} // namespace

// The worker tab opens for exactly one selected company, with all its workers
// selected; a selected company left without workers stops the request.
TEST_F(JanelasSaldo, SolicitacaoExigeEmpresaETrabalhadores)
{
    TfrmSolicitacaoIS janela(b.Contexto());
    ASSERT_TRUE(janela.TemDados());
    ASSERT_EQ(janela.EmpresasDisponiveis()->rowCount(), 1);

    janela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("SS0116")});

    Setas(janela.Abas()->widget(0))[1]->click();
    EXPECT_EQ(janela.EmpresasSelecionadas()->rowCount(), 1);
    janela.GradeEmpresasSelecionadas()->selectRow(0);
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1) << Mostrados().join(u' ').toStdString();
    EXPECT_EQ(janela.TrabalhadoresSelecionados()->rowCount(), 2);
    EXPECT_EQ(janela.TrabalhadoresDisponiveis()->rowCount(), 0);

    Setas(janela.Abas()->widget(1))[3]->click();
    EXPECT_EQ(janela.TrabalhadoresDisponiveis()->rowCount(), 2);
    janela.Solicitar();
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("SS0228")});
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG13_PROTOCOLO")), 0);
}

// No row checked: "CT0230". All checked and confirmed: the balance is stored
// and the bond leaves the movement.
TEST_F(JanelasSaldo, ConfirmacaoGravaAsLinhasMarcadas)
{
    Cenario::DefinirEstado(b.Banco(), dois, 1);
    TContaCarregada conta;
    conta.DefinirChave(dois);
    conta.Estado = 1;
    conta.SituacaoPIS = 1;
    conta.Saldo = Decimal::DeCentavos(12345);
    conta.NomeEmpregado = conta.NomeCadastrado = QStringLiteral("JOSE DA SILVA");
    conta.Confere = true;
    TContaCarregada segunda = conta;
    segunda.NumeroContaVorna = 2;
    TfrmConfirmaSaldo janela(b.Contexto(), {conta, segunda});
    ASSERT_EQ(janela.Modelo()->rowCount(), 1) << "uma linha por vínculo";

    janela.Salvar();
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("CT0230")});

    janela.SelecionarTodas()->click();
    EXPECT_EQ(janela.Modelo()->QuantidadeMarcadas(), 1);
    roteiro.Respostas << TResultadoMensagem::Sim;
    janela.Salvar();
    EXPECT_EQ(janela.Desfecho(), TfrmConfirmaSaldo::TDesfecho::Salvo);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG10_CONTA_EMPREGADO_FGTS")), 1) << "só a primeira conta do vínculo";
    EXPECT_EQ(Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"),
                              QStringLiteral("IC_ESTADO_MOVIMENTO"), dois),
              QStringLiteral("0"));
}

// A clean load's question: "Sim" opens the consultation of the loaded
// balances with every company that has them; "Não" opens nothing.
TEST_F(JanelasSaldo, CargaSemPendenciasOfereceAConsulta)
{
    Cenario::InserirConta(b.Banco(), um, 1, 1, "150.00");
    TArqCargaSaldo carga(b.Banco(), TOrigemCarga{QStringLiteral("SALDO.re")}, false);
    TResultadoTarefa sucesso;
    sucesso.Situacao = TResultadoTarefa::TSituacao::Sucesso;
    for (const TResultadoMensagem resposta : {TResultadoMensagem::Sim, TResultadoMensagem::Nao}) {
        int empresas = -1;
        QPointer<QTimer> vigia = QuandoAbrir<TfrmConsultaSaldoCarregadoIS>([&](TfrmConsultaSaldoCarregadoIS* consulta) {
            empresas = consulta->GradeEmpresas()->model()->rowCount();
            consulta->reject();
        });
        roteiro.Respostas = {resposta};
        ConcluirCargaSaldo(b.Contexto(), carga, sucesso, nullptr);
        EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("CT0076")});
        EXPECT_EQ(empresas, resposta == TResultadoMensagem::Sim ? 1 : -1);
        delete vigia;
    }
}
