// The sent-files window: the list with its states, the details of a file and
// the delete of protocols.
#include "db/TIbxUtils.h"
#include "exchange/TProtocolo.h"
#include "support/BancoTeste.h"
#include "support/JanelasModais.h"
#include "support/MensagensMostradas.h"
#include "ui/TfrmConsultaArquivosEnviados.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "util/InterfaceUsuario.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// S shortens QStringLiteral for the many literals below. As a macro it is not bound by the
// namespace that follows.
#define S QStringLiteral

namespace {

// Protocol codes are stored as 32 digits without dots. The list shows them as four dotted groups
// of eight, and Selecionar strips those dots again.
const QString Rescisorio = S("11111111222222223333333344444444");
const QString Reenvio = S("55555555666666667777777788888888");
const QString Saldo = S("99999999000000001111111122222222");

class JanelaEnviados : public ::testing::Test {
protected:
    JanelaEnviados()
    {
        DefinirInterfaceUsuario(&roteiro);
        // A rescission file of two companies (two workers in the first), a
        // resend request the operator served and a balance request it rejected.
        const TChave p = Protocolo(Rescisorio, 1, 3, {}, {});
        Empresa(p, 11222333000181, S("ALFA"));
        Empresa(p, 11444777000161, S("BETA"));
        Trabalhador(p, 11222333000181, 12345678919, S("ANA"));
        Trabalhador(p, 11222333000181, 10987654321, S("BRUNO"));
        const TChave r = Protocolo(Reenvio, 2, 6, S("S"), S("ID-REENVIO"));
        Empresa(r, 11444777000161, S("BETA"));
        Protocolo(Saldo, 3, 7, S("N"), S("ID-SALDO"));
    }
    ~JanelaEnviados() override { DefinirInterfaceUsuario(nullptr); }

    // The code and send time together tie each company and worker row to its protocol.
    struct TChave {
        QString Codigo;
        TDateTime Data;
    };
    // Inserts a protocol sent at 10:00 on the given April day. An empty identifier leaves
    // IdentificadorArquivo unset, and an empty valido skips the Alterar step, so no answer or
    // return date is stored. For example, dia 2 gives a send time of 2024-04-02 10:00 and, with
    // valido, a return date of 2024-04-03.
    TChave Protocolo(const QString& codigo, int dia, int tipo, const QString& valido, const QString& identificador)
    {
        TProtocolo p(b.Banco());
        p.CodigoProtocolo = codigo;
        p.DataEnvio = EncodeDate(2024, 4, dia) + EncodeTime(10, 0, 0, 0);
        p.NumeroArquivo = tipo;
        if (!identificador.isEmpty())
            p.IdentificadorArquivo = identificador;
        p.Incluir();
        if (!valido.isEmpty()) {
            p.ArquivoValido = valido;
            p.DataRetorno = EncodeDate(2024, 4, dia + 1);
            p.Alterar();
        }
        // The key is read back from p after Incluir, so it matches what was stored.
        return {p.CodigoProtocolo, p.DataEnvio};
    }
    // Every company is sent with inscription type 1, a total of 150 and a pay date of 20 April
    // 2024, under the protocol's key.
    void Empresa(const TChave& p, qint64 inscricao, const QString& nome)
    {
        TEmpresaEnviada e;
        e.Protocolo = p.Codigo;
        e.DataEnvio = p.Data;
        e.TipoInscricao = 1;
        e.Inscricao = inscricao;
        e.Nome = nome;
        e.Total = Decimal(150);
        e.DataRecolhimento = EncodeDate(2024, 4, 20);
        TProtocolo(b.Banco()).IncluirEmpresaEnviada(e);
    }
    // The worker is tied to a company by the inscription, under the same protocol key.
    void Trabalhador(const TChave& p, qint64 inscricao, qint64 pis, const QString& nome)
    {
        TTrabalhadorEnviado t;
        t.Protocolo = p.Codigo;
        t.DataEnvio = p.Data;
        t.TipoInscricao = 1;
        t.Inscricao = inscricao;
        t.PIS = pis;
        t.Categoria = 1;
        t.DataAdmissao = EncodeDate(2020, 1, 2);
        t.Nome = nome;
        t.Total = Decimal(75);
        TProtocolo(b.Banco()).IncluirTrabalhadorEnviado(t);
    }
    QStringList Mostrados() { return CodigosMostrados(roteiro); }
    // Makes current the list row of the protocol.
    static void Selecionar(TfrmConsultaArquivosEnviados& janela, const QString& protocolo)
    {
        QAbstractItemModel* m = janela.GradeArquivos()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 4).data().toString().remove(u'.') == protocolo)
                janela.GradeArquivos()->setCurrentIndex(m->index(i, 2));
    }
    // Counts one protocol's rows in a table. The code is placed into the SQL text as a quoted
    // literal.
    int Linhas(const char* tabela, const QString& protocolo) const
    {
        return b.Contar(S("FROM %1 WHERE CO_PROTOCOLO = '%2'").arg(QLatin1String(tabela), protocolo));
    }

    TInterfaceRoteirizada roteiro;
    BancoTeste b;
};

} // namespace

// By send time, the operator's answer drawn in the first column; only a
// rescission file can be sent again.
TEST_F(JanelaEnviados, ListaComSituacaoENovaTransmissaoSoDoRescisorio)
{
    TfrmConsultaArquivosEnviados janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    QAbstractItemModel* m = janela.GradeArquivos()->model();
    ASSERT_EQ(m->rowCount(), 3);
    QStringList protocolos, dicas;
    for (int i = 0; i < 3; ++i) {
        protocolos << m->index(i, 4).data().toString();
        dicas << m->index(i, 0).data(Qt::ToolTipRole).toString();
    }
    EXPECT_EQ(protocolos[0], S("11111111.22222222.33333333.44444444"));
    // Rows follow send days 1, 2 and 3. The first has no answer, so its tooltip is empty and it
    // has no icon; "S" and "N" give the other two tooltips.
    EXPECT_EQ(dicas, (QStringList{QString(), S("Atendido"), S("Rejeitado")}));
    EXPECT_FALSE(m->index(0, 0).data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(m->index(1, 0).data(Qt::DecorationRole).isValid());

    // isVisibleTo checks visibility against the window, which is never shown here. Only the first
    // protocol keeps the new-transmission button.
    for (const auto& [protocolo, visivel] : {std::pair{Rescisorio, true}, {Reenvio, false}, {Saldo, false}}) {
        Selecionar(janela, protocolo);
        EXPECT_EQ(janela.BotaoNovaTransmissao()->isVisibleTo(&janela), visivel) << protocolo.toStdString();
    }
}

// The details need a file with companies; the worker tab needs a company and
// names it in place of the protocol; a resend request has no worker tab.
TEST_F(JanelaEnviados, DetalhesDeEmpresasETrabalhadores)
{
    TfrmConsultaArquivosEnviados janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    // Saldo has no companies, so asking for the detail tab is refused with AE0297 and the list tab
    // stays current.
    Selecionar(janela, Saldo);
    janela.Abas()->setCurrentIndex(1);
    EXPECT_EQ(janela.Abas()->currentIndex(), 0);
    EXPECT_EQ(Mostrados(), QStringList{S("AE0297")});
    // The delete button is visible on the list tab and hidden on the detail tab.
    EXPECT_TRUE(janela.BotaoExcluir()->isVisibleTo(&janela));

    Selecionar(janela, Rescisorio);
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_FALSE(janela.BotaoExcluir()->isVisibleTo(&janela));
    EXPECT_EQ(janela.GradeEmpresas()->model()->rowCount(), 2);
    EXPECT_EQ(janela.RotuloProtocolo(), S("Protocolo:"));
    EXPECT_EQ(janela.TextoProtocolo(), S("11111111.22222222.33333333.44444444"));

    // Choosing company row 0 and then the worker tab switches the header from the protocol to the
    // company's formatted inscription and name.
    janela.GradeEmpresas()->setCurrentIndex(janela.GradeEmpresas()->model()->index(0, 1));
    janela.AbasDetalhe()->setCurrentIndex(1);
    ASSERT_EQ(janela.AbasDetalhe()->currentIndex(), 1);
    EXPECT_EQ(janela.RotuloProtocolo(), S("Empresa:"));
    EXPECT_EQ(janela.TextoProtocolo(), S("11.222.333/0001-81 - ALFA"));
    EXPECT_EQ(janela.GradeTrabalhadores()->model()->rowCount(), 2);
    EXPECT_FALSE(janela.BotaoImprimir()->isEnabled()) << "the worker tab prints nothing";

    // Goes back to the list tab before choosing another protocol there.
    janela.Abas()->setCurrentIndex(0);
    Selecionar(janela, Reenvio);
    janela.Abas()->setCurrentIndex(1);
    ASSERT_EQ(janela.Abas()->currentIndex(), 1);
    // Reenvio has one company, but its worker tab is hidden and no message is raised.
    EXPECT_FALSE(janela.AbasDetalhe()->isTabVisible(1));
    EXPECT_TRUE(Mostrados().isEmpty());
}

// "Não" keeps the protocol; "Sim" deletes it with its companies and workers;
// with the last one gone every button is disabled.
TEST_F(JanelaEnviados, ExcluirLevaEmpresasETrabalhadores)
{
    TfrmConsultaArquivosEnviados janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    Selecionar(janela, Rescisorio);
    roteiro.Respostas = {TResultadoMensagem::Nao};
    janela.BotaoExcluir()->click();
    // The first click shows only the AE0036 question; "Não" keeps the protocol row.
    EXPECT_EQ(Mostrados(), QStringList{S("AE0036")});
    EXPECT_EQ(Linhas("VTQTBG13_PROTOCOLO", Rescisorio), 1);

    roteiro.Respostas = {TResultadoMensagem::Sim};
    janela.BotaoExcluir()->click();
    // With "Sim", AE0068 follows the question, and the protocol, its companies and its workers all
    // go.
    EXPECT_EQ(Mostrados(), (QStringList{S("AE0036"), S("AE0068")}));
    for (const char* tabela : {"VTQTBG13_PROTOCOLO", "VTQTBG15_ENVIO_EMPRESA", "VTQTBG16_ENVIO_EMPREGADO"})
        EXPECT_EQ(Linhas(tabela, Rescisorio), 0) << tabela;
    // Reenvio's company row stays, so the delete is limited to the chosen protocol.
    EXPECT_EQ(Linhas("VTQTBG15_ENVIO_EMPRESA", Reenvio), 1);
    EXPECT_EQ(janela.GradeArquivos()->model()->rowCount(), 2);

    // Two more confirmed deletes remove the remaining two protocols and leave the list empty.
    // After that the four buttons below are disabled.
    for (int i = 0; i < 2; ++i) {
        roteiro.Respostas = {TResultadoMensagem::Sim};
        janela.BotaoExcluir()->click();
    }
    EXPECT_EQ(janela.GradeArquivos()->model()->rowCount(), 0);
    for (QPushButton* botao :
         {janela.BotaoExcluir(), janela.BotaoImprimir(), janela.BotaoLocalizar(), janela.BotaoNovaTransmissao()})
        EXPECT_FALSE(botao->isEnabled()) << botao->text().toStdString();
}

// The search across every file goes through the companies and workers sent:
// by file type, send time and protocol; a file without companies is not found.
TEST_F(JanelaEnviados, LocalizarNosArquivosEnviados)
{
    // Each case gives a key kind, the typed value and the expected protocols in result order. The
    // inscription is found with or without its mask. A PIS with a mask finds BRUNO's file. Saldo's
    // protocol finds nothing because it has no companies, and an empty PIS finds nothing.
    const struct {
        TChaveEnviados Chave;
        const char* Valor;
        QStringList Protocolos;
    } casos[] = {
        {TChaveEnviados::Inscricao, "11.444.777/0001-61", {Rescisorio, Reenvio}},
        {TChaveEnviados::Inscricao, "11222333000181", {Rescisorio}},
        {TChaveEnviados::PIS, "109.87654.32-1", {Rescisorio}},
        {TChaveEnviados::Protocolo, "55555555.66666666.77777777.88888888", {Reenvio}},
        {TChaveEnviados::Protocolo, "99999999.00000000.11111111.22222222", {}},
        {TChaveEnviados::PIS, "", {}},
    };
    for (const auto& c : casos) {
        QStringList achados;
        // Calls the search directly on the database, without the window.
        for (const TArquivoEnviado& a : ConsultaEnviados::Localizar(b.Banco(), c.Chave, QString::fromUtf8(c.Valor)))
            achados << a.Protocolo;
        EXPECT_EQ(achados, c.Protocolos) << c.Valor;
    }
}

// On the list tab "&Localizar" asks for a protocol, an inscription or a PIS;
// a PIS typed there brings the file that sent it, its company and its worker.
TEST_F(JanelaEnviados, LocalizarNaListaPeloPIS)
{
    TfrmConsultaArquivosEnviados janela(b.Contexto());
    ASSERT_TRUE(janela.Preencher());
    // Starting from Saldo lets the later check show that the selection moved to the file that was
    // found.
    Selecionar(janela, Saldo);
    bool pisVisivel = false;
    // Registered before the click that opens the modal dialog. The handler records whether the PIS
    // field shows, types BRUNO's PIS and presses the dialog's find button.
    QuandoAbrir<TfrmLocalizaProtocolo>([&](TfrmLocalizaProtocolo* dialogo) {
        pisVisivel = dialogo->PIS()->isVisible();
        QTest::keyClicks(dialogo->PIS(), S("10987654321"));
        dialogo->BotaoLocalizar()->click();
    });
    janela.BotaoLocalizar()->click();
    EXPECT_TRUE(pisVisivel);
    // The search raises no message.
    EXPECT_EQ(Mostrados(), QStringList());
    // The file that sent the PIS becomes current, the window moves to the detail tab, and BRUNO's
    // worker row is current.
    EXPECT_EQ(janela.GradeArquivos()->currentIndex().siblingAtColumn(4).data().toString().remove(u'.'), Rescisorio);
    EXPECT_EQ(janela.Abas()->currentIndex(), 1);
    EXPECT_TRUE(janela.GradeTrabalhadores()->currentIndex().siblingAtColumn(1).data().toString().contains(S("BRUNO")))
        << janela.GradeTrabalhadores()->currentIndex().siblingAtColumn(1).data().toString().toStdString();
}
