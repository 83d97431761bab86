// The closing and the simulation started from the opening panel, on the real
// widgets: the progress window runs the generation, the simulation window and
// its details show what the calculator gives.
#include "app/TContexto.h"
#include "calc/TCalculo.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "model/TVinculo.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/MovimentoTeste.h"
#include "ui/RecarregarArvore.h"
#include "ui/TEditData.h"
#include "ui/TfrmAbreMovimento.h"
#include "ui/TfrmDetalhesRecolEmp.h"
#include "ui/TfrmSimulaMovimento.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One company of three participating bonds under an open movement; the file
// is sent by the simulated send.
class PainelMovimento : public ::testing::Test {
protected:
    PainelMovimento()
    {
        DefinirInterfaceUsuario(&roteiro);
        MovimentoTeste::Inserir(b.Banco(), {1, 3, 0});
        for (int i = 0; i < 3; ++i) {
            chaves[i] = {1, MovimentoTeste::CNPJ(1), MovimentoTeste::PIS(i + 1), 1, EncodeDate(2015, 3, 2)};
            b.Banco().ExecuteSQL(S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET VR_SALDO_RESCISORIO = ? WHERE ")
                                     + TChaveVinculo::Condicao(),
                                 TParametros{TParametro(Decimal(30000 - 5000 * i))} + chaves[i].Parametros());
        }
        b.Contexto().Configuracao.SelecionaArquivo = S("N");
        EXPECT_TRUE(RecarregarArvore(b.Contexto(), 0));
        b.Contexto().Arvore().CarregarTodas(); // the bonds on screen when the command runs
        painel = std::make_unique<TfrmAbreMovimento>(b.Contexto());
        painel->DefinirRelatorio([this] { ++relatorios; });
        painel->Mostrar();
    }
    ~PainelMovimento() override { DefinirInterfaceUsuario(nullptr); }

    QStringList Mostrados()
    {
        QStringList codigos;
        for (const TDialogoMensagem& d : roteiro.Mostrados)
            codigos << d.Texto.left(6);
        roteiro.Mostrados.clear();
        return codigos;
    }
    QString Estados() const
    {
        return b.Valor(S("SELECT LIST(IC_ESTADO_MOVIMENTO, '') FROM (SELECT IC_ESTADO_MOVIMENTO FROM "
                         "VTQTBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS)"));
    }
    // The movement states the tree shows for the workers, in PIS order.
    QString EstadosArvore() const
    {
        QString estados;
        for (const auto& r : b.Contexto().Arvore().Registros())
            if (r->EhTrabalhador())
                estados += QString::number(r->Estado);
        return estados;
    }
    QString Total(const TChaveVinculo& chave)
    {
        TVinculo v(b.Banco());
        EXPECT_TRUE(v.CarregarPorChave(chave));
        TCalculo calculo(b.Banco());
        EXPECT_TRUE(calculo.Calcular(&v));
        return TUtilitarios::FormatarMoeda(calculo.Total());
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
    TChaveVinculo chaves[3];
    std::unique_ptr<TfrmAbreMovimento> painel;
    int relatorios = 0;
};

} // namespace

// A participant that fails its check: the closing stores only its finding,
// takes it out of the movement (database and tree), offers the report and
// generates nothing.
TEST_F(PainelMovimento, FechamentoComAchadosSoGuardaOsAchados)
{
    b.Banco().ExecuteSQL(S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2024-04-30' WHERE ")
                             + TChaveVinculo::Condicao(),
                         chaves[1].Parametros());
    ASSERT_TRUE(painel->BotaoFechamento()->isEnabled());
    QTest::mouseClick(painel->BotaoFechamento(), Qt::LeftButton);
    EXPECT_EQ(Mostrados(), (QStringList{S("FE0368"), S("FE0224")}));
    EXPECT_EQ(relatorios, 1);
    EXPECT_EQ(Estados(), S("101"));
    EXPECT_EQ(EstadosArvore(), S("101"));
    EXPECT_EQ(b.Contar(S("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 420")), 1);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG13_PROTOCOLO")), 0);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG08_GUIA_TOTALIZADORA")), 0);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_TRUE(painel->BotaoFechamento()->isEnabled());
}

// A clean closing: the confirmation, the generation under the progress
// window, the bonds closed and the opening ended in its transaction, the
// tree and the panel brought in step.
TEST_F(PainelMovimento, FechamentoGeraEnviaEEncerraAAbertura)
{
    QList<bool> ocupado;
    QObject::connect(painel.get(), &TfrmAbreMovimento::EdicaoAlterada, [&](bool e) { ocupado << e; });
    QTest::mouseClick(painel->BotaoFechamento(), Qt::LeftButton);
    EXPECT_EQ(Mostrados(), (QStringList{S("990404"), S("990245")}));
    EXPECT_EQ(relatorios, 0);
    EXPECT_EQ(ocupado, (QList<bool>{true, false}));
    EXPECT_EQ(Estados(), S("222"));
    EXPECT_EQ(EstadosArvore(), S("222"));
    EXPECT_EQ(b.Contar(S("FROM VTQTBG13_PROTOCOLO")), 1);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG09_GUIA_INDIVIDUAL")), 3);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG01_ABERTURA_RECOLHIMENTO")), 0);
    EXPECT_FALSE(b.Contexto().DataPagamento > 0);
    EXPECT_FALSE(painel->DataRecolhimento()->Data() > 0);
    EXPECT_TRUE(painel->BotaoNovaAbertura()->isEnabled());

    // Pressed again before the panel is shown anew: nobody takes part.
    QTest::mouseClick(painel->BotaoFechamento(), Qt::LeftButton);
    EXPECT_EQ(Mostrados(), QStringList{S("FE0108")});
}

// "Não" to the confirmation generates nothing.
TEST_F(PainelMovimento, FechamentoNaoConfirmadoNaoGera)
{
    roteiro.Respostas = {TResultadoMensagem::Nao};
    QTest::mouseClick(painel->BotaoFechamento(), Qt::LeftButton);
    EXPECT_EQ(Mostrados(), QStringList{S("990404")});
    EXPECT_EQ(Estados(), S("111"));
    EXPECT_EQ(b.Contar(S("FROM VTQTBG13_PROTOCOLO")), 0);
}

// The simulation window: one company row with the sum of its workers; the
// worker tab lists them; sorting the grid by value makes the details walk
// the workers in that order, each showing what the calculator gives.
TEST_F(PainelMovimento, SimulacaoMostraTotaisEDetalhesNaOrdemDaGrade)
{
    std::unique_ptr<TfrmSimulaMovimento> janela;
    painel->DefinirExibicaoSimulacao(
        [&](TSimulacao& s) { janela = std::make_unique<TfrmSimulaMovimento>(b.Contexto(), std::move(s)); });
    QTest::mouseClick(painel->BotaoSimulacao(), Qt::LeftButton);
    EXPECT_EQ(Mostrados(), QStringList());
    ASSERT_TRUE(janela);
    EXPECT_EQ(Estados(), S("111"));

    QTableView* empresas = janela->GradeEmpresas();
    ASSERT_EQ(empresas->model()->rowCount(), 1);
    const auto celula = [](QTableView* g, int linha, int coluna) {
        return g->model()->index(linha, coluna).data().toString();
    };
    EXPECT_EQ(celula(empresas, 0, 0), TUtilitarios::FormatarCNPJ(QString::number(MovimentoTeste::CNPJ(1))));
    EXPECT_EQ(celula(empresas, 0, 1), S("EMPRESA 1"));
    EXPECT_EQ(celula(empresas, 0, 2), S("05/04/2024"));
    Decimal soma;
    for (const TChaveVinculo& c : chaves) {
        TVinculo v(b.Banco());
        v.CarregarPorChave(c);
        TCalculo calculo(b.Banco());
        calculo.Calcular(&v);
        soma += calculo.Total();
    }
    EXPECT_EQ(celula(empresas, 0, 3), TUtilitarios::FormatarMoeda(soma));
    EXPECT_FALSE(janela->BotaoDetalhes()->isVisible());

    janela->Abas()->setCurrentIndex(1);
    EXPECT_EQ(janela->RazaoSocial()->text(), S("EMPRESA 1"));
    QTableView* trabalhadores = janela->GradeTrabalhadores();
    ASSERT_EQ(trabalhadores->model()->rowCount(), 3);
    EXPECT_EQ(celula(trabalhadores, 0, 1), S("TRABALHADOR 1"));
    EXPECT_EQ(celula(trabalhadores, 0, 3), Total(chaves[0]));

    // By value, ascending: the largest balance (first bond) comes last.
    trabalhadores->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    const QList<TChaveVinculo> ordem = janela->TrabalhadoresNaOrdem();
    EXPECT_EQ(ordem, (QList<TChaveVinculo>{chaves[2], chaves[1], chaves[0]}));

    TfrmDetalhesRecolEmp detalhes(b.Contexto(), ordem, 0);
    ASSERT_TRUE(detalhes.PreencherDetalhes());
    EXPECT_EQ(detalhes.Valor(S("TotalRecolher")), Total(chaves[2]));
    EXPECT_EQ(detalhes.Valor(S("Nome")), S("TRABALHADOR 3"));
    EXPECT_EQ(detalhes.Valor(S("DataPagamento")), S("05/04/2024"));
    EXPECT_FALSE(detalhes.BotaoAnterior()->isEnabled());
    QTest::mouseClick(detalhes.BotaoProximo(), Qt::LeftButton);
    EXPECT_EQ(detalhes.Valor(S("TotalRecolher")), Total(chaves[1]));
    QTest::mouseClick(detalhes.BotaoProximo(), Qt::LeftButton);
    EXPECT_EQ(detalhes.Valor(S("Nome")), S("TRABALHADOR 1"));
    EXPECT_FALSE(detalhes.BotaoProximo()->isEnabled());
    EXPECT_TRUE(detalhes.BotaoAnterior()->isEnabled());
}

// A worker whose computation fails for a missing index: message 000372 with
// the competence and the edital date; the details are not shown.
TEST_F(PainelMovimento, DetalhesSemIndiceAvisam372)
{
    // Rescinded in January: its deposits are late and need the prorata index.
    b.Banco().ExecuteSQL(S("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-01-15'"));
    b.Banco().ExecuteSQL(S("DELETE FROM VTQTBT18_INDICE_PRORATA"));
    TfrmDetalhesRecolEmp detalhes(b.Contexto(), {chaves[0]}, 0);
    EXPECT_FALSE(detalhes.PreencherDetalhes());
    EXPECT_EQ(Mostrados(), QStringList{S("000372")});
    EXPECT_EQ(detalhes.Valor(S("TotalRecolher")), QString());
}

// A generation that fails offers its findings only when it left some: a bond
// that cannot be computed stores one, and "Não" says where to find it; a
// protocol that cannot be confirmed leaves none, so nothing is offered.
TEST_F(PainelMovimento, GeracaoQueFalhaOfereceSoAchadosQueExistem)
{
    b.Banco().ExecuteSQL(S("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2024-01-15'"));
    b.Banco().ExecuteSQL(S("DELETE FROM VTQTBT18_INDICE_PRORATA"));
    roteiro.Respostas = {TResultadoMensagem::Sim, TResultadoMensagem::Nao};
    QTest::mouseClick(painel->BotaoFechamento(), Qt::LeftButton);
    EXPECT_EQ(Mostrados(), (QStringList{S("990404"), S("FE0367"), S("990476")}));
    EXPECT_EQ(relatorios, 0);
    EXPECT_EQ(Estados(), S("111"));
}

TEST_F(PainelMovimento, GeracaoQueFalhaSemAchadosNadaOferece)
{
    b.Banco().ExecuteSQL(
        S("CREATE TRIGGER T_PROTOCOLO_FIXO FOR VTQTBG13_PROTOCOLO BEFORE UPDATE AS BEGIN "
          "NEW.CO_PROTOCOLO = OLD.CO_PROTOCOLO; NEW.DT_ENVIO_PROTOCOLO = OLD.DT_ENVIO_PROTOCOLO; END"));
    QTest::mouseClick(painel->BotaoFechamento(), Qt::LeftButton);
    EXPECT_EQ(Mostrados(), QStringList{S("990404")});
    EXPECT_EQ(relatorios, 0);
    EXPECT_EQ(Estados(), S("111"));
    EXPECT_EQ(b.Contar(S("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3")), 0);
    EXPECT_EQ(b.Contar(S("FROM VTQTBG13_PROTOCOLO")), 0);
}
