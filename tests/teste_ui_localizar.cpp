/*
 * Tests the search for companies and workers: the result model fed by a search over the test
 * database, the helpers that split and normalise "KEY-value" texts, the search inside an open data
 * set, the search dialogs, and the main window's command that moves the tree to the chosen row.
 * The Localizar fixture installs a scripted interface before loading the tree data and clears it
 * in TearDown. Its Pesquisar hands the shared model a new search and reads back column 0.
 * LocalizarNaJanela adds a main window and drives its modal dialog from a timer that fires inside
 * the dialog's event loop.
 */
#include "db/TClientDataSet.h"
#include "db/TConstrutorBanco.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "model/TModeloArvore.h"
#include "model/TModeloLocalizar.h"
#include "model/TPesquisaLocalizar.h"
#include "model/TTextoLocalizar.h"
#include "support/BancoTeste.h"
#include "support/ValoresHostis.h"
#include "ui/TComandosPrincipal.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "ui/TfrmLocalizar.h"
#include "ui/TfrmPrincipal.h"
#include "util/ENegocio.h"
#include "util/InterfaceUsuario.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Company names exactly as the tree data stores them, compared with tree nodes and data set fields
// below.
const QString Padaria = QStringLiteral("PADARIA BOM PAO LTDA");
const QString Metalurgica = QStringLiteral("METALURGICA ZETA S A");

// The fixture of the tree tests: two companies, seven workers, ÁLVARO in both.
class Localizar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any data is loaded, so every message shown during a test lands in
        // roteiro.Mostrados, which the tests check for emptiness or for specific codes.
        DefinirInterfaceUsuario(&roteiro);
        // Every test of this fixture depends on these rows, such as the three rows the company
        // table must still hold after the hostile searches.
        TConstrutorBanco::ExecutarScripts(b.Banco(), QStringLiteral(DRAV_DADOS_TESTE "/arvore"));
    }
    // roteiro is a member destroyed after TearDown, so the interface pointer must be cleared
    // before it dangles.
    void TearDown() override { DefinirInterfaceUsuario(nullptr); }

    // rowCount covers only the rows fetched so far, so with paging this reads the first page
    // unless fetchMore was called.
    QStringList Coluna(const TModeloLocalizar& m, int coluna) const
    {
        QStringList t;
        for (int i = 0; i < m.rowCount(); ++i)
            t << m.index(i, coluna).data().toString();
        return t;
    }
    QStringList Pesquisar(TAlvoLocalizar alvo, TChaveLocalizar chave, const QString& conteudo)
    {
        // The model takes ownership of each new search and replaces the previous results, so later
        // Coluna and Resultado calls describe only the last search.
        modelo.Pesquisar(std::make_unique<TPesquisaLocalizar>(b.Banco(), alvo, chave, conteudo));
        return Coluna(modelo, 0);
    }

    // Members are destroyed in reverse order, so the model and the search it owns go before the
    // database they were built on.
    BancoTeste b;
    TInterfaceRoteirizada roteiro;
    TModeloLocalizar modelo;
};

TEST_F(Localizar, PorNomeEPorChaveExata)
{
    // Fatal mode aborts at the first inconsistency the tester sees, so every Pesquisar below also
    // checks the model's reset and row signals.
    QAbstractItemModelTester verificador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    using A = TAlvoLocalizar;
    using C = TChaveLocalizar;
    // An empty names list means the search must return no row; otherwise the names must come in
    // exactly this order.
    const struct {
        A alvo;
        C chave;
        const char* conteudo;
        std::vector<const char*> nomes;
    } casos[] = {
        {A::Empresa, C::Nome, "zeta", {"METALURGICA ZETA S A"}},
        {A::Empresa, C::Nome, " LTDA ", {"PADARIA BOM PAO LTDA"}}, // trimmed; the responsible only is no company
        {A::Empresa, C::CNPJ, "12345678000195", {"PADARIA BOM PAO LTDA"}},
        {A::Empresa, C::CNPJ, "00012345678000195", {"PADARIA BOM PAO LTDA"}},  // leading zeros: the same number
        {A::Empresa, C::CEI, "12345678000195", {}},                            // a CNPJ is no CEI
        {A::Trabalhador, C::Nome, "álvaro", {"ÁLVARO SOUZA", "ÁLVARO SOUZA"}}, // one row per bond
        {A::Trabalhador, C::PIS, "12034567937", {"EDUARDO PIRES"}},
        {A::Trabalhador, C::CNPJ, "98765432000198", {"METALURGICA ZETA S A"}}, // CNPJ always searches companies
        {A::Empresa, C::PIS, "012034567902", {"BRUNO COSTA"}},                 // PIS always searches workers
    };
    for (const auto& c : casos) {
        QStringList esperados;
        for (const char* n : c.nomes)
            esperados << QString::fromUtf8(n);
        // Streaming the typed content names the failing case among the loop's iterations.
        EXPECT_EQ(Pesquisar(c.alvo, c.chave, QString::fromUtf8(c.conteudo)), esperados) << c.conteudo;
    }

    // Names in the language's order, accents aside.
    EXPECT_EQ(
        Pesquisar(A::Trabalhador, C::Nome, QStringLiteral("o")).mid(0, 3),
        (QStringList{QStringLiteral("ÁLVARO SOUZA"), QStringLiteral("ÁLVARO SOUZA"), QStringLiteral("BRUNO COSTA")}));

    // The two results are the two bonds of the same worker, so column 1 repeats one formatted PIS
    // and column 2 holds one admission date per bond.
    Pesquisar(A::Trabalhador, C::Nome, QStringLiteral("ÁLVARO"));
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("PIS/PASEP"));
    EXPECT_EQ(Coluna(modelo, 1), QStringList(2, QStringLiteral("120.34567.89-9")));
    EXPECT_EQ(Coluna(modelo, 2), (QStringList{QStringLiteral("01/02/2015"), QStringLiteral("02/03/2020")}));
    // The second row's fields carry the bond's full key: the metalworks' inscription, the worker's
    // PIS as a number, the category and the admission date.
    const TRecInscricao& segundo = modelo.Resultado(1);
    EXPECT_EQ(segundo.Tipo, 1);
    EXPECT_EQ(segundo.TipoInscricao, 1);
    EXPECT_EQ(segundo.Inscricao, 98765432000198LL);
    EXPECT_EQ(segundo.PIS, 12034567899LL);
    EXPECT_EQ(segundo.Categoria, 1);
    EXPECT_EQ(segundo.Admissao, EncodeDate(2020, 3, 2));

    // A company row has Tipo 0 and PIS 0, and its column 1 shows the 14 digits formatted, here
    // 98.765.432/0001-98.
    Pesquisar(A::Empresa, C::CNPJ, QStringLiteral("98765432000198"));
    EXPECT_EQ(Coluna(modelo, 1), QStringList{QStringLiteral("98.765.432/0001-98")});
    EXPECT_EQ(modelo.Resultado(0).Tipo, 0);
    EXPECT_EQ(modelo.Resultado(0).PIS, 0);
}

// Quotes, statement fragments, wildcards and long pastes are plain text that
// matches nothing; the tables stay as they were.
TEST_F(Localizar, ConteudoHostilNaoAlteraNadaNemCasaComTudo)
{
    // Each value is searched by name, CNPJ and PIS for both targets; "%" and "_" are added because
    // they are the wildcards of SQL LIKE.
    QStringList hostis = ValoresHostis(300);
    hostis << QStringLiteral("%") << QStringLiteral("_") << QStringLiteral("' OR '1'='1");
    for (const QString& v : hostis)
        for (auto alvo : {TAlvoLocalizar::Empresa, TAlvoLocalizar::Trabalhador}) {
            EXPECT_TRUE(Pesquisar(alvo, TChaveLocalizar::Nome, v).isEmpty()) << v.toStdString();
            EXPECT_TRUE(Pesquisar(alvo, TChaveLocalizar::CNPJ, v).isEmpty()) << v.toStdString();
            EXPECT_TRUE(Pesquisar(alvo, TChaveLocalizar::PIS, v).isEmpty()) << v.toStdString();
        }
    // Three hundred nines do not fit in any integer column, yet the search must answer with no
    // rows instead of failing.
    EXPECT_TRUE(Pesquisar(TAlvoLocalizar::Empresa, TChaveLocalizar::CNPJ, QString(300, u'9')).isEmpty());
    // Still three rows after all the searches, so no content ran as a statement.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), 3);
}

// 50,000 bonds match: the model holds one page and reads the next only when asked.
TEST_F(Localizar, MuitosResultadosChegamPorPagina)
{
    b.Banco().ExecuteSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 50000) DO BEGIN "
        "INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, IC_SEXO, DT_NASCIMENTO) "
        "VALUES (30000000000 + :I, 'OPERARIO ' || LPAD(:I, 5, '0'), 1, '1980-01-01'); "
        "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) "
        "VALUES (1, 12345678000195, 30000000000 + :I, 1, '2015-02-01', 'I1', '2024-04-30', 0, 'N'); "
        "I = I + 1; END END"));
    Pesquisar(TAlvoLocalizar::Trabalhador, TChaveLocalizar::Nome, QStringLiteral("operario"));
    // After the search the model holds exactly one page; fetchMore appends exactly one more.
    EXPECT_EQ(modelo.rowCount(), TModeloLocalizar::TamanhoPagina);
    EXPECT_TRUE(modelo.canFetchMore({}));
    modelo.fetchMore({});
    ASSERT_EQ(modelo.rowCount(), 2 * TModeloLocalizar::TamanhoPagina);
    // The pages follow on in order, without gaps or repeats.
    for (int i : {0, TModeloLocalizar::TamanhoPagina - 1, TModeloLocalizar::TamanhoPagina, modelo.rowCount() - 1})
        EXPECT_EQ(modelo.index(i, 0).data().toString(), QStringLiteral("OPERARIO %1").arg(i, 5, 10, QLatin1Char('0')));

    // A view shows the first page and reads on only as it is scrolled.
    TfrmLocalizar dialogo(b.Banco());
    dialogo.show();
    dialogo.EscolherAlvo(TAlvoLocalizar::Trabalhador);
    QTest::keyClicks(dialogo.Conteudo(), QStringLiteral("OPERARIO"));
    dialogo.BotaoLocalizar()->click();
    // Lets the view lay out and request the rows it needs to fill its visible area.
    QApplication::processEvents();
    // The five-page bound leaves room for whatever the view fetches to fill its height while
    // staying far below 50,000.
    EXPECT_LT(dialogo.Modelo()->rowCount(), 5 * TModeloLocalizar::TamanhoPagina);
    EXPECT_TRUE(dialogo.Modelo()->canFetchMore({}));
    // Reaching the end of the loaded rows makes the view call fetchMore, so the count passes one
    // page.
    dialogo.Grade()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(dialogo.Modelo()->rowCount(), TModeloLocalizar::TamanhoPagina);
}

// A name is found however it was typed and stored: the forms keep what the
// user typed ("Padaria Pao Quente Ltda"), the payroll file and older rows are
// upper case, a few carry accents. Case and accents are both ignored; "%" and
// "_" are still plain characters.
TEST_F(Localizar, NomeAchadoComoQuerQueTenhaSidoDigitado)
{
    TIbxUtils& banco = b.Banco();
    // Inserts through bound parameters, so "%" in a name is stored as plain text.
    const auto empresa = [&](int tipo, qint64 inscricao, const char* nome) {
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                        "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (?, ?, ?, 'E')"),
                         {Sql::Numero(tipo), Sql::Numero(inscricao), Sql::Texto(QString::fromUtf8(nome))});
    };
    // Three new companies: a mixed-case bakery, a company of inscription type 2 with 12 digits,
    // and a name holding a literal "%".
    empresa(1, 11444777000161LL, "Padaria Pao Quente Ltda");
    empresa(2, 123456789012LL, "Construtora Sao Joao Ltda");
    empresa(1, 33000167000101LL, "Mercado 100% Bom");
    // A worker stored in mixed case without accents, bonded to the type 2 company so that a worker
    // search can reach it.
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, IC_SEXO, DT_NASCIMENTO) "
                                    "VALUES (10000000016, 'Maria da Conceicao', 2, '1990-06-01')"));
    banco.ExecuteSQL(QStringLiteral(
        "INSERT INTO VTQTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) "
        "VALUES (2, 123456789012, 10000000016, 1, '2022-01-10', 'J', '2024-04-30', 0, 'N')"));

    using A = TAlvoLocalizar;
    // The fixture's upper-case bakery sorts before the mixed-case one, and any casing of "padaria"
    // must return both in this order.
    const std::vector<const char*> padarias{"PADARIA BOM PAO LTDA", "Padaria Pao Quente Ltda"};
    const struct {
        A alvo;
        const char* conteudo;
        std::vector<const char*> nomes;
    } casos[] = {
        {A::Empresa, "padaria", padarias},
        {A::Empresa, "PADARIA", padarias},
        {A::Empresa, "Padaria", padarias},
        {A::Empresa, "pão quente", {"Padaria Pao Quente Ltda"}},
        {A::Empresa, "SÃO JOÃO", {"Construtora Sao Joao Ltda"}}, // a CEI company
        {A::Empresa, "%", {"Mercado 100% Bom"}},
        {A::Empresa, "0%", {"Mercado 100% Bom"}},
        {A::Empresa, "padaria%", {}},
        {A::Empresa, "_", {}},
        {A::Empresa, "p_o", {}},
        {A::Trabalhador, "maria", {"Maria da Conceicao"}},
        {A::Trabalhador, "CONCEIÇÃO", {"Maria da Conceicao"}},
        {A::Trabalhador, "alvaro", {"ÁLVARO SOUZA", "ÁLVARO SOUZA"}},
        {A::Trabalhador, "%", {}},
    };
    // "%" finds only the name that holds it, while "padaria%", "_" and "p_o" find nothing because
    // both wildcards are compared as plain characters.
    for (const auto& c : casos) {
        QStringList esperados;
        for (const char* n : c.nomes)
            esperados << QString::fromUtf8(n);
        EXPECT_EQ(Pesquisar(c.alvo, TChaveLocalizar::Nome, QString::fromUtf8(c.conteudo)), esperados) << c.conteudo;
    }
    // The type 2 company's column 1 shows its 12 digits unformatted, and its result keeps
    // TipoInscricao 2.
    Pesquisar(A::Empresa, TChaveLocalizar::Nome, QStringLiteral("sao joao"));
    EXPECT_EQ(Coluna(modelo, 1), QStringList{QStringLiteral("123456789012")});
    EXPECT_EQ(modelo.Resultado(0).TipoInscricao, 2);
}

TEST(TextoLocalizar, ChaveValorEValorExato)
{
    // Dividir splits at the first hyphen only: "NOME-ANA-MARIA" gives the value "ANA-MARIA",
    // keeping the later hyphen.
    EXPECT_EQ(TTextoLocalizar::Dividir(QStringLiteral("PIS/PASEP-00012")).Chave, QStringLiteral("PIS/PASEP"));
    EXPECT_EQ(TTextoLocalizar::Dividir(QStringLiteral("NOME-ANA-MARIA")).Valor, QStringLiteral("ANA-MARIA"));
    // ValorExato trims spaces and drops leading zeros from all-digit text, keeping one zero for
    // "000"; text with letters, or twenty nines beyond the 64-bit range, comes back as it was.
    const struct {
        const char* valor;
        const char* exato;
    } casos[] = {
        {"00012345678000195", "12345678000195"},         {"0", "0"}, {"000", "0"}, {" 42 ", "42"}, {"12a", "12a"},
        {"99999999999999999999", "99999999999999999999"}};
    for (const auto& c : casos)
        EXPECT_EQ(ValorExato(QString::fromLatin1(c.valor)), QString::fromLatin1(c.exato)) << c.valor;
}

TEST_F(Localizar, LocalizarNoDataSetPorChave)
{
    auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT NU_INSCRICAO, NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA "
                                                 "ORDER BY NO_RAZAO_SOCIAL"));
    // Starts from a row other than the expected match, so the check below shows the cursor really
    // moved.
    ds->MoverPara(2);
    // true asks for a partial, case-insensitive match, which lands on record 1.
    EXPECT_TRUE(LocalizarNoDataSet(*ds, true, QStringLiteral("RAZAO-zeta")));
    EXPECT_EQ(ds->RecNo(), 1);
    // An exact search with leading zeros still finds the bakery, since the value is normalised to
    // the stored number.
    EXPECT_TRUE(LocalizarNoDataSet(*ds, false, QStringLiteral("INSCRICAO-0012345678000195")));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), Padaria);
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());

    // Without a match the row stays and nothing is shown: the window tells
    // it; a name compared whole (not partial) must be equal.
    for (const char* texto : {"RAZAO-ZETA", "INSCRICAO-12345678000196", "INSCRICAO-'; DROP TABLE X; --"}) {
        // An exact name must equal the whole field, a CNPJ one digit off matches nothing, and
        // statement text in a number key simply fails to match.
        EXPECT_FALSE(LocalizarNoDataSet(*ds, false, QString::fromLatin1(texto))) << texto;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), Padaria);
    }
    EXPECT_TRUE(roteiro.Mostrados.isEmpty());
    // An unknown key raises ENegocio rather than returning false, so a caller cannot mistake it
    // for "not found".
    try {
        LocalizarNoDataSet(*ds, true, QStringLiteral("CPF-123"));
        ADD_FAILURE() << "an unknown key is refused";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Campo não localizado na Coleção."));
    }
}

// The general search window as the user drives it.
TEST_F(Localizar, DialogoGeral)
{
    TfrmLocalizar dialogo(b.Banco());
    dialogo.show();
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Localizar Empresa/Trabalhador"));
    // Localizar stays disabled while the content is empty.
    EXPECT_FALSE(dialogo.BotaoLocalizar()->isEnabled());

    // "PIS/PASEP" searches workers, locks the target and takes digits only.
    dialogo.EscolherChave(TChaveLocalizar::PIS);
    EXPECT_EQ(dialogo.Alvo(), TAlvoLocalizar::Trabalhador);
    EXPECT_FALSE(dialogo.ProcurarPor()->isEnabled());
    // Letters are filtered out keystroke by keystroke, yet a pasted text containing letters is
    // refused whole.
    QTest::keyClicks(dialogo.Conteudo(), QStringLiteral("12a0b34567937"));
    EXPECT_EQ(dialogo.Conteudo()->text(), QStringLiteral("12034567937"));
    QApplication::clipboard()->setText(QStringLiteral("' OR 1=1 --"));
    dialogo.Conteudo()->paste();
    EXPECT_EQ(dialogo.Conteudo()->text(), QStringLiteral("12034567937")) << "a pasted text with letters is refused";
    // Localizar is the default button before a result; once a row arrives Fechar becomes the
    // default, so Enter closes with that row.
    EXPECT_TRUE(dialogo.BotaoLocalizar()->isDefault());
    dialogo.BotaoLocalizar()->click();
    ASSERT_EQ(dialogo.Modelo()->rowCount(), 1);
    EXPECT_TRUE(dialogo.BotaoFechar()->isDefault());

    // Back to "Nome": the content empties and the target is free again; a
    // 300-character paste is cut to the field's size.
    dialogo.EscolherChave(TChaveLocalizar::Nome);
    EXPECT_TRUE(dialogo.Conteudo()->text().isEmpty());
    EXPECT_TRUE(dialogo.ProcurarPor()->isEnabled());
    EXPECT_EQ(dialogo.Modelo()->rowCount(), 0);
    QApplication::clipboard()->setText(QString(300, u'X'));
    dialogo.Conteudo()->paste();
    // The field keeps 70 characters of the 300 pasted.
    EXPECT_EQ(dialogo.Conteudo()->text().size(), 70);
    dialogo.BotaoLocalizar()->click();
    dialogo.Conteudo()->setText(QStringLiteral("   "));
    dialogo.BotaoLocalizar()->click();
    // Each of the two clicks shows exactly one message, in this order: the 70 X's first, then the
    // blank content.
    ASSERT_EQ(roteiro.Mostrados.size(), 2);
    EXPECT_TRUE(roteiro.Mostrados[0].Texto.startsWith(QStringLiteral("990092")));
    EXPECT_TRUE(roteiro.Mostrados[1].Texto.startsWith(QStringLiteral("990405")));

    // Closed with "&Fechar" before any result: no answer.
    dialogo.BotaoFechar()->click();
    // No row was ever chosen, so the result reports nothing chosen.
    EXPECT_FALSE(dialogo.Resultado().Escolhido());
}

TEST_F(Localizar, DialogosSimplesDevolvemOTextoDaPesquisa)
{
    {
        // Mode 3 shows the name, PIS and inscription fields; TextoDigitado builds "KEY-VALUE" in
        // upper case from whichever field counts.
        TfrmLocalizaEmpresa d(3);
        d.show();
        QTest::keyClicks(d.Nome(), QStringLiteral("zeta"));
        EXPECT_EQ(d.TextoDigitado(), QStringLiteral("RAZAO-ZETA"));
        QTest::keyClicks(d.PIS(), QStringLiteral("12034567937"));
        EXPECT_TRUE(d.Nome()->text().isEmpty()) << "typing a number empties the name";
        EXPECT_EQ(d.TextoDigitado(), QStringLiteral("PIS/PASEP-12034567937"));
        // The inscription field drops the "x", and its value takes precedence over the PIS already
        // typed.
        QTest::keyClicks(d.Inscricao(), QStringLiteral("0012x"));
        EXPECT_EQ(d.TextoDigitado(), QStringLiteral("INSCRICAO-0012")) << "the inscription wins over the PIS";
        d.BotaoLocalizar()->click();
        EXPECT_EQ(d.Texto(), QStringLiteral("INSCRICAO-0012"));
    }
    {
        // Mode 1 hides the name and PIS fields, leaving only the inscription.
        TfrmLocalizaEmpresa d(1);
        d.show();
        EXPECT_FALSE(d.Nome()->isVisible());
        EXPECT_FALSE(d.PIS()->isVisible());
        QTest::keyClicks(d.Inscricao(), QStringLiteral("123"));
        d.BotaoFechar()->click();
        EXPECT_TRUE(d.Texto().isEmpty()) << "\"&Fechar\" hands back nothing";
    }
    {
        TfrmLocalizaTrabalhador d;
        d.show();
        // The worker dialog's inscription holds an 11-digit PIS.
        EXPECT_EQ(d.Inscricao()->maxLength(), 11);
        QTest::keyClicks(d.Inscricao(), QStringLiteral("123"));
        QTest::keyClicks(d.Nome(), QStringLiteral("d'a"));
        // Text inserted programmatically counts like typing: the apostrophe and accent are kept
        // and upper-cased.
        d.Nome()->insert(QStringLiteral("ávila"));
        EXPECT_TRUE(d.Inscricao()->text().isEmpty()) << "typing the name empties the PIS";
        EXPECT_EQ(d.TextoDigitado(), QStringLiteral("NOME-D'AÁVILA"));
    }
    {
        TfrmLocalizaProtocolo d(2);
        d.show();
        // Disabled until some field has content.
        EXPECT_FALSE(d.BotaoLocalizar()->isEnabled());
        QTest::keyClicks(d.PIS(), QStringLiteral("12034567937"));
        EXPECT_TRUE(d.BotaoLocalizar()->isEnabled());
        EXPECT_EQ(d.TextoDigitado(), QStringLiteral("PIS/PASEP-12034567937"));
        d.Protocolo()->setFocus();
        // Moves the cursor to the start so the typed characters fill the mask from its first
        // group.
        d.Protocolo()->home(false);
        QTest::keyClicks(d.Protocolo(), QStringLiteral("ab12cd34ef56gh78"));
        // Sixteen characters fill two groups of eight; the mask keeps its dots and pads the two
        // empty groups with spaces.
        EXPECT_EQ(d.TextoDigitado(), QStringLiteral("PROTOCOLO-AB12CD34.EF56GH78.        .        "));
    }
    {
        TfrmLocalizaProtocolo d(1);
        d.show();
        // Mode 1 of the protocol dialog hides the PIS and name fields.
        EXPECT_FALSE(d.PIS()->isVisible());
        EXPECT_FALSE(d.Nome()->isVisible());
    }
}

// "&Localizar" of the main window: the chosen row's node is selected.
class LocalizarNaJanela : public Localizar {
protected:
    void SetUp() override
    {
        Localizar::SetUp();
        // Built after the fixture loads the data, so the tree reflects those rows.
        janela = std::make_unique<TfrmPrincipal>(b.Contexto());
        janela->Inicializar();
        janela->show();
    }
    void TearDown() override
    {
        // The window goes before the fixture clears the scripted interface it may still use while
        // closing.
        janela.reset();
        Localizar::TearDown();
    }
    // Runs "&Localizar" and, inside the modal dialog once it is up, `acao`;
    // a dialog `acao` left open is closed, so a failure never hangs the test.
    void Executar(const std::function<void(TfrmLocalizar&)>& acao)
    {
        // trigger below blocks inside the modal dialog's event loop, so the dialog can be reached
        // only from a timer. It polls every 10 ms until a modal TfrmLocalizar is active, stops
        // first so acao runs once, and rejects a dialog left open so that trigger returns.
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TfrmLocalizar*>(QApplication::activeModalWidget());
            if (!d)
                return;
            espera.stop();
            acao(*d);
            if (d->isVisible())
                d->reject();
        });
        espera.start(10);
        janela->Comandos()->actLocalizar->trigger();
    }
    std::unique_ptr<TfrmPrincipal> janela;
};

TEST_F(LocalizarNaJanela, EscolhaMoveAArvore)
{
    // The second ÁLVARO row is the bond in the metalworks.
    Executar([](TfrmLocalizar& d) {
        // Row 1 is the second ÁLVARO bond, the one in the metalworks.
        d.EscolherAlvo(TAlvoLocalizar::Trabalhador);
        d.Conteudo()->insert(QStringLiteral("álvaro"));
        d.BotaoLocalizar()->click();
        d.Grade()->setCurrentIndex(d.Modelo()->index(1, 0));
        d.BotaoFechar()->click(); // closing still answers with the selected row
    });
    // The selected node sits at level 2, under the metalworks, and the workers form is shown for
    // it.
    const TNoArvore* no = janela->NoSelecionado();
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->Nivel, 2);
    EXPECT_EQ(no->Texto, QStringLiteral("ÁLVARO SOUZA"));
    EXPECT_EQ(no->Pai->Texto, Metalurgica);
    EXPECT_EQ(janela->FormAtual()->objectName(), QStringLiteral("frmFuncionarios"));
    EXPECT_TRUE(janela->VistaArvore()->selectionModel()->isSelected(janela->Modelo()->IndiceDoNo(no)));

    // A company by its CNPJ, chosen with a double click.
    Executar([](TfrmLocalizar& d) {
        // Choosing the CNPJ key switches the target to companies; the double click on the row's
        // centre chooses it and closes the dialog.
        d.EscolherChave(TChaveLocalizar::CNPJ);
        QTest::keyClicks(d.Conteudo(), QStringLiteral("12345678000195"));
        d.BotaoLocalizar()->click();
        const QRect linha = d.Grade()->visualRect(d.Modelo()->index(0, 0));
        QTest::mouseDClick(d.Grade()->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
    });
    ASSERT_NE(janela->NoSelecionado(), nullptr);
    EXPECT_EQ(janela->NoSelecionado()->Texto, Padaria);
    // The chosen company's node is left expanded.
    EXPECT_TRUE(janela->VistaArvore()->isExpanded(janela->VistaArvore()->currentIndex()));

    // Closed before any search: the tree stays where it was.
    Executar([](TfrmLocalizar& d) { d.BotaoFechar()->click(); });
    // The node chosen in the previous run stays selected.
    EXPECT_EQ(janela->NoSelecionado()->Texto, Padaria);
}

} // namespace
