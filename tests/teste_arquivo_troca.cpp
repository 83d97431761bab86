// Exchange files: Windows-1252 lines read in bounded memory and written with
// CR LF, the control number and its .KV1 file, the base file's opening and its
// findings, and the names of the exchange files.
#include "db/TIbxUtils.h"
#include "exchange/ArquivoControle.h"
#include "exchange/CaracteresTroca.h"
#include "exchange/LinhasTroca.h"
#include "exchange/PastasTroca.h"
#include "exchange/TArquivoLido.h"
#include "model/TInconsistencia.h"
#include "support/ArquivosTeste.h"
#include "support/BancoTeste.h"
#include "util/Caminhos.h"
#include "util/ENegocio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A finding that tells only its content.
TDadosInconsistencia SoConteudo(const QString& conteudo)
{
    // Every other field keeps its default, so a test using this checks only how the content is
    // stored, for example padded to 70 characters when read back.
    TDadosInconsistencia d;
    d.Conteudo = conteudo;
    return d;
}

QByteArray Bytes(const QString& caminho)
{
    QFile f(caminho);
    // A missing or unreadable file gives a marker instead of empty bytes, so an expectation on an
    // absent file fails visibly instead of matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QDateTime Momento(int dia, int mes, int ano, int hora, int minuto, int segundo = 0)
{
    // Takes day, month, year in that order, as the cases read, and reorders them for QDate;
    // seconds default to zero because the control number ignores them.
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto, segundo));
}

// A file kind with no run of its own: only the reading base's behaviour.
class ArquivoSimples : public TArquivoLido {
public:
    using TArquivoLido::TArquivoLido;
    // Succeeds without doing anything, so the tests exercise only the inherited opening, reading,
    // validation and finding recording.
    bool Importar() override { return true; }
};

} // namespace

TEST(NumeroControle, DerivaDoDiaEDaHoraAteOMinuto)
{
    // Each case is a local moment and its expected number as text, always zero-padded to ten
    // digits; the last case, with the largest terms, still fits in ten.
    const struct {
        QDateTime momento;
        const char* numero;
    } casos[] = {
        // D = 040604, H = 1004: P = 4²×0³×4⁵ + 0×0×6 = 0, Q = 0 + 4.
        {Momento(4, 6, 2004, 10, 4), "0000000004"},
        // The hour's tens digit never enters; seconds neither.
        {Momento(4, 6, 2004, 20, 4, 59), "0000000004"},
        // With the hour's units 0 the minutes' tens drops out too...
        {Momento(4, 6, 2004, 10, 14), "0000000004"},
        // ...while 11:04 and 11:14 differ: Q = 0 + 4, then 1×1×1 + 4.
        {Momento(4, 6, 2004, 11, 4), "0000000004"},
        {Momento(4, 6, 2004, 11, 14), "0000000005"},
        // 2000–2009: D5 = 0, P = D1×D3×D4 = 1×1×2; Q = 2²×3³×2⁵ + 9 = 3465.
        {Momento(15, 12, 2008, 13, 29), "0000003467"},
        // D = 251215: P = 5²×1³×5⁵ + 2×1×2; H = 2359: Q = 5²×3³×5⁵ + 9.
        {Momento(25, 12, 2015, 23, 59), "0002187513"},
        // The largest terms: P = 9²×9³×9⁵, Q = 5²×9³×5⁵ + 9; ten digits.
        {Momento(29, 9, 2099, 9, 59), "3543737535"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroControle(c.momento), QLatin1String(c.numero)) << c.momento.toString().toStdString();
}

TEST(NumeroControle, DoArquivoPelaFonteDeModificacaoOuPeloDisco)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("KVTA20080513110403.KVT"));
    QString perguntado;
    const auto fonte = [&](const QString& caminho) {
        perguntado = caminho;
        return Momento(15, 12, 2008, 13, 29);
    };
    // The file does not exist yet, so the number can only come from the given source, which is
    // asked with the exact path; 15/12/2008 13:29 gives the same 3467 as in the table above.
    EXPECT_EQ(CalcularNumeroControle(arquivo, fonte), QStringLiteral("0000003467"));
    EXPECT_EQ(perguntado, arquivo);

    Escrever(arquivo, "X\r\n");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(Momento(25, 12, 2015, 23, 59, 30), QFileDevice::FileModificationTime));
    f.close();
    // Without a source the file's modification time on disk is used; 23:59:30 gives the same
    // number as 23:59 in the table because seconds never enter.
    EXPECT_EQ(CalcularNumeroControle(arquivo), QStringLiteral("0002187513"));

    // With no source and no file there is no time to read, and the call throws.
    EXPECT_THROW(CalcularNumeroControle(pasta.filePath(QStringLiteral("ausente.KVT"))), Exception);
}

TEST(NumeroControle, ArquivoKV1TemSoONumeroComCRLF)
{
    QTemporaryDir pasta;
    const QString base = PastasTroca::BaseArquivoRescisorio(pasta.path(),
                                                            EncodeDate(2004, 6, 4) + EncodeTime(10, 4, 3, 0));
    // The base is the folder plus KVTA and the moment as yyyyMMddhhmmss, with no extension.
    EXPECT_EQ(base, pasta.path() + QStringLiteral("/KVTA20040604100403"));
    // The .KVT data file is written first; the source below then supplies 04/06/2004 10:04, which
    // the table maps to 0000000004.
    Escrever(base + QStringLiteral(".KVT"), QByteArray(500, '0') + "\r\n");
    GravarArquivoControle(base, [](const QString&) { return Momento(4, 6, 2004, 10, 4); });
    EXPECT_EQ(Bytes(base + QStringLiteral(".KV1")), QByteArray("0000000004\r\n"));
    // Without its data file there is no time to take the number from.
    EXPECT_THROW(GravarArquivoControle(pasta.filePath(QStringLiteral("SolicitacaoIS"))), Exception);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("SolicitacaoIS.KV1"))));
}

TEST(LinhasTroca, LeWindows1252ComQualquerFimDeLinha)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("folha.re"));
    // Á, Ç, € and curly quotes are single bytes; blanks at the end stay.
    Escrever(arquivo, "JO\xC3O D'\xC1VILA  \r\nA\xC7\x80 \x93X\x94\n\r\nULTIMA SEM FIM");
    // A bare LF ends the second line and the CR LF right after it ends an empty third one; the
    // last line has no end and still counts.
    const auto linhas = LerLinhasTroca(arquivo);
    ASSERT_TRUE(linhas.has_value());
    EXPECT_EQ(*linhas,
              (QStringList{QStringLiteral("JOÃO D'ÁVILA  "), QStringLiteral("AÇ€ “X”"), QString(),
                           QStringLiteral("ULTIMA SEM FIM")}));
    // Bytes received in memory read the same as the file.
    QFile bytes(arquivo);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecodificarLinhasTroca(bytes.readAll()), *linhas);
    // A final line end adds no empty line.
    EXPECT_EQ(DecodificarLinhasTroca("A\r\nB\r\n"), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Empty input gives an empty list, not one empty line.
    EXPECT_EQ(DecodificarLinhasTroca(QByteArray()), QStringList());
}

TEST(LinhasTroca, CaractereForaDaPaginaDeCodigoEmQualquerPosicao)
{
    const struct {
        char16_t codigo;
        bool ilegivel;
    } caracteres[] = {{0x00, true},  {0x1F, true},  {0x20, false}, {0x7E, false}, {0x7F, true},
                      {0x9F, true},  {0xA0, false}, {0xFFFC, false}, {0xFFFD, true}};
    for (const auto& c : caracteres)
        for (const int posicao : {0, 63, 64, 127, 199}) {
            // Positions fall on both sides of 64 and 128 and at both ends of the 200-character
            // line; the result is the index of the first line flagged, 1 here, or -1 when none is.
            QString linha(200, u'A');
            linha[posicao] = QChar(c.codigo);
            const QStringList linhas{QStringLiteral("BOA"), linha, QStringLiteral("BOA")};
            EXPECT_EQ(PrimeiraLinhaIlegivel(linhas), c.ilegivel ? 1 : -1)
                << std::hex << int(c.codigo) << std::dec << " em " << posicao;
        }
    // An empty list has no line to flag.
    EXPECT_EQ(PrimeiraLinhaIlegivel({}), -1);
}

TEST(LinhasTroca, ArquivoQuePassaDosLimitesERecusadoInteiro)
{
    // The cases show the three limits: 10 bytes per line not counting its end, 40 bytes per file
    // and 5 lines; for example 3×11 + 7 = 40 bytes is accepted and 41 refused, and 5 LFs pass
    // while 6 do not.
    const TLimitesLeitura limites{10, 40, 5};
    const struct {
        const char* caso;
        QByteArray bytes;
        bool aceito;
    } casos[] = {
        {"linha no limite, com CR LF", QByteArray(10, 'A') + "\r\nB\r\n", true},
        {"última linha no limite, sem fim", "B\r\n" + QByteArray(10, 'A'), true},
        {"linha um byte acima", "B\r\n" + QByteArray(11, 'A') + "\r\nC\r\n", false},
        {"última linha acima, sem fim", "B\r\n" + QByteArray(11, 'A'), false},
        {"binário sem fim de linha", QByteArray(39, '\x01'), false},
        {"arquivo no limite", QByteArray("123456789\r\n").repeated(3) + "1234567", true},
        {"arquivo um byte acima", QByteArray("123456789\r\n").repeated(3) + "12345678", false},
        {"linhas no limite", QByteArray("\n").repeated(5), true},
        {"uma linha a mais, vazia", QByteArray("\n").repeated(6), false},
    };
    QTemporaryDir pasta;
    for (const auto& c : casos) {
        const QString arquivo = pasta.filePath(QStringLiteral("a.txt"));
        Escrever(arquivo, c.bytes);
        EXPECT_EQ(LerLinhasTroca(arquivo, limites).has_value(), c.aceito) << c.caso;
        // Reading from disk and decoding the same bytes in memory must give the same verdict for
        // each case.
        EXPECT_EQ(DecodificarLinhasTroca(c.bytes, limites).has_value(), c.aceito) << c.caso;
    }
    EXPECT_FALSE(LerLinhasTroca(pasta.filePath(QStringLiteral("ausente.txt"))).has_value());
    EXPECT_FALSE(LerLinhasTroca(pasta.path()).has_value()) << "a folder is no file";
}

TEST(LinhasTroca, GravaComCRLFConformeOLeiaute)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("KVTARE.KVT"));
    const QStringList linhas{QStringLiteral("JOÃO €"), QStringLiteral("9 ÚLTIMA")};
    GravarLinhasTroca(arquivo, linhas);
    // Each character becomes one byte and every line, the last included, ends with CR LF.
    EXPECT_EQ(Bytes(arquivo), QByteArray("JO\xC3O \x80\r\n9 \xDALTIMA\r\n"));
    GravarLinhasTroca(arquivo, linhas, TFinalArquivo::SemQuebra);
    // SemQuebra drops only the final CR LF; the line ends between lines stay.
    EXPECT_EQ(Bytes(arquivo), QByteArray("JO\xC3O \x80\r\n9 \xDALTIMA"));
    // Reading the written file back gives the same lines, so writing and reading agree.
    EXPECT_EQ(LerLinhasTroca(arquivo), linhas);

    // A character with no single byte would change a field: nothing is written
    // and the file there stays as it was.
    EXPECT_THROW(GravarLinhasTroca(arquivo, {QStringLiteral("ŁÓDŹ")}), Exception);
    EXPECT_EQ(Bytes(arquivo), QByteArray("JO\xC3O \x80\r\n9 \xDALTIMA"));
    // A missing folder is not created: the write throws.
    EXPECT_THROW(GravarLinhasTroca(pasta.filePath(QStringLiteral("sem/pasta.KVT")), linhas), Exception);
}

TEST(PastasTroca, NomesAbaixoDaPastaDeInstalacao)
{
    QTemporaryDir pasta;
    // The installation folder is shared state; it is saved here and put back at the end, and the
    // checks use EXPECT so the restore still runs when one fails.
    const QString anterior = PastaInstalacao();
    DefinirPastaInstalacao(pasta.path());
    const TDateTime momento = EncodeDate(2008, 3, 1) + EncodeTime(7, 5, 9, 0);
    const QString kvta = pasta.path() + QStringLiteral("/KVTA/");
    EXPECT_EQ(PastaTemporaria(), kvta + QStringLiteral("TEMP"));
    // Copy names sit under <installation>/KVTA/ with the moment as yyyyMMddhhmmss; 01/03/2008
    // 07:05:09 becomes 20080301070509.
    EXPECT_EQ(PastasTroca::CopiaSaldo(momento), kvta + QStringLiteral("SALDO20080301070509.txt"));
    EXPECT_EQ(PastasTroca::CopiaGuiaProcessada(momento), kvta + QStringLiteral("GUIA_PROCESSADO20080301070509.txt"));
    EXPECT_EQ(PastasTroca::CopiaReenvioRejeitado(momento),
              kvta + QStringLiteral("GUIA_PROCESSADO_REJEITADO20080301070509.txt"));
    // This base is built from the folder passed in, not from the installation folder.
    EXPECT_EQ(PastasTroca::BaseSolicitacaoSaldo(QStringLiteral("/plx/KVTA/TEMP/")),
              QStringLiteral("/plx/KVTA/TEMP/SolicitacaoIS"));
    EXPECT_EQ(PastasTroca::TesteGuiaProcessada(), kvta + QStringLiteral("KVTA20040604100403.kvt"));
    DefinirPastaInstalacao(anterior);
}

// gtest builds a new fixture for each test, so each test gets its own BancoTeste and temporary
// folder.
class ArquivoTroca : public ::testing::Test {
protected:
    BancoTeste b;
    QTemporaryDir pasta;
};

TEST_F(ArquivoTroca, AbreUmaVezELeAsLinhas)
{
    ArquivoSimples arquivo(b.Banco(), InconsistenciaSaldo);
    EXPECT_FALSE(arquivo.ValidarArquivo(false)) << "no name";
    arquivo.NomeArquivo = pasta.filePath(QStringLiteral("sem/saldo.txt"));
    EXPECT_FALSE(arquivo.ValidarArquivo(false)) << "no folder";

    arquivo.NomeArquivo = pasta.filePath(QStringLiteral("saldo.txt"));
    // A name in an existing folder passes with true even though the file is not there yet; only
    // opening needs the file.
    EXPECT_TRUE(arquivo.ValidarArquivo(true));
    EXPECT_FALSE(arquivo.AbrirLeitura()) << "missing file";
    EXPECT_FALSE(arquivo.Aberto());

    Escrever(arquivo.NomeArquivo, "0CABE\xC7\x41LHO\r\n1DETALHE\r\n");
    ASSERT_TRUE(arquivo.AbrirLeitura());
    EXPECT_TRUE(arquivo.Aberto());
    // Opening for reading sets the mode to 'L' and loads the decoded lines at once.
    EXPECT_EQ(arquivo.Modo(), u'L');
    EXPECT_EQ(arquivo.Linhas, (QStringList{QStringLiteral("0CABEÇALHO"), QStringLiteral("1DETALHE")}));
    // While open the file no longer validates, and a second open is refused.
    EXPECT_FALSE(arquivo.ValidarArquivo(true));
    EXPECT_FALSE(arquivo.AbrirLeitura()) << "opened once per run";

    arquivo.Fechar();
    EXPECT_FALSE(arquivo.Aberto());
    // Closing makes the same file valid again for a new run.
    EXPECT_TRUE(arquivo.ValidarArquivo(true));
}

TEST_F(ArquivoTroca, ArquivoRecusadoNaoAbreEDeixaAsLinhasVazias)
{
    ArquivoSimples arquivo(b.Banco(), InconsistenciaFolha);
    // Lines may have 360 bytes and the file 1 MiB; the line-count limit keeps its default.
    arquivo.Limites = {360, 1 << 20};
    arquivo.NomeArquivo = pasta.filePath(QStringLiteral("DRAV.re"));
    // Only the second line, at 361 bytes, passes the limit, yet the whole file is refused: nothing
    // opens and no line is kept.
    Escrever(arquivo.NomeArquivo, QByteArray(360, '0') + "\r\n" + QByteArray(361, '1') + "\r\n");
    EXPECT_FALSE(arquivo.AbrirLeitura());
    EXPECT_FALSE(arquivo.Aberto());
    EXPECT_TRUE(arquivo.Linhas.isEmpty());
    EXPECT_FALSE(arquivo.CarregarLinhas());

    // A received file comes as bytes.
    ArquivoSimples recebido(b.Banco(), InconsistenciaGuiaProcessada);
    // Bytes given in memory are decoded as a file would be, line ends included.
    ASSERT_TRUE(recebido.AbrirConteudo("0\xC9\r\n9"));
    EXPECT_EQ(recebido.Linhas, (QStringList{QStringLiteral("0É"), QStringLiteral("9")}));
    EXPECT_FALSE(recebido.AbrirConteudo("0")) << "already open";
}

TEST_F(ArquivoTroca, InconsistenciaGravadaNoTipoDoArquivo)
{
    ArquivoSimples folha(b.Banco(), InconsistenciaFolha);
    ArquivoSimples saldo(b.Banco(), InconsistenciaSaldo);
    // A finding of another kind is written first so the clearing at the end can show it survives.
    saldo.GravarInconsistencia(SoConteudo(QStringLiteral("SALDO ANTIGO")), 151, 1);
    // Clearing first leaves exactly the two findings written below under this kind.
    folha.LimparInconsistencias();

    const QString longo = QStringLiteral("C").repeated(75);
    folha.GravarInconsistencia({.Conteudo = longo,
                                .Registro = QStringLiteral("10"),
                                .NomeEmpregado = QStringLiteral("MARIA D'ÁVILA"),
                                .DataAdmissao = QStringLiteral("01022003"),
                                .Categoria = QStringLiteral("01"),
                                .PIS = QStringLiteral("12345678901"),
                                .NomeEmpresa = QStringLiteral("EMPRESA"),
                                .InscricaoEmpresa = QStringLiteral("11222333000181"),
                                .TipoInscricaoEmpresa = QStringLiteral("1"),
                                .NomeResponsavel = QStringLiteral("ESCRITÓRIO"),
                                .InscricaoResponsavel = QStringLiteral("123456789012"),
                                .TipoInscricaoResponsavel = QStringLiteral("2")},
                               151, 7);
    // The error code is the message number padded to four digits: 151 becomes 0151 and 9 becomes
    // 0009.
    EXPECT_EQ(folha.CodigoErro, QStringLiteral("0151"));
    folha.GravarInconsistencia(SoConteudo(QStringLiteral("X")), 9, 8);
    EXPECT_EQ(folha.CodigoErro, QStringLiteral("0009"));

    TInconsistencia lidas(b.Banco());
    ASSERT_TRUE(lidas.Listar(QStringLiteral("1")));
    // The listing under 1 shows only folha's two findings; the counts at the end show folha under
    // NU_ARQUIVO 1 and saldo under 2.
    EXPECT_EQ(lidas.QuantidadeRegistros(), 2);
    EXPECT_EQ(lidas.NumeroMensagem, 151);
    EXPECT_EQ(lidas.LinhaErro, 7);
    // Content over 70 characters is cut to 70 when stored.
    EXPECT_EQ(lidas.ConteudoCampo, longo.left(70));
    EXPECT_EQ(lidas.Registro, QStringLiteral("10"));
    EXPECT_EQ(lidas.NomeEmpregado, QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(lidas.DataAdmissao, QStringLiteral("01022003"));
    EXPECT_EQ(lidas.PIS, QStringLiteral("12345678901"));
    EXPECT_EQ(lidas.InscricaoEmpresa, QStringLiteral("11222333000181"));
    EXPECT_EQ(lidas.TipoInscricaoEmpresa, QStringLiteral("1"));
    EXPECT_EQ(lidas.NomeResponsavel, QStringLiteral("ESCRITÓRIO"));
    EXPECT_EQ(lidas.InscricaoResponsavel, QStringLiteral("123456789012"));
    EXPECT_EQ(lidas.TipoInscricaoResponsavel, QStringLiteral("2"));
    lidas.Proximo();
    // Shorter content is stored padded with spaces to 70 characters.
    EXPECT_EQ(lidas.ConteudoCampo, QStringLiteral("X").leftJustified(70));

    // Clearing one kind leaves the other kinds' findings.
    folha.LimparInconsistencias();
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")), 0);
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2")), 1);
}

TEST_F(ArquivoTroca, MensagemForaDoCatalogoInterrompeSemGravar)
{
    ArquivoSimples arquivo(b.Banco(), InconsistenciaChave);
    // Precondition: message 9999 is not in the catalog, so recording it must fail.
    ASSERT_EQ(b.Contar(QStringLiteral("FROM VTQTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9999")), 0);
    try {
        arquivo.GravarInconsistencia(SoConteudo(QStringLiteral("X")), 9999, 3);
        // Reached only when the recording does not throw.
        FAIL() << "the run goes on";
    } catch (const ENegocio& e) {
        EXPECT_EQ(e.Codigo(), QStringLiteral("0396"));
    }
    // The error code is set to 0396 as well, and no finding is stored.
    EXPECT_EQ(arquivo.CodigoErro, QStringLiteral("0396"));
    EXPECT_EQ(b.Contar(QStringLiteral("FROM VTQTBG18_INCONSISTENCIA_ARQUIVO")), 0);
}
