// The participation commands run from the main window and from drav-cli on
// the same office leave the same data.
#include "app/TContexto.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "support/ArvoreTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/DialogosReais.h"
#include "support/ExecucaoCli.h"
#include "ui/TfrmPrincipal.h"
#include "util/InterfaceUsuario.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString Padaria = QStringLiteral("PADARIA BOM PAO LTDA");
const QString Metalurgica = QStringLiteral("METALURGICA ZETA S A");

// The tree fixture (two companies, bonds in every state, one flagged
// inconsistent, one with a pending name divergence and a balance of PIS
// situation 2), with rescission values for some of the open bonds so that
// marking marks some and refuses others.
void PrepararEscritorio(BancoTeste& b)
{
    TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
    b.Banco().ExecuteSQL(
        S("INSERT INTO VTQTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
          "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_RESCISAO, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO, "
          "IC_TIPO_PNSO_ALMNA) SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
          "2500, 9000, 'E', 'N' FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS IN (12034567899, 12034567945, "
          "12034567902)"));
    b.Contexto().LerDataPagamento();
    b.Contexto().LerDataEditalProrata();
}

// What a participation command changes: each bond's state and flag, the
// findings of kind 3, the pending registration changes and the computed lines.
QString Retrato(const BancoTeste& b)
{
    return b.Valor(S("SELECT LIST(NU_INSCRICAO || ':' || NU_PIS || '=' || COALESCE(IC_ESTADO_MOVIMENTO, '-') || "
                     "COALESCE(IC_VALIDACAO_VINCULO, '-'), ' ') FROM (SELECT * FROM VTQTBG04_VINCULO_EMPREGATICIO "
                     "ORDER BY NU_INSCRICAO, NU_PIS)"))
        + S(" | ")
        + b.Valor(S("SELECT LIST(NU_MENSAGEM || '@' || TRIM(CO_PIS_INCONSISTENCIA), ' ') FROM (SELECT * FROM "
                    "VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 ORDER BY CO_PIS_INCONSISTENCIA, "
                    "NU_MENSAGEM)"))
        + S(" | ") + QString::number(b.Contar(S("FROM VTQTBG05_ALTERACAO_CADASTRAL")));
}

struct Caso {
    const char* nome;
    QString empresa, trabalhador;        // the node selected on the movement tab (none: the root)
    const char* acao;                    // the window's action
    QList<TResultadoMensagem> respostas; // to the window's questions
    QStringList argumentos;              // drav-cli's
    bool altera = true;                  // the command changes the office's data
};

// The window's run of a command on a fresh office.
QString PelaJanela(const Caso& c)
{
    BancoTeste b;
    PrepararEscritorio(b);
    TInterfaceRoteirizada roteiro;
    roteiro.Respostas = c.respostas;
    DefinirInterfaceUsuario(&roteiro);
    struct Restaurar {
        ~Restaurar() { DefinirInterfaceUsuario(nullptr); }
    } restaurar;
    {
        TfrmPrincipal janela(b.Contexto());
        janela.Inicializar();
        janela.show();
        QApplication::setActiveWindow(&janela);
        janela.Abas()->setCurrentIndex(1);
        janela.SelecionarNo(NoDaArvore(b.Contexto().Arvore(), c.empresa, c.trabalhador));
        auto* acao = janela.findChild<QAction*>(QString::fromUtf8(c.acao));
        if (!acao || !acao->isEnabled())
            return S("ação indisponível: ") + S(c.acao);
        acao->trigger();
    }
    EXPECT_TRUE(roteiro.Respostas.isEmpty()) << "perguntas não feitas";
    return Retrato(b);
}

QString PelaLinhaDeComando(const Caso& c)
{
    BancoTeste b;
    PrepararEscritorio(b);
    RodarCli(b, c.argumentos);
    return Retrato(b);
}

} // namespace

TEST(ParticipacaoJanelaELinhaDeComando, MesmoComandoMesmosDados)
{
    const QString padaria = S("12345678000195");
    const QString metalurgica = S("98765432000198");
    const Caso casos[] = {
        {"marcar todos", {}, {}, "actMarcarTodos", {TResultadoMensagem::Nao}, {S("marcar"), S("todos")}},
        {"marcar uma empresa",
         Metalurgica,
         {},
         "actMarcarNo",
         {TResultadoMensagem::Nao},
         {S("marcar"), S("empresa"), metalurgica}},
        {"marcar um vínculo",
         Metalurgica,
         S("FERNANDA ALVES"),
         "actMarcarNo",
         {},
         {S("marcar"), S("vinculo"), S("1"), metalurgica, S("12034567945"), S("1"), S("03/05/2021")}},
        {"marcar um vínculo recusado",
         Metalurgica,
         S("EDUARDO PIRES"),
         "actMarcarNo",
         {},
         {S("marcar"), S("vinculo"), S("1"), metalurgica, S("12034567937"), S("1"), S("01/08/2012")},
         false},
        {"desmarcar todos", {}, {}, "actDesmarcarTodos_pmMarcar", {}, {S("desmarcar"), S("todos")}},
        {"desmarcar uma empresa", Padaria, {}, "actDesmarcarNo", {}, {S("desmarcar"), S("empresa"), padaria}},
        {"retirar o fechamento de todos",
         {},
         {},
         "actRetirarParticipaodeMovimento",
         {TResultadoMensagem::Sim},
         {S("retirar"), S("--sim")}},
        {"retirar o fechamento de uma empresa",
         Metalurgica,
         {},
         "actRetirarParticipaodeMovimento",
         {TResultadoMensagem::Sim},
         {S("retirar"), S("empresa"), metalurgica, S("--sim")}},
    };
    BancoTeste original;
    PrepararEscritorio(original);
    const QString antes = Retrato(original);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString janela = PelaJanela(c);
        EXPECT_EQ(janela, PelaLinhaDeComando(c));
        if (c.altera) {
            EXPECT_NE(janela, antes) << "the command changed nothing";
        }
    }
}

// Marking a bond whose accounts hold no balance while its stored balance, taken
// from them, says otherwise asks FE0435 in the real box: "Não" leaves the bond
// alone; "Sim" goes on to the bond's check, which refuses the mismatch (FE0142).
TEST(ParticipacaoJanela, ContasSemSaldoDivergentesPerguntamAntesDeMarcar)
{
    const struct {
        QStringList legendas;
        QStringList codigos;
    } casos[] = {{{S("&Não")}, {S("FE0435")}}, {{S("&Sim"), S("OK")}, {S("FE0435"), S("FE0142")}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.legendas.first().toStdString());
        BancoTeste b;
        PrepararEscritorio(b);
        TfrmPrincipal janela(b.Contexto());
        janela.Inicializar();
        janela.show();
        QApplication::setActiveWindow(&janela);
        janela.Abas()->setCurrentIndex(1);
        const TNoArvore* no = NoDaArvore(b.Contexto().Arvore(), Metalurgica, S("FERNANDA ALVES"));
        const TChaveVinculo chave = no->Registro->ChaveVinculo();
        Cenario::InserirConta(b.Banco(), chave, 77, 1, "0.00");
        b.Banco().ExecuteSQL(S("UPDATE VTQTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = 'C' WHERE ")
                                 + TChaveVinculo::Condicao(),
                             chave.Parametros());
        janela.SelecionarNo(no);
        QStringList codigos;
        {
            TDialogosReais caixas(c.legendas);
            janela.findChild<QAction*>(S("actMarcarNo"))->trigger();
            codigos = caixas.Codigos();
        }
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_NE(Cenario::Coluna(b.Banco(), S("VTQTBG04_VINCULO_EMPREGATICIO"), S("IC_ESTADO_MOVIMENTO"), chave),
                  S("1"));
    }
}
