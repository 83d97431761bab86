// Backup and restore: the archive round trip, the refusals that must leave
// the database as it was, an archive of another version and the 1.3.3 archives.
#include "app/RestauracaoBackup.h"
#include "app/TContexto.h"
#include "backup/TBackup.h"
#include "db/ExtracaoDados.h"
#include "db/TIbxUtils.h"
#include "exchange/PastasTroca.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "util/ArquivoZip.h"
#include "util/Credenciais.h"
#include "util/ENegocio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

using OperacoesBackup::TModoRestauracao;

namespace {

// Every row of every table of the backup, each value with its kind, sorted:
// equal fingerprints mean equal tables.
QStringList Impressao(TIbxUtils& banco)
{
    // The table list of `TBackup` decides which tables take part, so the fingerprint covers
    // exactly what a backup writes and a restore reads back.
    TBackup backup(banco);
    QStringList linhas;
    for (const QString& tabela : backup.Tabelas) {
        QStringList daTabela;
        // `SELECT *` keeps the table's own column order, so the same column always lands at the
        // same position in every row string.
        auto ds = banco.OpenQuery(QStringLiteral("SELECT * FROM ") + tabela);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QString linha = tabela;
            for (int i = 0; i < ds->FieldCount(); ++i) {
                const TField f = ds->Fields(i);
                // Each value is prefixed with its kind: a decimal gets "D", a text gets "T[...]".
                // The brackets keep blanks at both ends visible, and text "1.50" never equals
                // decimal 1.50.
                linha += u'|';
                if (f.IsNull())
                    linha += QStringLiteral("<null>");
                else if (f.Tipo() == TTipoCampo::Decimal)
                    linha += QStringLiteral("D") + f.AsDecimal().Texto();
                else if (f.Tipo() == TTipoCampo::Texto)
                    linha += QStringLiteral("T[") + f.AsString() + u']';
                else
                    linha += f.AsString();
            }
            // Every row string starts with the table name, so equal rows from different tables
            // never compare as equal.
            daTabela << linha;
        }
        // Rows are sorted only within their table, so the order a `SELECT` returns does not
        // matter, while tables stay in backup order.
        daTabela.sort();
        linhas << daTabela;
    }
    return linhas;
}

// Texts easy to lose on the way to a file and back: doubled apostrophes, a CR LF break, the empty
// text, a `QString::arg` placeholder, text shaped like a statement, and blanks at both ends.
const QStringList TextosDificeis = {
    QStringLiteral("D'ÁVILA & CIA ''LTDA''"),
    QStringLiteral("linha um\r\nlinha dois"),
    QStringLiteral(""),
    QStringLiteral("50%1 OFF, (parênteses)"),
    QStringLiteral("');DROP TABLE VTQTBG02_EMPRESA;--"),
    QStringLiteral("   espaços   "),
};

// A populated registration with the values that are easy to get wrong.
void Povoar(TIbxUtils& banco)
{
    // Two establishments, one with the responsible CNPJ, so both roles exist in the registration.
    Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJResponsavel, QStringLiteral("RESPONSÁVEL SÃO JOÃO"),
                                    QStringLiteral("R"));
    Cenario::InserirEstabelecimento(banco, 1, Cenario::CNPJEmpresa, QStringLiteral("EMPRESA D'ÁGUA"),
                                    QStringLiteral("A"));
    // Two workers are inserted, and later tests count two bonds. Only the first gets an account
    // and a state.
    const TChaveVinculo chave = Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao());
    Cenario::InserirTrabalhador(banco, Cenario::ChavePadrao(Cenario::CNPJEmpresa, Cenario::OutroPISValido));
    Cenario::InserirConta(banco, chave, 123456789012LL, 1, "1234.56");
    Cenario::DefinirEstado(banco, chave, 1);
    // Six texts take keys 900 to 905. The generator test relies on that: after a restore the next
    // key must be at least 906.
    int n = 900;
    for (const QString& texto : TextosDificeis)
        banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                        "NU_ARQUIVO, DE_CONTEUDO_CAMPO, NU_LINHA_ERRO, DT_ADMISSAO_INCONSISTENCIA) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {Sql::Numero(n++), Sql::Numero(151), Sql::Numero(3), Sql::TextoLiteral(texto), Sql::Numero(0),
                          Sql::Data(EncodeDate(2024, 2, 29))});
    // A time stamp carrying 250 milliseconds, so the round trip also covers the fraction of a
    // second.
    banco.ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, "
                                    "TS_RETORNO_ARQUIVO) VALUES (?, ?)"),
                     {Sql::TextoLiteral(QStringLiteral("700")),
                      Sql::Data(EncodeDate(2024, 3, 1) + EncodeTime(13, 45, 10, 250), false, true)});
}

// Each test gets its own database and scratch folder. `QTemporaryDir` deletes the folder and every
// archive in it when the fixture ends.
class Backup : public ::testing::Test {
protected:
    BancoTeste b;
    QTemporaryDir pasta;
    TIbxUtils& Banco() { return b.Banco(); }
    QString Zip(const QString& nome) const { return pasta.filePath(nome); }

    OperacoesBackup::TResultadoRestauracao
    Restaurar(const QString& arquivo, TModoRestauracao modo = TModoRestauracao::Atual, bool conferir = false)
    {
        // The callback answers the restore's question with `conferir`. The other-version test
        // shows that `true` makes the restore check the bonds, and `false` flags them all.
        return RestaurarBackup(b.Contexto(), arquivo, modo, [conferir] { return conferir; });
    }

    // The code of the refusal; the test fails when the restore succeeded.
    QString Recusa(const QString& arquivo, TModoRestauracao modo = TModoRestauracao::Atual)
    {
        // Only `ENegocio` is caught. Any other exception escapes and fails the test by itself.
        try {
            Restaurar(arquivo, modo);
        } catch (const ENegocio& e) {
            return e.Codigo();
        }
        // The empty code returned after the failure also makes the caller's comparison with the
        // expected code fail.
        ADD_FAILURE() << "restore accepted " << arquivo.toStdString();
        return {};
    }

    // The table files and version of a genuine backup, to be tampered with.
    QString ArquivosDeBackup()
    {
        // The table files are written unzipped into a subfolder, so a test can edit one before
        // `CompactarPasta` builds the archive.
        const QString destino = pasta.filePath(QStringLiteral("arquivos"));
        QDir().mkpath(destino);
        TBackup backup(Banco());
        // `EXPECT` rather than `ASSERT`, because gtest's fatal assertions only compile in
        // functions that return void.
        EXPECT_TRUE(backup.ExportarTabelas(destino));
        return destino;
    }

    // Only plain files of `origem` are packed. Archives go to the root of `pasta`, outside the
    // `arquivos` subfolder, so a later archive never contains an earlier one.
    QString CompactarPasta(const QString& origem, const QString& nome, const QString& senha = Credenciais::Senha)
    {
        QStringList arquivos;
        for (const QString& f : QDir(origem).entryList(QDir::Files))
            arquivos << QDir(origem).filePath(f);
        ArquivoZip::Compactar(arquivos, Zip(nome), senha);
        return Zip(nome);
    }
};

// `ASSERT_TRUE` in a void helper ends only the helper, so a failed open still lets the caller
// continue with stale contents.
void EscreverTexto(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An archive with members of any name, as a hostile one would be built.
void ZipComMembros(const QString& caminho, const QList<QPair<QString, QByteArray>>& membros)
{
    // Data descriptors are off and each member's CRC is computed up front, so member names and
    // data are written exactly as given.
    QuaZip zip(caminho);
    zip.setDataDescriptorWritingEnabled(false);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    const QByteArray senha = Credenciais::Senha.toLatin1();
    for (const auto& [nome, dados] : membros) {
        QuaZipFile f(&zip);
        // With a password, `QuaZipFile` takes the member's CRC at open, so it is computed over the
        // whole member first.
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(dados.constData()), dados.size());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(nome), senha.constData(), crc, Z_DEFLATED, 9));
        f.write(dados);
        f.close();
    }
    zip.close();
}

TEST_F(Backup, RoundTripRestoresEveryTableRowByRow)
{
    Povoar(Banco());
    const QStringList antes = Impressao(Banco());
    // The backup is taken after the fingerprint, so `antes` is exactly the archive's content.
    OperacoesBackup::FazerBackup(Banco(), Zip(QStringLiteral("copia.zip")));

    // Change everything the restore must put back.
    Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_INCONSISTENCIA = 901"));
    Banco().ExecuteSQL(QStringLiteral("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = ?"),
                       {Sql::Texto(QStringLiteral("OUTRA"))});
    Cenario::InserirEstabelecimento(Banco(), 1, 33000167000101LL, QStringLiteral("NOVA"), QStringLiteral("A"));
    // This proves the changes show in the fingerprint; otherwise the equality after the restore
    // would prove nothing.
    ASSERT_NE(Impressao(Banco()), antes);

    const auto resultado = Restaurar(Zip(QStringLiteral("copia.zip")));
    EXPECT_FALSE(resultado.HaInconsistencias);
    EXPECT_EQ(Impressao(Banco()), antes);
    // Texts come back to the byte: blanks at the ends, line breaks, the empty text.
    for (const QString& texto : TextosDificeis) {
        // Equality comparison pads the shorter text with blanks, so `CHAR_LENGTH` is what catches
        // blanks lost at the ends. Each text must match exactly one row.
        auto ds = Banco().OpenQuery(QStringLiteral("SELECT COUNT(*) FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE "
                                                   "DE_CONTEUDO_CAMPO = CAST(? AS VARCHAR(100)) AND "
                                                   "CHAR_LENGTH(DE_CONTEUDO_CAMPO) = ?"),
                                    {Sql::TextoLiteral(texto), Sql::Numero(texto.size())});
        EXPECT_EQ(ds->Fields(0).AsInteger(), 1) << texto.toStdString();
    }
    // The scratch files went with the run.
    EXPECT_FALSE(QFile::exists(PastaTemporaria() + QStringLiteral("/VERSAO.txt")));

    // A restore in a new connection reads the same.
    b.Desconectar();
    b.Conectar();
    EXPECT_EQ(Impressao(Banco()), antes);
}

TEST_F(Backup, ArchiveOpensWithTheOrdinaryUnzip)
{
    // Skipped rather than failed where the tool is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    Povoar(Banco());
    OperacoesBackup::FazerBackup(Banco(), Zip(QStringLiteral("copia.zip")));
    QProcess unzip;
    // `-o` overwrites without asking, so the process never waits for input.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-P"), Credenciais::Senha, QStringLiteral("-o"), QStringLiteral("-d"),
                 pasta.filePath(QStringLiteral("x")), Zip(QStringLiteral("copia.zip"))});
    // 30 seconds. A hang shows up as a failure instead of blocking the run.
    ASSERT_TRUE(unzip.waitForFinished(30000));
    ASSERT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
    QDir extraida(pasta.filePath(QStringLiteral("x")));
    // One file per table plus `VERSAO.txt`. The count is fixed by the current table list.
    EXPECT_EQ(extraida.entryList(QDir::Files).size(), 23);
    QFile empresas(extraida.filePath(QStringLiteral("VTQTBG02_EMPRESA.txt")));
    ASSERT_TRUE(empresas.open(QIODevice::ReadOnly));
    // Each table file holds plain `INSERT` statements that name their columns.
    EXPECT_TRUE(empresas.readLine().startsWith("INSERT INTO VTQTBG02_EMPRESA ("));
    QFile versao(extraida.filePath(QStringLiteral("VERSAO.txt")));
    ASSERT_TRUE(versao.open(QIODevice::ReadOnly));
    EXPECT_FALSE(versao.readAll().trimmed().isEmpty());
}

TEST_F(Backup, RestoreMovesTheKeyGeneratorsPastTheRestoredKeys)
{
    Povoar(Banco());
    OperacoesBackup::FazerBackup(Banco(), Zip(QStringLiteral("copia.zip")));
    // A second, empty database receives the archive, so the generators can only reach these values
    // through the restore.
    BancoTeste novo;
    RestaurarBackup(novo.Contexto(), Zip(QStringLiteral("copia.zip")), TModoRestauracao::Atual, [] { return false; });
    // `GEN_ID` with step 1 moves the generator and returns the new value. After keys 900 to 905
    // were restored, it must give at least 906.
    EXPECT_GE(novo.Valor(QStringLiteral("SELECT GEN_ID(GEN_VTQTBG18_ARQUIVO_ID, 1) FROM RDB$DATABASE")).toInt(), 906);
    // The responsible row was stored with identifier "700", so the sequence must have moved past
    // it.
    EXPECT_GT(
        novo.Valor(QStringLiteral("SELECT NEXT VALUE FOR S_VTQTBG19_RESPONSAVEL_HMLGO FROM RDB$DATABASE")).toInt(),
        700);
}

TEST_F(Backup, ArchiveOfAnotherVersionFlagsEveryBondUnlessTheRegistrationIsChecked)
{
    Povoar(Banco());
    const QString arquivos = ArquivosDeBackup();
    // A version text different from the running program's marks the archive as written by another
    // version.
    EscreverTexto(QDir(arquivos).filePath(QStringLiteral("VERSAO.txt")), "1.9.9  - 01/01/2020\r\n");
    const QString zip = CompactarPasta(arquivos, QStringLiteral("outra.zip"));

    // Without checking, both bonds of the fixture come back flagged, and the state 1 set by
    // `Povoar` is gone from every bond.
    Restaurar(zip, TModoRestauracao::Atual, false);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")), 2);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 0);

    // Restoring the same archive again replaces the flagged rows. With checking on, the flag is
    // set only where a check fails.
    Restaurar(zip, TModoRestauracao::Atual, true);
    // The bonds of the fixture pass every registration check.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")), 0);
}

// Each bad archive is refused with its message and changes nothing.
TEST_F(Backup, BadArchivesAreRefusedAndLeaveTheDatabaseAsItWas)
{
    Povoar(Banco());
    const QString arquivos = ArquivosDeBackup();
    // The company table file is the one tampered with. `original` is kept so each variant differs
    // from it in one flaw only.
    const QString empresas = QDir(arquivos).filePath(QStringLiteral("VTQTBG02_EMPRESA.txt"));
    QFile f(empresas);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    const QString genuino = CompactarPasta(arquivos, QStringLiteral("genuino.zip"));

    // A table whose current columns are not all in its file.
    EscreverTexto(empresas, "INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO) VALUES (1, 5);\r\n");
    const QString estrutura = CompactarPasta(arquivos, QStringLiteral("estrutura.zip"));
    // A line that is not a row of its own table.
    EscreverTexto(empresas, original + "DELETE FROM VTQTBG03_EMPREGADO;\r\n");
    const QString comando = CompactarPasta(arquivos, QStringLiteral("comando.zip"));
    // `left(indexOf('\n') + 1)` is the first statement with its line break. It is copied with the
    // table name changed to `VTQTBG03`.
    EscreverTexto(empresas, original + original.left(original.indexOf('\n') + 1).replace("VTQTBG02", "VTQTBG03"));
    const QString outraTabela = CompactarPasta(arquivos, QStringLiteral("outra_tabela.zip"));
    EscreverTexto(empresas, original + "INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA) VALUES ('1);\r\n");
    const QString aspaAberta = CompactarPasta(arquivos, QStringLiteral("aspa.zip"));
    // The genuine file is put back, so the password and incomplete archives have no other flaw.
    EscreverTexto(empresas, original);
    const QString senha = CompactarPasta(arquivos, QStringLiteral("senha.zip"), QStringLiteral("outra"));
    // `incompleto` is built last, so no earlier archive is missing this file.
    QFile::remove(QDir(arquivos).filePath(QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO.txt")));
    const QString incompleto = CompactarPasta(arquivos, QStringLiteral("incompleto.zip"));

    QFile inteiro(genuino);
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    // Dropping the last 400 bytes removes the end of the archive, where the zip central directory
    // is kept.
    EscreverTexto(Zip(QStringLiteral("cortado.zip")), inteiro.readAll().chopped(400));
    // The `..` member goes with a valid-looking `VERSAO.txt`, so the refusal must come from the
    // member name, not from a missing version.
    ZipComMembros(Zip(QStringLiteral("caminho.zip")),
                  {{QStringLiteral("../evil.txt"), "x"}, {QStringLiteral("VERSAO.txt"), "2.0.5"}});
    ZipComMembros(Zip(QStringLiteral("absoluto.zip")), {{QStringLiteral("/tmp/evil.txt"), "x"}});

    const struct {
        const char* caso;
        QString arquivo;
        TModoRestauracao modo;
        const char* codigo;
    } casos[] = {
        {"structure changed", estrutura, TModoRestauracao::Atual, "990479"},
        {"a statement that is not an insert", comando, TModoRestauracao::Atual, "990104"},
        {"a row of another table", outraTabela, TModoRestauracao::Atual, "990104"},
        {"a quote left open", aspaAberta, TModoRestauracao::Atual, "990104"},
        {"wrong password", senha, TModoRestauracao::Atual, "990104"},
        {"a table file missing", incompleto, TModoRestauracao::Atual, "990104"},
        {"a cut archive", Zip(QStringLiteral("cortado.zip")), TModoRestauracao::Atual, "990104"},
        {"a member with ..", Zip(QStringLiteral("caminho.zip")), TModoRestauracao::Atual, "990104"},
        {"a member with an absolute path", Zip(QStringLiteral("absoluto.zip")), TModoRestauracao::Atual, "990104"},
        {"not a 1.3.3 archive", genuino, TModoRestauracao::Versao133, "990104"},
        {"no such file", Zip(QStringLiteral("nao_existe.zip")), TModoRestauracao::Atual, "990251"},
    };
    // A single fingerprint serves every case: each refusal must leave the tables exactly as the
    // genuine data.
    const QStringList antes = Impressao(Banco());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Recusa(c.arquivo, c.modo), QLatin1String(c.codigo));
        EXPECT_EQ(Impressao(Banco()), antes);
    }
    // No member was written outside its extraction folder.
    EXPECT_FALSE(QFile::exists(PastaKVTA() + QStringLiteral("/evil.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil.txt")));
    // The genuine archive still restores after all of that.
    EXPECT_NO_THROW(Restaurar(genuino));
    EXPECT_EQ(Impressao(Banco()), antes);
}

TEST_F(Backup, UnwritableArchivePathIsToldAndLeavesNothing)
{
    // Told as the file's problem, naming it: the database is fine.
    try {
        // On Linux no folder can be created under `/proc`, so writing the archive must fail.
        OperacoesBackup::FazerBackup(Banco(), QStringLiteral("/proc/nao/pode/copia.zip"));
        FAIL() << "backup reported success";
    } catch (const EArquivo& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("/proc/nao/pode/copia.zip"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("a pasta não existe"))) << e.Message().toStdString();
    }
    // A failed backup must also clean up the table files it exported into the temporary folder.
    EXPECT_TRUE(QDir(PastaTemporaria()).entryList(QDir::Files).isEmpty());
}

// A version 1.3.3 archive as that version wrote it: quoted old column names,
// comma separated literals and dates as day numbers since 1 January 1900.
class Backup133 : public Backup {
protected:
    // Each table of the list gets a file, filled from `conteudos`. A table absent from the map, or
    // mapped to empty bytes, gets only its quoted header line.
    QString Montar(const QMap<QString, QByteArray>& conteudos)
    {
        const QString destino = pasta.filePath(QStringLiteral("v133"));
        QDir().mkpath(destino);
        TBackup backup(Banco());
        backup.ListarTabelas(true);
        for (const QString& tabela : backup.Tabelas) {
            QByteArray texto = conteudos.value(tabela);
            if (texto.isEmpty()) {
                // Only the column line: the table is emptied.
                QStringList colunas;
                // The header uses the current column names, quoted with apostrophes and joined by
                // commas, and ends with CR LF.
                for (const QString& c : ExtracaoDados::ColunasTabela(Banco(), tabela))
                    colunas << u'\'' + c + u'\'';
                texto = colunas.join(u',').toLatin1() + "\r\n";
            }
            EscreverTexto(QDir(destino).filePath(tabela + QStringLiteral(".txt")), texto);
        }
        // This version line is what the restore reads to tell the archive's version.
        EscreverTexto(QDir(destino).filePath(QStringLiteral("VERSAO.txt")), "1.3.3 - 10/05/2004\r\n");
        return CompactarPasta(destino, QStringLiteral("v133.zip"));
    }
};

TEST_F(Backup133, RestoresWithRenamedColumnsAndConvertedDates)
{
    // Company name: the comma sits inside quotes and `''` is one apostrophe. Day 37987 counts from
    // 1 January 1900 and must read back as 03/01/2004.
    const QString zip = Montar({
        {QStringLiteral("VTQTBG02_EMPRESA"),
         "'NU_TIPO_INSO_EMPRA','NU_INSCRICAO','NO_RAZAO_SOCIAL','IC_ESTADO_EMPRESA'\r\n"
         "1,11222333000181,'EMPRESA, ANTIGA D''OESTE','A'\r\n"},
        {QStringLiteral("VTQTBT15_DIA_UTIL"), "'DT_UTIL'\r\n37987\r\n37988\r\n"},
        {QStringLiteral("VTQTBG01_ABERTURA_RECOLHIMENTO"),
         "'NU_TIPO_INSO_EMPRA','NU_INSCRICAO','DT_PAGAMENTO'\r\n,,37987\r\n"},
        {QStringLiteral("VTQTBG18_INCONSISTENCIA_ARQUIVO"),
         "'NU_MENSAGEM','NU_ARQUIVO','CO_INSCRICAO_INCONSISTENCIA','CO_TIPO_INSCRICAO_EMPRESA_INCONSISTENCIA',"
         "'DE_CONTEUDO_CAMPO'\r\n151,1,'11222333000181','1',\r\n"},
        {QStringLiteral("VTQTBG13_PROTOCOLO"), {}},
    });
    // Every table not listed gets a header-only file, so the restore empties it.
    Restaurar(zip, TModoRestauracao::Versao133);

    EXPECT_EQ(b.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA")),
              QStringLiteral("EMPRESA, ANTIGA D'OESTE"));
    EXPECT_EQ(b.Valor(QStringLiteral("SELECT MIN(DT_UTIL) FROM VTQTBT15_DIA_UTIL")), QStringLiteral("03/01/2004"));
    // A row whose first values are empty keeps them NULL.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG01_ABERTURA_RECOLHIMENTO WHERE NU_TIPO_INSO_EMPRA IS NULL "
                                      "AND NU_INSCRICAO IS NULL AND DT_PAGAMENTO = '2004-01-03'")),
              1);
    // Old names reach the current columns; the key comes from the generator;
    // the empty last value is NULL.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_INSCRICAO_EMPRESA = "
                                      "'11222333000181' AND NU_TIPO_INSCRICAO_EMPRESA = '1' AND "
                                      "DE_CONTEUDO_CAMPO IS NULL AND NU_INCONSISTENCIA > 0")),
              1);
    // `VTQTBG03_EMPREGADO` had only its header, so its table is empty.
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG03_EMPREGADO")), 0);
}

TEST_F(Backup133, DayNumbersWithAFractionBecomeTimeStamps)
{
    // Day 37987 is 2004-01-03, and the fraction .5 is half a day, so the time stamp must be
    // 12:00:00.
    Restaurar(Montar({{QStringLiteral("VTQTBG13_PROTOCOLO"),
                       "'CO_PROTOCOLO','DT_ENVIO_PROTOCOLO','NU_ARQUIVO'\r\n'123',37987.5,6\r\n"}}),
              TModoRestauracao::Versao133);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG13_PROTOCOLO WHERE CO_PROTOCOLO = '123' AND "
                                      "DT_ENVIO_PROTOCOLO = '2004-01-03 12:00:00' AND NU_ARQUIVO = 6")),
              1);
}

} // namespace

namespace {

// A restore killed at any moment leaves either the tables as they were or the
// archive's content, never a mixture, and the program opens the database.
TEST_F(Backup, KilledRestoreLeavesTheDatabaseAsBeforeOrAsTheArchive)
{
    // The archive holds `Povoar`'s data. `doArquivo` is what a finished restore must show.
    Povoar(Banco());
    OperacoesBackup::FazerBackup(Banco(), Zip(QStringLiteral("copia.zip")));
    const QStringList doArquivo = Impressao(Banco());
    // The current state differs from the archive by one added row and a cleared table, so the two
    // possible outcomes have distinct fingerprints.
    Cenario::InserirEstabelecimento(Banco(), 1, 33000167000101LL, QStringLiteral("NOVA"), QStringLiteral("A"));
    Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG18_INCONSISTENCIA_ARQUIVO"));
    const QStringList antes = Impressao(Banco());

    // A fixed seed makes the six kill times the same on every run, so a failure can be reproduced.
    std::mt19937 sorteio(20261213);
    int inteiros = 0, restaurados = 0;
    for (int vez = 0; vez < 6; ++vez) {
        // The program opens the database file in its own process, and a second connection is
        // refused, so this one has to be closed first.
        b.Desconectar();
        QProcess cli;
        cli.start(
            QStringLiteral(DRAV_PASTA_BIN "/drav-cli"),
            {QStringLiteral("--pasta"), b.Pasta(), QStringLiteral("restaurar"), Zip(QStringLiteral("copia.zip"))});
        ASSERT_TRUE(cli.waitForStarted());
        // Between 50 ms and 4 s, so kills land at different stages of the restore, or after it
        // finished.
        const int espera = std::uniform_int_distribution<int>(50, 4000)(sorteio);
        // A process that ended inside the wait is not killed: that round counts as a finished
        // restore.
        if (!cli.waitForFinished(espera)) {
            ::kill(pid_t(cli.processId()), SIGKILL);
            cli.waitForFinished();
        }
        // The trace records the wait, so a failing round shows which kill time produced the
        // mixture.
        b.Conectar();
        const QStringList agora = Impressao(Banco());
        SCOPED_TRACE(espera);
        EXPECT_TRUE(agora == antes || agora == doArquivo);
        (agora == antes ? inteiros : restaurados)++;
        // After a finished restore the changes are made again, so every round starts from `antes`.
        if (agora == doArquivo) {
            // Back to the other state for the next kill.
            Cenario::InserirEstabelecimento(Banco(), 1, 33000167000101LL, QStringLiteral("NOVA"), QStringLiteral("A"));
            Banco().ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG18_INCONSISTENCIA_ARQUIVO"));
            ASSERT_EQ(Impressao(Banco()), antes);
        }
    }
    // Both counts go into the test report, showing how many rounds were cut short and how many
    // completed.
    RecordProperty("mortos_antes", inteiros);
    RecordProperty("concluidos", restaurados);
}

} // namespace
