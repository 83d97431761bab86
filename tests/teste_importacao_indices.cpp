/*
 * Runs TImportacaoIndices against a test database using zip archives built on the spot. The
 * fixture dumps four index tables as INSERT lines, one member per table, plus a ".001" control
 * member holding NumeroControleIndice of the fixed Momento. Compactar zips them with Momento as
 * each member's time. Each test alters members or zip options, imports, and compares Retrato
 * snapshots from before and after. Every bad archive is expected to raise ENegocio TI0192 and
 * change nothing. A database failure is expected as EBancoDados. The work folder must be empty
 * after every import, whether it succeeded or failed.
 */
#include "db/EBancoDados.h"
#include "db/ExtracaoDados.h"
#include "db/TIbxUtils.h"
#include "exchange/TImportacaoIndices.h"
#include "model/TChaveVinculo.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "support/Cenario.h"
#include "support/ExecucaoCli.h"
#include "support/Falhas.h"
#include "util/ENegocio.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Parallel arrays: Dados[i] is the member name that carries the rows of Tabelas[i].
const char* const Tabelas[] = {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA", "VTQTBT17_INDICE_SIMPLIFICADO",
                               "VTQTBT18_INDICE_PRORATA"};
const char* const Dados[] = {"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"};

// One fixed moment is stamped as every member's time and is also fed to NumeroControleIndice for
// the control members, so the two agree unless a case changes one of them.
const QDateTime Momento(QDate(2026, 3, 17), QTime(10, 42, 30));

// The members of an archive by name, their bytes.
using TMembros = std::map<QString, QByteArray>;

// A null Senha writes the members unencrypted; any other value encrypts them with that password.
struct TOpcoesZip {
    const char* Senha = nullptr;
    QDateTime Modificacao = Momento;
};

// A failing ASSERT_TRUE here returns only from Compactar, not from the calling test, which then
// imports whatever was written. The CRC of each member is computed from its bytes up front and
// passed to open, because the encryption header needs it when a password is set. std::map iterates
// in name order, so members are written sorted by name.
void Compactar(const QString& destino, const TMembros& membros, const TOpcoesZip& opcoes = {})
{
    QuaZip zip(destino);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& [nome, bytes] : membros) {
        QuaZipNewInfo info(nome);
        info.dateTime = opcoes.Modificacao;
        QuaZipFile f(&zip);
        // zlib CRC-32 of the whole member, starting from 0.
        const quint32 crc = static_cast<quint32>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size())));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, info, opcoes.Senha, crc));
        f.write(bytes);
        f.close();
    }
    zip.close();
}

class ImportacaoIndices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The work folder is created first, because every test ends by checking it is empty.
        ASSERT_TRUE(QDir().mkpath(Trabalho()));
        // The delivered rows, one INSERT a line, are the archive's starting point.
        for (int i = 0; i < 4; ++i) {
            // Each table's rows are joined with CRLF. A ".001" member with a one-line control
            // number sits beside it, so a complete archive has eight members: four tables times
            // two.
            QByteArray linhas;
            ExtracaoDados::ExtrairInsercoes(b.Banco(), QLatin1String(Tabelas[i]),
                                            [&](const QString& linha) { linhas += linha.toLatin1() + "\r\n"; });
            Membros[QLatin1String(Dados[i])] = linhas;
            Membros[QLatin1String(Dados[i]) + QStringLiteral(".001")] = QByteArray::number(
                                                                            NumeroControleIndice(Momento))
                + "\r\n";
        }
    }

    QString Trabalho() const { return b.Pasta() + QStringLiteral("/KVTA/TEMP"); }
    QString Arquivo() const { return b.Pasta() + QStringLiteral("/IND_DRAV.ZIP"); }

    // A fresh importer is built on each call over the same database and work folder.
    void Importar() { TImportacaoIndices(b.Banco(), Trabalho()).Importar(Arquivo()); }

    // Everything an import may change, as text.
    QString Retrato()
    {
        // The table order is fixed, so two snapshots are equal as text only when no row in these
        // seven tables changed.
        QString texto;
        for (const char* t : {"VTQTBT15_DIA_UTIL", "VTQTBT16_INDICE_GUIA_RESCISORIA", "VTQTBT17_INDICE_SIMPLIFICADO",
                              "VTQTBT18_INDICE_PRORATA", "VTQTBG01_ABERTURA_RECOLHIMENTO", "VTQTBG07_COMPLEMENTO_SALDO",
                              "VTQTBG06_INFORMACAO_RESCISAO"})
            ExtracaoDados::ExtrairInsercoes(b.Banco(), QLatin1String(t), [&](const QString& l) { texto += l + u'\n'; });
        return texto;
    }

    // An open movement with a bond whose complement deposit is stale.
    TChaveVinculo AbrirMovimento()
    {
        // Inserts a worker with the default key, a complement row for 2020-01 whose deposit is the
        // marker 0.01, and an opening row with a payment date. A successful import is expected to
        // recompute the 0.01 and delete the opening row.
        const TChaveVinculo chave = Cenario::InserirTrabalhador(b.Banco(), Cenario::ChavePadrao());
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG07_COMPLEMENTO_SALDO (") + TChaveVinculo::Colunas()
                                 + QStringLiteral(", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, "
                                                  "VR_DEPOSITO) VALUES (")
                                 + TChaveVinculo::Marcas() + QStringLiteral(", '1', 2020, 1, 1000, 0.01)"),
                             chave.Parametros());
        b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES "
                                            "('2026-03-20')"));
        return chave;
    }

    QString Deposito(const TChaveVinculo& chave)
    {
        // The deposit comes back as text, so an empty result means the row or value is missing.
        return Cenario::Coluna(b.Banco(), QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO"), QStringLiteral("VR_DEPOSITO"),
                               chave);
    }

    BancoTeste b;
    TMembros Membros;
};

} // namespace

// Checks the success path: the tables are replaced, the open movement is removed and the stale
// complement is recomputed. The lower-case member name checks that member names match regardless
// of case.
TEST_F(ImportacaoIndices, SubstituiAsTabelasRemoveOMovimentoERecalculaOsComplementos)
{
    const TChaveVinculo chave = AbrirMovimento();
    // One business day fewer, and a member name in lower case.
    QByteArray dias = Membros.extract(QStringLiteral("DIAUTIL")).mapped();
    // Each INSERT line ends in CRLF, so counting '\n' counts rows.
    const int totalDias = int(dias.count('\n'));
    // Cutting at the start of the last INSERT drops that row and its line end. Four rows would
    // become three.
    dias.truncate(dias.lastIndexOf("INSERT"));
    // extract removed the upper-case member, so the archive still has eight members, now with one
    // lower-case name.
    Membros[QStringLiteral("diautil")] = dias;
    Compactar(Arquivo(), Membros);

    Importar();

    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBT15_DIA_UTIL")), totalDias - 1);
    // The opening row inserted by AbrirMovimento must be gone after the import.
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG01_ABERTURA_RECOLHIMENTO")), 0);
    const QString recalculado = Deposito(chave);
    EXPECT_FALSE(recalculado.isEmpty());
    // 0.01 was the marker, so any other value proves the row was rewritten.
    EXPECT_NE(recalculado.toDouble(), 0.01) << "the stale deposit was recomputed";
    EXPECT_TRUE(QDir(Trabalho()).isEmpty()) << "the extracted files are removed";
}

TEST_F(ImportacaoIndices, ArquivoRuimNaoMudaNada)
{
    // Each case alters a copy of the members or the zip options, rebuilds the archive and imports.
    // Every case must raise ENegocio TI0192 with more text than the bare prefix, leave the
    // snapshot unchanged and leave the work folder empty.
    AbrirMovimento();
    using TPreparo = std::function<void(ImportacaoIndices&, TMembros&, TOpcoesZip&)>;
    // Builds a preparation that appends one line to PRORATA. It covers statements the importer has
    // to refuse: another command, two commands on one line, another table, an unknown column, and
    // a value the database rejects.
    auto linhaExtra = [](const char* linha) {
        return [linha](ImportacaoIndices&, TMembros& m, TOpcoesZip&) {
            m[QStringLiteral("PRORATA")] += QByteArray(linha) + "\r\n";
        };
    };
    const struct {
        const char* Caso;
        TPreparo Preparar;
    } casos[] = {
        {"senha", [](auto&, TMembros&, TOpcoesZip& o) { o.Senha = "segredo"; }},
        {"controle de outro momento",
         [](auto&, TMembros& m, TOpcoesZip&) {
             // A control number for one hour later no longer matches the members' time stamp.
             m[QStringLiteral("PRORATA.001")] = QByteArray::number(NumeroControleIndice(Momento.addSecs(3600)))
                 + "\r\n";
         }},
        {"membro ../x",
         [](auto&, TMembros& m, TOpcoesZip&) {
             // A member name that climbs out of the work folder.
             m[QStringLiteral("../x")] = m.extract(QStringLiteral("PRORATA")).mapped();
         }},
        {"membro em pasta",
         [](auto&, TMembros& m, TOpcoesZip&) {
             m[QStringLiteral("indices/PRORATA")] = m.extract(QStringLiteral("PRORATA")).mapped();
         }},
        {"sete membros", [](auto&, TMembros& m, TOpcoesZip&) { m.erase(QStringLiteral("SIMPLIFICADO.001")); }},
        {"nove membros", [](auto&, TMembros& m, TOpcoesZip&) { m[QStringLiteral("LEIAME")] = "x"; }},
        {"arquivo vazio", [](auto&, TMembros& m, TOpcoesZip&) { m.clear(); }},
        {"outro comando", linhaExtra("DELETE FROM VTQTBG02_EMPRESA")},
        {"dois comandos",
         linhaExtra("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA) VALUES ('2030-01-01'); "
                    "DELETE FROM VTQTBG02_EMPRESA")},
        {"outra tabela", linhaExtra("INSERT INTO VTQTBG02_EMPRESA (NU_TIPO_INSO_EMPRA) VALUES (1)")},
        {"coluna desconhecida", linhaExtra("INSERT INTO VTQTBT18_INDICE_PRORATA (X) VALUES (1)")},
        {"valor recusado pelo banco",
         linhaExtra("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA) VALUES "
                    "('não é data')")},
    };
    // One snapshot serves every case, so a case that leaks a change also fails every case after
    // it.
    const QString antes = Retrato();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Caso);
        // Each case starts from the untouched members, so changes do not pile up from case to
        // case.
        TMembros membros = Membros;
        TOpcoesZip opcoes;
        caso.Preparar(*this, membros, opcoes);
        // The previous case's archive is removed so that each archive is created from scratch.
        QFile::remove(Arquivo());
        Compactar(Arquivo(), membros, opcoes);
        try {
            Importar();
            ADD_FAILURE() << "imported";
        } catch (const ENegocio& e) {
            EXPECT_EQ(e.Codigo(), QStringLiteral("TI0192"));
            // Which fault it was stays in the technical text the error log keeps.
            EXPECT_GT(e.Message().size(), QStringLiteral("Mensagem TI0192: ").size()) << e.Message().toStdString();
        }
        EXPECT_EQ(Retrato(), antes);
        EXPECT_TRUE(QDir(Trabalho()).isEmpty());
    }
}

// The database fails while the complements are recomputed: that failure goes
// up with its cause, not as a defective archive (TI0192), and nothing changed.
TEST_F(ImportacaoIndices, FalhaDoBancoNaoViraArquivoDefeituoso)
{
    AbrirMovimento();
    // The complement table's UPDATE is made to fail. AbrirMovimento's stale row forces the import
    // to reach that UPDATE during the recomputation.
    FazerFalhar(b.Banco(), QStringLiteral("VTQTBG07_COMPLEMENTO_SALDO"), QStringLiteral("UPDATE"));
    Compactar(Arquivo(), Membros);
    // The snapshot is taken after the failure is armed and the archive written, just before the
    // import.
    const QString antes = Retrato();
    try {
        Importar();
        ADD_FAILURE() << "imported";
    } catch (const EBancoDados& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("falha provocada"))) << e.Message().toStdString();
    } catch (const ENegocio& e) {
        // Receiving TI0192 here would mean the database failure was reported as a bad archive.
        ADD_FAILURE() << "told as " << e.Codigo().toStdString();
    }
    EXPECT_EQ(Retrato(), antes);
    EXPECT_TRUE(QDir(Trabalho()).isEmpty());
}

TEST_F(ImportacaoIndices, MembroTruncadoNaoMudaNada)
{
    Compactar(Arquivo(), Membros);
    QFile f(Arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll();
    // The first member's compressed data cut short, the directory kept.
    const qsizetype meio = bytes.indexOf("PK\x03\x04", 4);
    ASSERT_GT(meio, 0);
    QByteArray danificado = bytes;
    danificado.remove(meio - 8, 8);
    // Truncating, then seeking to 0, rewrites the file in place with the shorter bytes.
    f.resize(0);
    f.seek(0);
    f.write(danificado);
    f.close();
    const QString antes = Retrato();
    EXPECT_THROW(Importar(), ENegocio);
    EXPECT_EQ(Retrato(), antes);
    EXPECT_TRUE(QDir(Trabalho()).isEmpty());
}

TEST_F(ImportacaoIndices, CopiaSomenteLeituraDeixadaNaPastaEhRemovida)
{
    // A read-only leftover with a member's name must neither block the import nor remain
    // afterwards.
    Escrever(Trabalho() + QStringLiteral("/DIAUTIL"), "velho");
    QFile::setPermissions(Trabalho() + QStringLiteral("/DIAUTIL"), QFile::ReadOwner);
    Compactar(Arquivo(), Membros);
    Importar();
    EXPECT_TRUE(QDir(Trabalho()).isEmpty());
}

// Through the command line, a refused archive ends with code 2 and keeps the opening row. The same
// archive with the bad line removed ends with code 0, prints something and removes the row.
TEST_F(ImportacaoIndices, DravCliImportaERecusa)
{
    b.Banco().ExecuteSQL(QStringLiteral("INSERT INTO VTQTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES "
                                        "('2026-03-20')"));
    Membros[QStringLiteral("PRORATA")] += "UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'\r\n";
    Compactar(Arquivo(), Membros);
    ExecucaoCli r = RodarCli(b, {QStringLiteral("indices"), Arquivo()});
    EXPECT_EQ(r.Codigo, 2) << r.Erros.toStdString();
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG01_ABERTURA_RECOLHIMENTO")), 1);

    // Chopping the exact length of the appended line restores PRORATA to its original bytes.
    Membros[QStringLiteral("PRORATA")].chop(int(qstrlen("UPDATE VTQTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'X'\r\n")));
    QFile::remove(Arquivo());
    Compactar(Arquivo(), Membros);
    r = RodarCli(b, {QStringLiteral("indices"), Arquivo()});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_FALSE(r.Saida.trimmed().isEmpty());
    EXPECT_EQ(Cenario::Contar(b.Banco(), QStringLiteral("VTQTBG01_ABERTURA_RECOLHIMENTO")), 0);
}

// Per the cases, IND_DRAV.ZIP is accepted in any case but IndicesDRAV.zip only as written. Only
// the last path part counts, so a folder named IND_DRAV does not help and a trailing suffix does
// not pass.
TEST(ImportacaoIndicesNome, ArquivoAceitoPeloNome)
{
    const struct {
        const char* Nome;
        bool Aceito;
    } casos[] = {{"/x/IND_DRAV.ZIP", true},  {"/x/ind_drav.zip", true},      {"IndicesDRAV.zip", true},
                 {"indicesdrav.zip", false}, {"/x/IND_DRAV.ZIP.bak", false}, {"/IND_DRAV/outro.zip", false}};
    for (const auto& c : casos)
        EXPECT_EQ(TImportacaoIndices::NomeAceito(QLatin1String(c.Nome)), c.Aceito) << c.Nome;
}
