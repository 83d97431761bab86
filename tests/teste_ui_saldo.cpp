// The balance request window and the confirmation of waiting balances.
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "exchange/TSolicitacaoSaldoRecisorio.h"
#include "exchange/TArqCargaSaldo.h"
#include "model/TArvore.h"
#include "support/ArquivoSaldoTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"
#include "support/JanelasModais.h"
#include "ui/TfrmConfirmaSaldo.h"
#include "ui/TfrmConsultaSaldoCarregadoIS.h"
#include "ui/TfrmSolicitacaoIS.h"
#include "util/InterfaceUsuario.h"

#include <QCheckBox>
#include <QFile>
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
        // The interface is installed before any window is built. Both establishments, the two
        // workers of the company (the default key and one with another valid PIS) and the tree are
        // in place before a test starts.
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

    // Returns the six-character codes of the messages shown since the last call and clears the
    // record, so each check sees only new messages.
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
    // Buttons come in findChildren order, so the tests' indices (1 for >>, 3 for <<) depend on the
    // order in which the tab creates them.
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

    // With no company selected, the worker tab is refused: the index stays at 0 and SS0116 is
    // shown.
    janela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("SS0116")});

    // Button 1 (>>) moves every available company into the selection, and a selected row lets the
    // worker tab open.
    Setas(janela.Abas()->widget(0))[1]->click();
    EXPECT_EQ(janela.EmpresasSelecionadas()->rowCount(), 1);
    janela.GradeEmpresasSelecionadas()->selectRow(0);
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1) << Mostrados().join(u' ').toStdString();
    EXPECT_EQ(janela.TrabalhadoresSelecionados()->rowCount(), 2);
    EXPECT_EQ(janela.TrabalhadoresDisponiveis()->rowCount(), 0);

    // Button 3 (<<) moves both workers back to the available list. The request then stops with
    // SS0228, returns to the company tab and writes no protocol row.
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
    // Both accounts carry the key of dois and differ only in the account number, so the window
    // groups them into a single row for that bond.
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

    // Saving with no row checked only shows CT0230 and stores nothing.
    janela.Salvar();
    EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("CT0230")});

    janela.SelecionarTodas()->click();
    EXPECT_EQ(janela.Modelo()->QuantidadeMarcadas(), 1);
    // The queued Sim answers the confirmation question that Salvar asks before storing.
    roteiro.Respostas << TResultadoMensagem::Sim;
    janela.Salvar();
    EXPECT_EQ(janela.Desfecho(), TfrmConfirmaSaldo::TDesfecho::Salvo);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG10_CONTA_EMPREGADO_FGTS")), 1) << "só a primeira conta do vínculo";
    // After saving, the movement state of dois goes from 1 back to "0".
    EXPECT_EQ(Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG04_VINCULO_EMPREGATICIO"),
                              QStringLiteral("IC_ESTADO_MOVIMENTO"), dois),
              QStringLiteral("0"));
}

namespace {

// A balance file whose two bonds are both in the movement, one participating
// and one closed: the load stores nothing and leaves the request's return to
// the confirmation.
class ConfirmacaoSaldo : public ::testing::TestWithParam<bool> {
protected:
    // Fills a database identically for the window run and the command-line run: two
    // establishments, a first worker in movement state 1, a second in state 2, and one balance
    // request for a single requested worker. Both runs then start from the same rows.
    static void Preparar(BancoTeste& b)
    {
        TIbxUtils& banco = b.Banco();
        Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJResponsavel, QStringLiteral("RESPONSAVEL"),
                                        QStringLiteral("R"));
        Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJEmpresa, QStringLiteral("EMPRESA"), QStringLiteral("E"));
        Cenario::DefinirEstado(banco, Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao()), 1);
        Cenario::DefinirEstado(
            banco,
            Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao(Cenario::CNPJEmpresa, Cenario::OutroPISValido)), 2);
        const TTrabalhadorSolicitado solicitado{QStringLiteral("1"),       QStringLiteral("11222333000181"),
                                                QStringLiteral("EMPRESA"), QStringLiteral("12056412545"),
                                                QStringLiteral("1"),       QStringLiteral("02032015"),
                                                QStringLiteral("JOSE")};
        TSolicitacaoSaldoRecisorio::RegistrarSolicitacao(banco, QStringLiteral("12345620240305143010123"), {solicitado},
                                                         SaldoTeste::Identificador, EncodeDate(2024, 3, 5), {});
    }

    // The rows a load and its confirmation touch, sorted; the return's moment
    // only as set or not, for it is the clock's.
    static QStringList Retrato(BancoTeste& b)
    {
        QStringList linhas;
        for (const char* sql :
             {"SELECT * FROM VTQTBG10_CONTA_EMPREGADO_FGTS", "SELECT * FROM VTQTBG04_VINCULO_EMPREGATICIO",
              "SELECT * FROM VTQTBG06_INFORMACAO_RESCISAO", "SELECT * FROM VTQTBG05_ALTERACAO_CADASTRAL",
              "SELECT CO_PROTOCOLO, IC_ARQUIVO_VALIDO, CASE WHEN DT_RETORNO_PROTOCOLO IS NULL THEN 'sem retorno' "
              "ELSE 'retornado' END FROM VTQTBG13_PROTOCOLO"}) {
            auto ds = b.Banco().OpenQuery(QString::fromUtf8(sql));
            for (ds->First(); !ds->Eof(); ds->Next()) {
                // Each row starts with the last word of its query, which is the table name,
                // followed by its fields joined by '|', with nulls written as <null>. Sorting
                // makes the comparison independent of the order in which each run inserted rows.
                QString linha = QString::fromUtf8(sql).section(u' ', -1);
                for (int i = 0; i < ds->FieldCount(); ++i)
                    linha += u'|' + (ds->Fields(i).IsNull() ? QStringLiteral("<null>") : ds->Fields(i).AsString());
                linhas << linha;
            }
        }
        linhas.sort();
        return linhas;
    }
};

} // namespace

// Saved or declined, the window and drav-cli leave the same rows: the chosen
// accounts stored, the bonds back outside the movement, the request returned.
TEST_P(ConfirmacaoSaldo, JanelaELinhaDeComandoDeixamAsMesmasLinhas)
{
    // The parameter chooses saving (true) or declining (false). Both databases receive the very
    // same file bytes.
    const bool confirmar = GetParam();
    const QByteArray arquivo = SaldoTeste::Bytes(SaldoTeste::ArquivoSaldo(SaldoTeste::ContasPadrao));

    BancoTeste janela;
    Preparar(janela);
    // The load runs as a task in the window's database. It stores no account and leaves three
    // pending accounts for the confirmation window. carga is taken before the loader is moved into
    // the task.
    auto carregador = std::make_unique<TCarregadorSaldo>(
        janela.Banco(), TOrigemCarga{QStringLiteral("saldo.txt"), arquivo, QString(), false}, false);
    const TArqCargaSaldo& carga = carregador->Arquivo();
    TTarefa tarefa(janela.Banco(), TModoTarefa::Saldo, std::move(carregador));
    tarefa.Executar();
    ASSERT_EQ(carga.ContasGravadas(), 0);
    ASSERT_EQ(carga.Pendentes().size(), 3);
    TInterfaceRoteirizada roteiro;
    // The scripted interface covers only the confirmation window. The block destroys that window
    // before the interface is removed.
    DefinirInterfaceUsuario(&roteiro);
    {
        // The window receives the pending accounts and the request's pending return, which it
        // records whether it saves or declines.
        TfrmConfirmaSaldo confirmacao(janela.Contexto(), carga.Pendentes(), RetornoPendente(carga));
        if (confirmar) {
            confirmacao.SelecionarTodas()->click();
            roteiro.Respostas << TResultadoMensagem::Sim;
            confirmacao.Salvar();
        } else {
            confirmacao.Recusar();
        }
        EXPECT_EQ(confirmacao.Desfecho(), confirmar ? TDesfechoConfirmacao::Salvo : TDesfechoConfirmacao::Cancelado);
    }
    DefinirInterfaceUsuario(nullptr);

    BancoTeste cli;
    Preparar(cli);
    // The command line reads the same bytes from a file in its own database folder. Passing
    // --confirmar stands for saving all rows, and omitting it stands for declining.
    QFile copia(cli.Pasta() + QStringLiteral("/saldo.txt"));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(arquivo);
    copia.close();
    QStringList argumentos{QStringLiteral("carregar"), QStringLiteral("saldo"), QStringLiteral("--arquivo"),
                           copia.fileName()};
    if (confirmar)
        argumentos << QStringLiteral("--confirmar");
    const ExecucaoCli r = RodarCli(cli, argumentos);
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();

    // Besides matching each other, both runs must hold two accounts when saving (the first of each
    // bond) and none when declining. In both cases the protocol is returned and marked S.
    const QStringList retrato = Retrato(janela);
    EXPECT_EQ(retrato, Retrato(cli));
    EXPECT_EQ(retrato.filter(QStringLiteral("VTQTBG10_CONTA_EMPREGADO_FGTS|")).size(), confirmar ? 2 : 0)
        << "a primeira conta de cada vínculo";
    EXPECT_EQ(retrato.filter(QStringLiteral("VTQTBG13_PROTOCOLO|")),
              QStringList{QStringLiteral("VTQTBG13_PROTOCOLO|12345620240305143010123|S|retornado")});
}

// Bool() runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(SalvaOuRecusa, ConfirmacaoSaldo, ::testing::Bool());
// A clean load's question: "Sim" opens the consultation of the loaded
// balances with every company that has them; "Não" opens nothing.
TEST_F(JanelasSaldo, CargaSemPendenciasOfereceAConsulta)
{
    // An account for worker um gives the consultation exactly one company with loaded balances.
    Cenario::InserirConta(b.Banco(), um, 1, 1, "150.00");
    TArqCargaSaldo carga(b.Banco(), TOrigemCarga{QStringLiteral("SALDO.re"), {}, {}, false}, false);
    TResultadoTarefa sucesso;
    sucesso.Situacao = TResultadoTarefa::TSituacao::Sucesso;
    for (const TResultadoMensagem resposta : {TResultadoMensagem::Sim, TResultadoMensagem::Nao}) {
        int empresas = -1;
        // QuandoAbrir waits for the consultation window to open, records its company count and
        // closes it. With Não the callback never runs, so empresas stays -1.
        QPointer<QTimer> vigia = QuandoAbrir<TfrmConsultaSaldoCarregadoIS>([&](TfrmConsultaSaldoCarregadoIS* consulta) {
            empresas = consulta->GradeEmpresas()->model()->rowCount();
            consulta->reject();
        });
        roteiro.Respostas = {resposta};
        // A successful load asks CT0076, and its answer is taken from the queue set just above.
        ConcluirCargaSaldo(b.Contexto(), carga, sucesso, nullptr);
        EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("CT0076")});
        EXPECT_EQ(empresas, resposta == TResultadoMensagem::Sim ? 1 : -1);
        // Deleting the watcher after each answer keeps it from reacting in the next iteration;
        // once it has fired and gone, the QPointer is null and the delete does nothing.
        delete vigia;
    }
}
