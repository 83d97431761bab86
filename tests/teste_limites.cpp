// Hostile files: every reader refuses them whole, with its own message, and
// never takes them into memory or onto the disk (the peaks are measured by
// bench/limites_memoria).
#include "backup/TBackup.h"
#include "exchange/TImportacaoIndices.h"
#include "support/ArquivosHostis.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "util/ArquivoZip.h"
#include "util/Credenciais.h"
#include "util/Exception.h"

#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
namespace H = ArquivosHostis;

namespace {

// Sizes below are in mebibytes: 5 * MB is 5 * 1,048,576 = 5,242,880 bytes.
constexpr qint64 MB = 1 << 20;

// Each case builds a zip whose first member expands to `bomba` bytes and extracts it under its own
// limits. Only the case with an empty reason may succeed. Every other case must throw a message
// holding its reason and leave the output folder empty.
TEST(LimitesZip, ArquivoQueExpandeDemaisERecusadoSemGravarNada)
{
    const ArquivoZip::TLimitesExtracao padrao;
    const struct {
        const char* caso;
        qint64 bomba;
        qint64 declarado; // 0: the true size
        // From the cases, the first value caps one member and the second caps the sum: a 5 MB
        // member fails {1 MB, 8 MB} on the first value and {8 MB, 4 MB} on the second.
        ArquivoZip::TLimitesExtracao limites;
        const char* motivo; // empty: extracted
    } casos[] = {
        {"dentro dos limites", 5 * MB, 0, {8 * MB, 8 * MB}, ""},
        {"membro acima do limite", 5 * MB, 0, {1 * MB, 8 * MB}, "grande demais"},
        {"soma acima do limite", 5 * MB, 0, {8 * MB, 4 * MB}, "grande demais"},
        // The declared size is all that was checked: the member must stop there.
        {"membro que declara menos do que expande", 5 * MB, 1000, padrao, "danificado"},
    };
    // The bomb goes into DADOS only; both names are asked for, and a successful extraction must
    // return them in this order.
    const QStringList membros{QStringLiteral("DADOS"), QStringLiteral("VERSAO")};
    for (const auto& c : casos) {
        // A fresh folder for each case, so no file left by one case can affect a later case's
        // emptiness check.
        QTemporaryDir pasta;
        const QString zip = pasta.filePath(QStringLiteral("bomba.zip"));
        const QString saida = pasta.filePath(QStringLiteral("saida"));
        QDir().mkpath(saida);
        H::BombaZip(zip, membros, membros[0], c.bomba);
        // A zero keeps the true size; otherwise the member's header is rewritten to claim 1000
        // bytes while its data still expands to 5 MB.
        if (c.declarado)
            H::DeclararTamanho(zip, membros[0], quint32(c.declarado));
        try {
            const QStringList extraidos = ArquivoZip::Extrair(zip, saida, QString(), membros, c.limites);
            // Reaching this line means the extraction succeeded, and EXPECT_STREQ against "" fails
            // every case that carries a reason.
            EXPECT_STREQ(c.motivo, "") << c.caso;
            EXPECT_EQ(extraidos, membros) << c.caso;
            EXPECT_EQ(QFileInfo(QDir(saida).filePath(membros[0])).size(), c.bomba) << c.caso;
        } catch (const Exception& e) {
            EXPECT_THAT(MensagemExcecao(e).toStdString(), HasSubstr(c.motivo)) << c.caso;
            // HasSubstr with an empty reason matches any message, so this check is what makes a
            // throw in the success case fail.
            EXPECT_NE(*c.motivo, '\0') << c.caso << ": " << MensagemExcecao(e).toStdString();
            EXPECT_TRUE(QDir(saida).isEmpty()) << c.caso << ": a refused archive leaves nothing";
        }
    }
}

// Each file command of drav-cli (the windows run the same readers) against
// each hostile input that can reach it.
class LimitesLeitores : public ::testing::Test {
protected:
    // The inputs are large (200 MB of junk, a single 10 MB line, 1,200,000 empty lines, a 100 MB
    // index bomb). They are built once and shared by every test in the suite.
    static void SetUpTestSuite()
    {
        // Owned through a static pointer, so the folder outlives each test and is removed only by
        // TearDownTestSuite.
        Pasta = new QTemporaryDir;
        H::Lixo(Caminho("lixo.txt"), 200 * MB);
        H::LinhaLonga(Caminho("linha.txt"), 10 * MB);
        H::LinhasVazias(Caminho("vazias.txt"), 1'200'000);
        // Past the 64 MB an index file may hold, declared as it is.
        H::BombaZip(Caminho("IND_DRAV.ZIP"), TImportacaoIndices::Membros(), QStringLiteral("DIAUTIL"), 100 * MB);
    }
    static void TearDownTestSuite()
    {
        delete Pasta;
        Pasta = nullptr;
    }
    static QString Caminho(const char* nome) { return Pasta->filePath(QLatin1String(nome)); }

    // A backup whose first table expands to 100 MB yet declares 1000 bytes.
    QString BackupMentiroso()
    {
        // The bomb carries the member names that ListarTabelas finds for this database. It is
        // written with Credenciais::Senha, and its first member holds 100 MB while declaring 1000
        // bytes.
        TBackup backup(b.Banco());
        backup.ListarTabelas(false);
        const QStringList nomes = backup.NomesArquivos();
        const QString zip = Caminho("backup.zip");
        H::BombaZip(zip, nomes, nomes[0], 100 * MB, Credenciais::Senha);
        H::DeclararTamanho(zip, nomes[0], 1000);
        return zip;
    }

    inline static QTemporaryDir* Pasta = nullptr;
    BancoTeste b;
};

// Each command runs on one hostile file and must exit non-zero with its own message in the output.
TEST_F(LimitesLeitores, CadaLeitorRecusaComSuaMensagem)
{
    const QString abrir = QStringLiteral("Não foi possível abrir o arquivo");
    const QString grande = QStringLiteral("passa de 64 MB");
    const QStringList guias{QStringLiteral("carregar"), QStringLiteral("guias"), QStringLiteral("--arquivo")};
    const QStringList saldo{QStringLiteral("carregar"), QStringLiteral("saldo"), QStringLiteral("--arquivo")};
    const QStringList folha{QStringLiteral("importar-folha")};
    const QStringList indices{QStringLiteral("indices")};
    const QStringList restaurar{QStringLiteral("restaurar")};
    const QString erroIndices = QStringLiteral("tabelas de índices");
    const QString erroBackup = QStringLiteral("restaurar o backup");
    const struct {
        QStringList comando;
        QString arquivo;
        QString mensagem;
    } casos[] = {
        {guias, Caminho("lixo.txt"), grande},
        {guias, Caminho("linha.txt"), abrir},
        {guias, Caminho("vazias.txt"), abrir},
        // A device that never ends is no file to read.
        {guias, QStringLiteral("/dev/zero"), QStringLiteral("não um arquivo comum")},
        {saldo, Caminho("lixo.txt"), grande},
        {saldo, Caminho("linha.txt"), abrir},
        {folha, Caminho("lixo.txt"), abrir},
        {folha, Caminho("linha.txt"), abrir},
        {folha, Caminho("vazias.txt"), abrir},
        {indices, Caminho("lixo.txt"), erroIndices},
        {indices, Caminho("IND_DRAV.ZIP"), erroIndices},
        {restaurar, Caminho("lixo.txt"), erroBackup},
        {restaurar, BackupMentiroso(), erroBackup},
    };
    // Row counts are taken before any case runs and compared after all of them, so a reader that
    // stored part of a file before refusing it fails here.
    const int empresas = b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA"));
    const int diasUteis = b.Contar(QStringLiteral("FROM VTQTBT15_DIA_UTIL"));
    for (const auto& c : casos) {
        // A label such as "carregar guias --arquivo lixo.txt" identifies the failing case in the
        // output.
        const QString caso = c.comando.join(u' ') + u' ' + QFileInfo(c.arquivo).fileName();
        const ExecucaoCli r = RodarCli(b, c.comando + QStringList{c.arquivo});
        EXPECT_NE(r.Codigo, 0) << caso.toStdString();
        EXPECT_THAT((r.Saida + r.Erros).toStdString(), HasSubstr(c.mensagem.toStdString()))
            << caso.toStdString() << "\n"
            << (r.Saida + r.Erros).toStdString();
    }
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG02_EMPRESA")), empresas);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBT15_DIA_UTIL")), diasUteis);
}

} // namespace
