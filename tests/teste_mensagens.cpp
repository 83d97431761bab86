/*
 * Tests how message texts are built from the system message catalogue table and how messages,
 * answers and errors reach the user and the error log. The fixture installs a
 * TInterfaceRoteirizada as the user interface before each test and removes it afterwards. Every
 * message shown is recorded in its `Mostrados` list instead of appearing on screen, and answers
 * are taken from its `Respostas` queue. Each test starts with catalogue entry 62 set to "Texto
 * 62", so expected strings do not depend on the catalogue's real content. Compile-time checks keep
 * buttons and results distinct types.
 */
#include "app/TContexto.h"
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "support/BancoTeste.h"
#include "util/Caminhos.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QRegularExpression>
#include <concepts>
#include <gtest/gtest.h>
#include <ibase.h>
#include <type_traits>

using U = TUtilitarios;

namespace {

class Mensagens : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefinirInterfaceUsuario(&roteiro);
        // Entry 62 is set to a known text, which every expected string below relies on.
        b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBT13_MENSAGEM_SISTEMA SET DE_MENSAGEM = 'Texto 62' "
                                            "WHERE NU_MENSAGEM = 62"));
    }
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }
    // The type goes through a local variable and is discarded afterwards; only the returned text
    // is checked.
    QString Texto(const QString& codigo, const QStringList& parametros = {})
    {
        TTipoMensagem tipo = TTipoMensagem::Informacao;
        return U::TextoMensagem(codigo, parametros, QString(), tipo);
    }
    BancoTeste b;
    TInterfaceRoteirizada roteiro;
};

} // namespace

// Six characters keep the code in front of the text, even "000062". The four-character "0062"
// finds the same entry but shows the text alone.
TEST_F(Mensagens, CodigoDeSeisCaracteresMostraOCodigo)
{
    EXPECT_EQ(Texto(QStringLiteral("FE0062")), QStringLiteral("FE0062 - Texto 62"));
    EXPECT_EQ(Texto(QStringLiteral("0062")), QStringLiteral("Texto 62"));
    EXPECT_EQ(Texto(QStringLiteral("000062")), QStringLiteral("000062 - Texto 62"));
}

// With entry 62 deleted, each call is still shown, as an Erro titled "Erro" whose text names the
// missing code. "FE00A2" also gets that text, although its last four characters are not all
// digits.
TEST_F(Mensagens, MensagemQueFaltaViraErro)
{
    b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 62"));
    U::MostrarMensagem(QStringLiteral("FE0062"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
    U::MostrarMensagem(QStringLiteral("FE00A2"), TTipoMensagem::Aviso, BotoesOK, TBotaoMensagem::OK);
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("Mensagem não encontrada - FE0062"));
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Erro);
    EXPECT_EQ(roteiro.Mostrados[0].Titulo, QStringLiteral("Erro"));
    EXPECT_EQ(roteiro.Mostrados[1].Texto, QStringLiteral("Mensagem não encontrada - FE00A2"));
}

// The database is disconnected and the log is removed, so the log read afterwards holds only what
// this call wrote.
TEST_F(Mensagens, BancoInacessivelViraErro)
{
    b.Desconectar();
    QFile::remove(U::CaminhoLogErro());
    TContexto semConexao; // its catalogue cannot be read
    // A confirmation with Sim/Não is asked for, yet the user gets an Erro saying the database
    // cannot be reached.
    U::MostrarMensagem(QStringLiteral("FE0062"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim);
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("Não foi possível acessar a base de dados"));
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Erro);
    // The message is still told; why its text could not be read is logged.
    QFile log(U::CaminhoLogErro());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registrado = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(registrado.contains(QStringLiteral("Erro: Não foi possível acessar a base de dados")))
        << registrado.toStdString();
    EXPECT_TRUE(registrado.contains(QLatin1String("Tipo de Erro: EBancoDados"))) << registrado.toStdString();
}

// Parameters fill each "&" from left to right. A missing parameter leaves its "&" in place, and an
// empty one leaves nothing, hence the double space in "De  até B.".
TEST_F(Mensagens, ParametrosPreenchemOsEComercialEmOrdem)
{
    b.Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBT13_MENSAGEM_SISTEMA SET DE_MENSAGEM = 'De & até &.' "
                                        "WHERE NU_MENSAGEM = 62"));
    EXPECT_EQ(Texto(QStringLiteral("0062"), {QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("De A até B."));
    EXPECT_EQ(Texto(QStringLiteral("0062"), {QStringLiteral("A")}), QStringLiteral("De A até &."));
    EXPECT_EQ(Texto(QStringLiteral("0062"), {QString(), QStringLiteral("B")}), QStringLiteral("De  até B."));
    // A parameter's own "&" is text, not a placeholder.
    EXPECT_EQ(Texto(QStringLiteral("0062"), {QStringLiteral("P & F"), QStringLiteral("B")}),
              QStringLiteral("De P & F até B."));
}

// A code of only spaces is refused with ENegocio before any lookup, and the message shows it
// trimmed to ''. FAIL() catches a call that does not throw.
TEST_F(Mensagens, CodigoVazioEErroDeProgramacao)
{
    try {
        U::MostrarMensagem(QStringLiteral("  "), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        FAIL();
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Código de mensagem inválida: ''"));
    }
}

// The literal text is used instead of catalogue entry 62, and its "&" is still filled from the
// parameters. An Aviso gets the title "Atenção".
TEST_F(Mensagens, TextoLiteralSubstituiOCatalogo)
{
    U::MostrarMensagem(QStringLiteral("FE0062"), TTipoMensagem::Aviso, BotoesOK, TBotaoMensagem::OK,
                       {QStringLiteral("x")}, QStringLiteral("Literal &"));
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("Literal x"));
    EXPECT_EQ(roteiro.Mostrados[0].Titulo, QStringLiteral("Atenção"));
}

// With no scripted answer, the dialog returns the default button's result, Nao. After Sim is
// queued in Respostas, the next call returns Sim. The first dialog is recorded with its title,
// default button and button set.
TEST_F(Mensagens, ConfirmacaoDevolveOBotaoEscolhido)
{
    EXPECT_EQ(
        U::MostrarMensagem(QStringLiteral("000035"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Nao),
        TResultadoMensagem::Nao);
    roteiro.Respostas << TResultadoMensagem::Sim;
    EXPECT_EQ(
        U::MostrarMensagem(QStringLiteral("000035"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Nao),
        TResultadoMensagem::Sim);
    EXPECT_EQ(roteiro.Mostrados[0].Titulo, QStringLiteral("Confirma"));
    EXPECT_EQ(roteiro.Mostrados[0].BotaoPadrao, TBotaoMensagem::Nao);
    EXPECT_EQ(roteiro.Mostrados[0].Botoes, BotoesSimNao);
}

// A button is not an answer: comparing what a dialog answered with a button
// code once compiled and made a confirmed delete do nothing.
static_assert(!std::equality_comparable_with<TResultadoMensagem, TBotaoMensagem>);
// Neither enum converts implicitly to the other or to or from int, so using a button where a
// result is expected needs an explicit conversion.
static_assert(!std::is_convertible_v<TBotaoMensagem, TResultadoMensagem>);
static_assert(!std::is_convertible_v<TResultadoMensagem, int>);
static_assert(!std::is_convertible_v<int, TBotaoMensagem>);

// Each button's caption, with "&" before its access key, and its numeric result, which runs 1 to
// 10 with Ajuda as 0. The size check against OrdemDosBotoes fails if a button is added without a
// row here.
TEST(BotoesMensagem, LegendaEResultadoDeCadaBotao)
{
    const struct {
        TBotaoMensagem botao;
        const char* legenda;
        int resultado;
    } casos[] = {
        {TBotaoMensagem::Sim, "&Sim", 6},
        {TBotaoMensagem::Nao, "&Não", 7},
        {TBotaoMensagem::OK, "OK", 1},
        {TBotaoMensagem::Cancelar, "Cancelar", 2},
        {TBotaoMensagem::Abortar, "&Abortar", 3},
        {TBotaoMensagem::Repetir, "&Repetir", 4},
        {TBotaoMensagem::Ignorar, "&Ignorar", 5},
        {TBotaoMensagem::Todos, "&Todos", 8},
        {TBotaoMensagem::NaoParaTodos, "Nã&o para Todos", 9},
        {TBotaoMensagem::SimParaTodos, "&Sim para Todos", 10},
        {TBotaoMensagem::Ajuda, "&Help", 0},
    };
    ASSERT_EQ(std::size(casos), OrdemDosBotoes.size());
    for (const auto& c : casos) {
        EXPECT_EQ(LegendaDoBotao(c.botao), QString::fromUtf8(c.legenda));
        EXPECT_EQ(static_cast<int>(ResultadoDoBotao(c.botao)), c.resultado) << c.legenda;
    }
    // TBotoesMensagem is a set of buttons; BotoesSimNao holds exactly Sim and Nao among those
    // checked.
    const TBotoesMensagem simNao = BotoesSimNao;
    EXPECT_TRUE(simNao.Contem(TBotaoMensagem::Sim));
    EXPECT_TRUE(simNao.Contem(TBotaoMensagem::Nao));
    EXPECT_FALSE(simNao.Contem(TBotaoMensagem::OK));
    EXPECT_FALSE(BotoesOK.Contem(TBotaoMensagem::Sim));
}

// For prefix "40", operations 0, 1 and 2 show codes 400078, 400001 and 400068. Each is an
// Informacao with only an OK button.
TEST_F(Mensagens, MensagensDeConclusao)
{
    for (int operacao = 0; operacao < 3; ++operacao)
        U::MensagemConclusao(QStringLiteral("40"), operacao);
    ASSERT_EQ(roteiro.Mostrados.size(), 3);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QLatin1String("400078 - ")));
    EXPECT_TRUE(roteiro.Mostrados[1].Texto.startsWith(QLatin1String("400001 - ")));
    EXPECT_TRUE(roteiro.Mostrados[2].Texto.startsWith(QLatin1String("400068 - ")));
    for (const auto& m : roteiro.Mostrados) {
        EXPECT_EQ(m.Tipo, TTipoMensagem::Informacao);
        EXPECT_EQ(m.Botoes, BotoesOK);
    }
}

// A plain ENegocio with no code and a std::runtime_error both show the general database text under
// the application's title. Each is logged as an eight-line entry: an empty line, 68 dashes, the
// date and time, "Erro:", "Erro Técnico:", "Tipo de Erro:", dashes, and another empty line.
TEST_F(Mensagens, TratarExcecaoRegistraCadaErroEntreTracos)
{
    QFile::remove(U::CaminhoLogErro());
    U::TratarExcecao(QString(), ENegocio(QStringLiteral("primeira falha")));
    U::TratarExcecao(QString(), std::runtime_error("segunda falha"));
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados."));
    EXPECT_EQ(roteiro.Mostrados[0].Titulo, QStringLiteral("DRAV Eletrônica"));

    QFile log(U::CaminhoLogErro());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromUtf8(log.readAll()).split(u'\n');
    const QString tracos(68, u'-');
    // Two entries of eight lines: l[0] to l[7], then l[8] to l[15]. The second entry's date line,
    // l[10], is not checked.
    ASSERT_GE(l.size(), 16);
    EXPECT_EQ(l[0], QString());
    EXPECT_EQ(l[1], tracos);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Data e Hora: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(l[2])
                    .hasMatch());
    EXPECT_EQ(l[3], QStringLiteral("Erro: Ocorreu um erro ao tentar acessar o banco de dados."));
    EXPECT_EQ(l[4], QStringLiteral("Erro Técnico: primeira falha"));
    EXPECT_EQ(l[5], QStringLiteral("Tipo de Erro: ENegocio"));
    EXPECT_EQ(l[6], tracos);
    EXPECT_EQ(l[7], QString());
    EXPECT_EQ(l[8], QString());
    EXPECT_EQ(l[9], tracos);
    EXPECT_EQ(l[11], QStringLiteral("Erro: Ocorreu um erro ao tentar acessar o banco de dados."));
    EXPECT_EQ(l[12], QStringLiteral("Erro Técnico: segunda falha"));
    EXPECT_EQ(l[13], QStringLiteral("Tipo de Erro: std::runtime_error"));
    EXPECT_EQ(l[14], tracos);
}

// The installation folder points where no log can be written, yet the message is still shown. The
// real folder is restored afterwards, and an EXPECT rather than an ASSERT ensures the restoring
// line is always reached.
TEST_F(Mensagens, LogQueNaoPodeSerEscritoNaoImpedeAMensagem)
{
    DefinirPastaInstalacao(b.Pasta() + QStringLiteral("/nao/existe"));
    U::TratarExcecao(QString(), ENegocio(QStringLiteral("x")));
    EXPECT_EQ(roteiro.Mostrados.size(), 1);
    DefinirPastaInstalacao(b.Pasta());
}

// A rule that stopped an operation is shown as its own catalogue message and
// still logged. The catalogue is read once and answered from memory.
TEST_F(Mensagens, ExcecaoComCodigoMostraSuaMensagemEVaiAoLog)
{
    // The first lookup reads the catalogue. The later UPDATE to 'outro' is not seen, which shows
    // that texts come from memory. An ENegocio carrying a code is shown as an Aviso with its own
    // text and logged under that text.
    QFile::remove(U::CaminhoLogErro());
    EXPECT_EQ(Texto(QStringLiteral("0062")), QStringLiteral("Texto 62"));
    b.Banco().ExecuteSQL(
        QStringLiteral("UPDATE VTQTBT13_MENSAGEM_SISTEMA SET DE_MENSAGEM = 'outro' WHERE NU_MENSAGEM = 62"));
    U::TratarExcecao(QString(), ENegocio::ComCodigo(QStringLiteral("0062")));
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("Texto 62"));
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Aviso);
    QFile log(U::CaminhoLogErro());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Erro: Texto 62\n"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Tipo de Erro: ENegocio\n")));
}

// A conflict with another workstation is told as message 0600 naming what is
// in use (a record without a name of its own as "O registro"); any other
// database failure stays the general message.
TEST_F(Mensagens, ConflitoComOutraEstacaoViraMensagemDoCatalogo)
{
    // An error holding isc_deadlock and isc_update_conflict (SQL code -913) becomes message 0600.
    // It reads "O registro" until a resource is named and the resource's name afterwards. A
    // unique-key violation (-803) keeps the general text even with a resource named.
    const QString emUso = QStringLiteral(" está em uso em outra estação de trabalho. Nada foi gravado: aguarde a "
                                         "outra estação concluir a operação e tente novamente.");
    EBancoDados conflito(QStringLiteral("deadlock"), -913, {isc_deadlock, isc_update_conflict});
    EXPECT_EQ(U::TextoExcecao(conflito), QStringLiteral("O registro") + emUso);
    conflito.DefinirRecurso(QStringLiteral("O cadastro da empresa"));
    U::TratarExcecao(QStringLiteral("frmEmpresas"), conflito);
    ASSERT_EQ(roteiro.Mostrados.size(), 1);
    EXPECT_EQ(roteiro.Mostrados[0].Texto, QStringLiteral("O cadastro da empresa") + emUso);
    EXPECT_EQ(roteiro.Mostrados[0].Tipo, TTipoMensagem::Aviso);

    EBancoDados outra(QStringLiteral("violation of PRIMARY or UNIQUE KEY"), -803, {isc_unique_key_violation});
    outra.DefinirRecurso(QStringLiteral("O cadastro da empresa"));
    EXPECT_EQ(U::TextoExcecao(outra), QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados."));
}
