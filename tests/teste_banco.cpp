/*
 * Exercises the database layer against a fresh test database per test: values bound or written as
 * literals must come back unchanged, and failures must leave no transaction open unless the caller
 * opened one. The `Banco` fixture creates `T_TESTE` with one column of each kind, and `Ler` reads
 * one column of one row as text. Further tests cover nested units of work, the layout of the SQL
 * log, and the navigation that `TNegocio` gives a subclass through `CarregarCampos` and `Limpar`.
 * The remaining tests cover the instance factory, the lock that keeps a second process out of the
 * file, and the memory that answers repeated reference queries while a `TMemoriaReferencias`
 * lives.
 */
#include "db/EBancoDados.h"
#include "db/TIbxUtils.h"
#include "db/TNegocio.h"
#include "db/TUnidadeTrabalho.h"
#include "support/BancoTeste.h"
#include "util/Credenciais.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class Banco : public ::testing::Test {
protected:
    // The `BancoTeste` member is built with the fixture, before `SetUp` runs, so the database
    // exists when the table is created.
    void SetUp() override
    {
        // Seven columns in all. The prepared-statement test counts exactly seven from `SELECT *`.
        b.Banco().ExecuteSQL(QStringLiteral(
            "CREATE TABLE T_TESTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(70), VALOR NUMERIC(15,2), "
            "INDICE NUMERIC(18,9), DIA DATE, MOMENTO TIMESTAMP, SIGLA CHAR(2))"));
    }
    QString Ler(const QString& campo, int id = 1)
    {
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT %1 FROM T_TESTE WHERE ID = %2").arg(campo).arg(id));
        return ds->Fields(0).AsString();
    }
    BancoTeste b;
};

// A business object over the test table, to exercise the navigation of the base.
class TObjetoTeste : public TNegocio {
public:
    using TNegocio::TNegocio;
    // `CarregarCampos` runs when the base moves to a row and copies `NOME` into `Nome`. `Limpar`
    // clears it, which is what an empty set leaves.
    void Inicializar() override {}
    void Limpar() override { Nome.clear(); }
    void CarregarCampos() override
    {
        TNegocio::CarregarCampos();
        Nome = Campo(QStringLiteral("NOME")).AsString();
    }
    QString Nome;
};

} // namespace

TEST_F(Banco, TextoComAcentoEAspaVoltaIgual)
{
    // Bound as a parameter, the statement-like text is stored as one value. The row count shows
    // nothing else ran.
    const QString nome = QStringLiteral("JOÃO D'ÁVILA; DROP TABLE T_TESTE; -- ÇÉ €");
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, NOME) VALUES (1, ?)"), {TParametro(nome)});
    EXPECT_EQ(Ler(QStringLiteral("NOME")), nome);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), 1);
}

TEST_F(Banco, CaractereForaDaPaginaDeCodigoFalhaSemGravar)
{
    // The literal holds a character the connection's character set cannot represent. The statement
    // fails, and no transaction is left open.
    EXPECT_THROW(b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, NOME) VALUES (1, 'Ł')")), EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), 0);
}

TEST_F(Banco, NumericChegaSemPerderDigitos)
{
    // The largest values each column holds: NUMERIC(15,2) has 13 integer and 2 decimal digits,
    // NUMERIC(18,9) has 9 and 9.
    b.Banco().ExecuteSQL(
        QStringLiteral("INSERT INTO T_TESTE (ID, VALOR, INDICE) VALUES (1, 9999999999999.99, 999999999.999999999)"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, VALOR, INDICE) VALUES (2, -0.07, 0.000000001)"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, VALOR, INDICE) VALUES (3, 19.99, 1.123456789)"));
    auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT VALOR, INDICE FROM T_TESTE ORDER BY ID"));
    const char* esperados[][2] = {
        {"9999999999999.99", "999999999.999999999"}, {"-0.07", "0.000000001"}, {"19.99", "1.123456789"}};
    for (const auto& e : esperados) {
        // The values are compared as `Decimal`, so a trip through binary floating point would show
        // as a difference in the last digit.
        EXPECT_EQ(ds->FieldByName(QStringLiteral("VALOR")).AsDecimal(), *Decimal::Ler(QString::fromLatin1(e[0])));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("INDICE")).AsDecimal(), *Decimal::Ler(QString::fromLatin1(e[1])));
        ds->Next();
    }
    ds->First();
    // `AsString` formats with a comma as the decimal separator.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("VALOR")).AsString(), QStringLiteral("9999999999999,99"));
}

TEST_F(Banco, DatasViramContagemDeDias)
{
    const TDateTime momento = EncodeDate(2017, 11, 11) + EncodeTime(13, 45, 30, 125);
    b.Banco().ExecuteSQL(
        QStringLiteral("INSERT INTO T_TESTE (ID, DIA, MOMENTO) VALUES (1, %1, %2)")
            .arg(TUtilitarios::DataSQL(true, false, momento), TUtilitarios::DataSQL(false, true, momento)));
    auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT DIA, MOMENTO, SIGLA FROM T_TESTE"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DIA")).AsDateTime(), EncodeDate(2017, 11, 11));
    // A tolerance of 1e-8 days is about 0.86 ms, enough for the stored 125 ms to come back within
    // rounding.
    EXPECT_NEAR(ds->FieldByName(QStringLiteral("MOMENTO")).AsDateTime(), momento, 1e-8);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DIA")).AsString(), QStringLiteral("11/11/2017"));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("SIGLA")).IsNull());
    // A NULL column read as a date gives `DataNula`, not zero.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("SIGLA")).AsDateTime(), DataNula);
}

TEST_F(Banco, CharVoltaSemBrancosDePreenchimento)
{
    // CHAR(2) stores 'S' padded with a blank, and the read returns it without the blank.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, SIGLA) VALUES (1, 'S')"));
    EXPECT_EQ(Ler(QStringLiteral("SIGLA")), QStringLiteral("S"));
}

TEST_F(Banco, ComandoQueFalhaForaDeTransacaoNaoDeixaTransacaoAberta)
{
    // Outside a transaction the failed statement leaves none open, and `LastError` keeps the
    // server's message naming the table.
    EXPECT_THROW(b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)")), EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
    ASSERT_TRUE(b.Banco().LastError());
    EXPECT_TRUE(b.Banco().LastError()->Message().contains(QLatin1String("TABELA_QUE_NAO_EXISTE")));
}

TEST_F(Banco, ComandoQueFalhaDentroDeUnidadeDeixaAUnidadeDecidir)
{
    // Inside the caller's transaction, a failed statement leaves it open. The rollback then also
    // discards the insert that had worked.
    b.Banco().StartTransaction();
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (1)"));
    EXPECT_THROW(b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (1)")), EBancoDados);
    EXPECT_TRUE(b.Banco().InTransaction());
    b.Banco().Rollback();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), 0);
}

TEST_F(Banco, UnidadeDeTrabalhoDesfazAoSairSemConfirmar)
{
    try {
        // The outer unit starts the transaction and owns it. The inner one finds it open, so its
        // `Confirmar` commits nothing, as the still-open transaction shows.
        TUnidadeTrabalho unidade(b.Banco());
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (1)"));
        {
            TUnidadeTrabalho interna(b.Banco()); // finds one open: leaves it alone
            EXPECT_FALSE(interna.Dona());
            b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (2)"));
            interna.Confirmar();
        }
        EXPECT_TRUE(b.Banco().InTransaction());
        // The exception unwinds the outer unit without `Confirmar`, so its destructor rolls back
        // both inserts.
        throw std::runtime_error("falha no meio");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), 0);

    {
        TUnidadeTrabalho unidade(b.Banco());
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (3)"));
        unidade.Confirmar();
    }
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), 1);
}

TEST_F(Banco, ConsultaSemLinhasDevolveConjuntoVazio)
{
    // An empty result still carries its two columns, and running it leaves no transaction open.
    auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT ID, NOME FROM T_TESTE"));
    ASSERT_TRUE(ds);
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->FieldCount(), 2);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_THROW(b.Banco().OpenQuery(QStringLiteral("SELECT NADA FROM T_TESTE")), EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
}

TEST_F(Banco, DesconectarDesfazTransacaoAberta)
{
    b.Banco().StartTransaction();
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (1)"));
    // Disconnecting with the transaction open discards the uncommitted insert.
    b.Banco().Disconnect();
    EXPECT_FALSE(b.Banco().Connected);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), 0);
}

TEST_F(Banco, LogSQLRegistraSucessoEErroNoFormatoDoSistema)
{
    QFile::remove(TDBUtils::CaminhoLog());
    b.Banco().SetLogSQL(true);
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (1)"));
    b.Banco().OpenQuery(QStringLiteral("SELECT ID FROM T_TESTE"));
    EXPECT_THROW(b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (1)")), EBancoDados);
    b.Banco().SetLogSQL(false);

    QFile log(TDBUtils::CaminhoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(log.readAll()).split(u'\n');
    // Entry: empty line, window title, time stamp, text, status, empty line.
    ASSERT_GE(linhas.size(), 18);
    EXPECT_TRUE(linhas[0].isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d -{22}$"))
                    .match(linhas[2])
                    .hasMatch())
        << linhas[2].toStdString();
    EXPECT_EQ(linhas[3], QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (1)"));
    EXPECT_EQ(linhas[4], QStringLiteral("SUCESSO             ----------------------"));
    const QString consulta = linhas[9];
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^SELECT ID FROM T_TESTE\rTempo \\d\\d:\\d\\d:\\d\\d a \\d\\d:\\d\\d:\\d\\d "
                                          "Diferença \\d\\d:\\d\\d:\\d\\d$"))
            .match(consulta)
            .hasMatch())
        << consulta.toStdString();
    EXPECT_EQ(linhas[10], QStringLiteral("SUCESSO             ----------------------"));
    EXPECT_EQ(linhas[16], QStringLiteral("ERRO              ----------------------"));
    EXPECT_TRUE(linhas[17].contains(QLatin1String("PRIMARY")) || linhas[17].contains(QLatin1String("unique")))
        << linhas[17].toStdString();
}

// Each builder's value bound and read back: NULL exactly where the literal
// builder writes NULL, everything else verbatim.
TEST_F(Banco, ValoresLigadosSeguemOsConstrutoresDeLiterais)
{
    struct Caso {
        const char* campo;
        TParametro valor;
        QString lido; // "<null>" for NULL
    };
    const QString nulo = QStringLiteral("<null>");
    const TDateTime momento = EncodeDate(2017, 11, 11) + EncodeTime(13, 45, 7, 250);
    const Caso casos[] = {
        {"NOME", Sql::Texto(QStringLiteral("  ")), nulo},
        {"NOME", Sql::Texto(QStringLiteral(" a ")), QStringLiteral(" a ")},
        {"NOME", Sql::TextoLiteral(QString()), QString()},
        {"NOME", Sql::Booleano(true), QStringLiteral("S")},
        {"NOME", Sql::Numero(0), QStringLiteral("0")},
        {"ID2", Sql::Inteiro(0), nulo},
        {"ID2", Sql::Inteiro(-7), QStringLiteral("-7")},
        {"VALOR", Sql::Valor(Decimal()), nulo},
        {"VALOR", Sql::Valor(*Decimal::Ler(u"9999999999999.99")), QStringLiteral("9999999999999,99")},
        {"VALOR", Sql::Valor(*Decimal::Ler(u"-0.07")), QStringLiteral("-0,07")},
        {"INDICE", Sql::Valor(*Decimal::Ler(u"123456789.123456789")), QStringLiteral("123456789,123456789")},
        {"INDICE", Sql::Valor(*Decimal::Ler(u"0.000000001")), QStringLiteral("0,000000001")},
        {"INDICE", Sql::Valor(*Decimal::Ler(u"7.12345678912345678912")), QStringLiteral("7,123456789")},
        {"VALOR", Sql::Valor(*Decimal::Ler(u"123456789012345678.5")), QStringLiteral("<falha>")},
        {"DIA", Sql::Data(DataNula), nulo},
        {"DIA", Sql::Data(momento), QStringLiteral("11/11/2017")},
        {"MOMENTO", Sql::Data(momento, false, false), QStringLiteral("11/11/2017 13:45:07")},
    };
    // A plain integer column apart from the key, so `Inteiro(0)` can be stored as NULL.
    b.Banco().ExecuteSQL(QStringLiteral("ALTER TABLE T_TESTE ADD ID2 INTEGER"));
    int id = 0;
    for (const Caso& c : casos) {
        ++id;
        const QString campo = QLatin1String(c.campo);
        const QString insercao = QStringLiteral("INSERT INTO T_TESTE (ID, %1) VALUES (?, ?)").arg(campo);
        // Cases marked `<falha>` check the failure and skip the read-back.
        if (c.lido == QLatin1String("<falha>")) { // too large for the column: refused, as a literal is
            EXPECT_THROW(b.Banco().ExecuteSQL(insercao, {Sql::Numero(id), c.valor}), EBancoDados) << c.campo;
            continue;
        }
        b.Banco().ExecuteSQL(insercao, {Sql::Numero(id), c.valor});
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT %1 FROM T_TESTE WHERE ID = ?").arg(campo),
                                      {Sql::Numero(id)});
        const TField f = ds->Fields(0);
        EXPECT_EQ(f.IsNull() ? nulo : f.AsString(), c.lido) << c.campo << " #" << id;
    }
    // `id` now names the last case, the time stamp built with 250 ms.
    auto ms = b.Banco().OpenQuery(QStringLiteral("SELECT EXTRACT(MILLISECOND FROM MOMENTO) FROM T_TESTE WHERE ID = ?"),
                                  {Sql::Numero(id)});
    EXPECT_EQ(ms->Fields(0).AsInteger(), 0) << "a time stamp without milliseconds is cut to the second";
}

TEST_F(Banco, TextoHostilLigadoVoltaIgualEAchaPorIgualdade)
{
    // `%1` and `%10` would be replaced by `QString::arg`, and `?` could be taken for a parameter.
    // 70 'Ç' fill VARCHAR(70) exactly.
    const QStringList valores{QStringLiteral("50%1 OFF"),
                              QStringLiteral("%10 %2"),
                              QStringLiteral("O'Brien ''x''"),
                              QStringLiteral("-- fim"),
                              QStringLiteral("'; DELETE FROM T_TESTE; --"),
                              QStringLiteral("? ?"),
                              QString(70, u'Ç')};
    int id = 0;
    for (const QString& v : valores)
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, NOME) VALUES (?, ?)"),
                             {Sql::Numero(++id), Sql::Texto(v)});
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), valores.size());
    id = 0;
    for (const QString& v : valores) {
        // Finding each row by equality with the same bound text shows the stored value is
        // byte-for-byte the one sent.
        auto ds = b.Banco().OpenQuery(QStringLiteral("SELECT ID FROM T_TESTE WHERE NOME = ?"), {Sql::Texto(v)});
        ASSERT_EQ(ds->RecordCount(), 1) << v.toStdString();
        EXPECT_EQ(ds->Fields(0).AsInteger(), ++id);
        EXPECT_EQ(Ler(QStringLiteral("NOME"), id), v);
    }
}

TEST_F(Banco, ComandoDizQuantasLinhasAlterou)
{
    // `ExecuteSQL` returns the rows affected. The update hits IDs 2 and 3, the delete finds no ID
    // 9.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (?)"), {Sql::Numero(i)}), 1);
    EXPECT_EQ(b.Banco().ExecuteSQL(QStringLiteral("UPDATE T_TESTE SET NOME = ? WHERE ID > ?"),
                                   {Sql::Texto(QStringLiteral("X")), Sql::Numero(1)}),
              2);
    EXPECT_EQ(b.Banco().ExecuteSQL(QStringLiteral("DELETE FROM T_TESTE WHERE ID = ?"), {Sql::Numero(9)}), 0);
}

TEST_F(Banco, QuantidadeErradaDeValoresFalhaSemExecutar)
{
    // Two placeholders with one value: the call fails before the statement runs, so nothing is
    // stored.
    EXPECT_THROW(b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, NOME) VALUES (?, ?)"), {Sql::Numero(1)}),
                 EBancoDados);
    EXPECT_FALSE(b.Banco().InTransaction());
    EXPECT_EQ(b.Contar(QStringLiteral("FROM T_TESTE")), 0);
}

// A prepared statement is kept; changing its table's structure afterwards must
// still work, and the kept statement must see the new structure.
TEST_F(Banco, EstruturaMudaDepoisDeComandoPreparado)
{
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (?)"), {Sql::Numero(1)});
    // The same statement text is used before and after the change, so the second call must see the
    // added column: 7 columns, then 8.
    EXPECT_EQ(b.Banco().OpenQuery(QStringLiteral("SELECT * FROM T_TESTE WHERE ID = ?"), {Sql::Numero(1)})->FieldCount(),
              7);
    b.Banco().ExecuteSQL(QStringLiteral("ALTER TABLE T_TESTE ADD EXTRA INTEGER"));
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID) VALUES (?)"), {Sql::Numero(2)});
    EXPECT_EQ(b.Banco().OpenQuery(QStringLiteral("SELECT * FROM T_TESTE WHERE ID = ?"), {Sql::Numero(2)})->FieldCount(),
              8);
}

TEST_F(Banco, LogSQLMostraOComandoComSeusValores)
{
    QFile::remove(TDBUtils::CaminhoLog());
    b.Banco().SetLogSQL(true);
    // The log shows values inlined: the apostrophe doubled, the `?` inside the text left alone,
    // the empty `Decimal` as NULL, the date in ISO form.
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, NOME, VALOR, DIA) VALUES (?, ?, ?, ?)"),
                         {Sql::Numero(1), Sql::Texto(QStringLiteral("D'Ávila ?")), Sql::Valor(Decimal()),
                          Sql::Data(EncodeDate(2018, 6, 11))});
    b.Banco().SetLogSQL(false);
    QFile log(TDBUtils::CaminhoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(log.readAll()).split(u'\n');
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(
        linhas[3],
        QStringLiteral("INSERT INTO T_TESTE (ID, NOME, VALOR, DIA) VALUES (1, 'D''Ávila ?', NULL, '2018-06-11')"));
}

TEST_F(Banco, NegocioNavegaELocaliza)
{
    for (int i = 1; i <= 3; ++i)
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, NOME) VALUES (%1, 'N%1')").arg(i));
    TObjetoTeste o(b.Banco());
    // With no dataset, navigation throws `ENegocio`, and `Fim` throws with the message checked
    // below.
    EXPECT_THROW(o.Primeiro(), ENegocio);
    try {
        o.Fim();
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DataSet não inicializado"));
    }
    o.SetDataSet(b.Banco().OpenQuery(QStringLiteral("SELECT ID, NOME FROM T_TESTE ORDER BY ID")));
    EXPECT_EQ(o.QuantidadeRegistros(), 3);
    // `Localizar` moves to the matching row and loads its fields, so `Nome` follows. A key that is
    // not found returns false.
    EXPECT_TRUE(o.Localizar(QStringLiteral("ID"), QStringLiteral("2")));
    EXPECT_EQ(o.Nome, QStringLiteral("N2"));
    EXPECT_FALSE(o.Localizar(QStringLiteral("ID"), QStringLiteral("9")));
    EXPECT_TRUE(o.ExisteCampo(QStringLiteral("NOME")));
    // `ExisteCampo` matches field names case-sensitively.
    EXPECT_FALSE(o.ExisteCampo(QStringLiteral("nome")));

    o.Primeiro();
    QStringList nomes;
    while (!o.Fim()) {
        nomes << o.Nome;
        o.Proximo();
    }
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}));

    o.SetDataSet(b.Banco().OpenQuery(QStringLiteral("SELECT ID, NOME FROM T_TESTE WHERE ID = 0")));
    o.Nome = QStringLiteral("resto");
    // On an empty set, `Primeiro` clears the object: the leftover `Nome` is emptied.
    o.Primeiro();
    EXPECT_TRUE(o.Nome.isEmpty());
    EXPECT_TRUE(o.Fim());
}

TEST(InstanciaBanco, PedidoIlegalLevantaExcecao)
{
    try {
        TDBUtils::AccessInstance(7);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Parâmetro 7 ilegal em AccessInstance"));
    }
    // `Instance` builds through `Fabrica`, and `AccessInstance(0)` returns the instance already
    // registered.
    TDBUtils::Fabrica = [] { return new TIbxUtils; };
    TDBUtils* a = TDBUtils::Instance();
    EXPECT_EQ(TDBUtils::AccessInstance(0), a);
    // The destructor clears the registered instance, so the next `AccessInstance(0)` finds none.
    delete a; // forgets itself
    EXPECT_EQ(TDBUtils::AccessInstance(0), nullptr);
}

TEST(BancoEmUso, SegundoProcessoNaoAbreOArquivo)
{
    BancoTeste b(false);
    QProcess outro;
    // The helper opens the same file and prints "pronto" once it holds it. The test waits for that
    // before trying to connect.
    outro.start(ExecutavelTeste(QStringLiteral("segurar_banco")), {b.Arquivo()});
    ASSERT_TRUE(outro.waitForReadyRead(20000)) << outro.readAllStandardError().toStdString();
    EXPECT_EQ(outro.readAllStandardOutput().trimmed(), QByteArray("pronto"));
    try {
        b.Conectar();
        FAIL() << "conectou com o banco em uso";
    } catch (const EBancoDados& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("Database already opened"))) << e.Message().toStdString();
    }
    outro.closeWriteChannel();
    outro.waitForFinished(10000);
}

// A file's checks ask the reference tables the same questions over and over:
// each question is answered from memory by its statement and values, while a
// read of the registration is always asked of the database.
TEST_F(Banco, ReferenciasLembradasPorComandoEValores)
{
    TIbxUtils& banco = b.Banco();
    banco.ExecuteSQL(QStringLiteral("CREATE TABLE VTQTBT_MEMORIA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10))"));
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT_MEMORIA (ID, NOME) VALUES (1, 'um')"));
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBT_MEMORIA (ID, NOME) VALUES (2, 'dois')"));
    banco.ExecuteSQL(QStringLiteral("INSERT INTO T_TESTE (ID, NOME) VALUES (1, 'cadastro')"));
    const QString porId = QStringLiteral("SELECT NOME FROM VTQTBT_MEMORIA WHERE ID = ?");
    const QString porNome = QStringLiteral("SELECT ID FROM VTQTBT_MEMORIA WHERE NOME = ") + Sql::MarcaTexto();
    const QString cadastro = QStringLiteral("SELECT T.NOME FROM T_TESTE T JOIN VTQTBT_MEMORIA M ON M.ID = T.ID "
                                            "WHERE T.ID = ? AND 'VTQTBG' = 'VTQTBG'");
    const auto nome = [&](int id) { return banco.OpenQuery(porId, {Sql::Numero(id)})->Fields(0).AsString(); };
    const auto id = [&](const QString& n) { return banco.OpenQuery(porNome, {Sql::Texto(n)})->Fields(0).AsString(); };
    {
        // While `memoria` lives, a repeated query is answered by its statement and values. When it
        // goes out of scope, queries reach the database again.
        const TMemoriaReferencias memoria(banco);
        EXPECT_EQ(nome(1), QStringLiteral("um"));
        EXPECT_EQ(nome(2), QStringLiteral("dois"));
        EXPECT_EQ(id(QStringLiteral("dois")), QStringLiteral("2"));
        EXPECT_EQ(banco.OpenQuery(cadastro, {Sql::Numero(1)})->Fields(0).AsString(), QStringLiteral("cadastro"));
        // Both tables change in the database, so any answer that still shows an old value came
        // from memory.
        banco.ExecuteSQL(QStringLiteral("UPDATE VTQTBT_MEMORIA SET NOME = 'outro' || ID"));
        banco.ExecuteSQL(QStringLiteral("UPDATE T_TESTE SET NOME = 'mudou'"));
        // Asked before: the answer given then, each by its own values.
        EXPECT_EQ(nome(1), QStringLiteral("um"));
        EXPECT_EQ(nome(2), QStringLiteral("dois"));
        EXPECT_EQ(id(QStringLiteral("dois")), QStringLiteral("2"));
        // A new value, another statement, a read of the registration: the database.
        EXPECT_EQ(id(QStringLiteral("outro1")), QStringLiteral("1"));
        EXPECT_EQ(banco.OpenQuery(porId + QStringLiteral(" OR ID = ?"), {Sql::Numero(1), Sql::Numero(1)})
                      ->Fields(0).AsString(), QStringLiteral("outro1"));
        // The join over `T_TESTE`, which also contains the text 'VTQTBG', is not answered from
        // memory, so the update shows at once.
        EXPECT_EQ(banco.OpenQuery(cadastro, {Sql::Numero(1)})->Fields(0).AsString(), QStringLiteral("mudou"));
    }
    // After `memoria` is destroyed, the question asked before returns the current value.
    EXPECT_EQ(nome(1), QStringLiteral("outro1"));
}
