/*
 * Tests the printing of payment guides and of the per-worker statements, both by calling the
 * report classes directly and by running the command line. Each test gets a fresh BancoTeste.
 * InserirGuia stores a guide for a company with a given number of workers and returns its typeable
 * line, which later calls use as the guide's key. Some tests check the fields the reports fill in.
 * Others render the PDF and read back its text, its bar code or its pixels.
 */
#include "reports/TRelGuiaTotalizadora.h"
#include "reports/TRelPadraoRecolhimento.h"
#include "support/BancoTeste.h"
#include "support/ExecucaoCli.h"
#include "support/GuiasImpressaoTeste.h"
#include "support/PdfTeste.h"
#include "util/Exception.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GuiasImpressaoTeste;
using U = TUtilitarios;

namespace {

constexpr qint64 Empresa = 11222333000181LL;

// Each test constructs its own fixture, so guides inserted by one test never reach another.
class ImpressaoGuias : public ::testing::Test {
protected:
    // Builds a guide's printed fields from two sources: the guide record, looked up by its
    // typeable line, and the print list passed in. So a test can change Total or Trabalhadores
    // through the list alone while the record stays the same.
    TCamposGuia Campos(const QString& linha, const TListaGuiasImpressao& lista)
    {
        auto ds = TFonteGuias(b.Banco()).ListarGuias({{linha, Decimal(), 0, QString()}});
        // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
        // returning void.
        EXPECT_EQ(ds->RecordCount(), 1);
        return TRelGuiaTotalizadora::Campos(*ds, lista);
    }
    BancoTeste b;
};

} // namespace

TEST_F(ImpressaoGuias, ValoresDaGuiaVemDaListaEOIdentificadorDoCodigo)
{
    // The code is four blocks of eleven equal digits, so each part can be traced. The expected
    // identifier below is its last seventeen characters: six 3s from the third block and all
    // eleven 4s.
    const QString codigo = QString(11, u'1') + QString(11, u'2') + QString(11, u'3') + QString(11, u'4');
    // Three workers, so the listed total below is three times the per-worker amount in cents. 3 ×
    // 11675 = 35025 cents, printed as "350,25".
    const QString linha = InserirGuia(b.Banco(), codigo, Empresa, QStringLiteral("EMPRESA DA GUIA"), 3);
    // ListarDados gives the print list for one company. That is the list Campos reads Total and
    // Trabalhadores from.
    const TListaGuiasImpressao lista = TFonteGuias(b.Banco()).ListarDados(Empresa);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].Trabalhadores, 3);
    EXPECT_EQ(lista[0].Total, Decimal::DeCentavos(3 * 11675)) << "the twenty amounts of the three workers";

    const TCamposGuia c = Campos(linha, lista);
    EXPECT_EQ(c.CodigoBarras, codigo) << "the typeable line without its four check digits";
    EXPECT_EQ(c.Identificador, QStringLiteral("33333344444444444"));
    EXPECT_EQ(c.Trabalhadores, QStringLiteral("3"));
    EXPECT_EQ(c.Total, QStringLiteral("350,25"));
    EXPECT_EQ(c.Inscricao, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Cep, QStringLiteral("70.040-010"));
    EXPECT_EQ(c.Validade, QStringLiteral("25/04/2024"));
    // The 48-character typeable line is printed as four 12-character blocks separated by two
    // spaces. Splitting on that separator must give back the blocks exactly.
    EXPECT_EQ(c.LinhaDigitavel.split(QStringLiteral("  ")),
              (QStringList{linha.mid(0, 12), linha.mid(12, 12), linha.mid(24, 12), linha.mid(36, 12)}));

    // A guide missing from the print list, or listed with no workers.
    EXPECT_EQ(Campos(linha, {}).Total, QStringLiteral("0,00"));
    // The list entry's worker count is printed as given (0 here), even though the entry carries a
    // value of 5.
    EXPECT_EQ(Campos(linha, {{linha, Decimal(5), 0, QString()}}).Trabalhadores, QStringLiteral("0"));
}

TEST_F(ImpressaoGuias, GuiaProvisoriaNaoEImpressa)
{
    // Only the line built from Codigo(1) counts as definitive. The rejected cases are a line built
    // from a 44-nines code, a line whose last character is not a digit, 48 ones, and a line cut to
    // 40 characters.
    const struct {
        QString linha;
        bool definitiva;
    } casos[] = {{U::LinhaDigitavel(Codigo(1)), true},
                 {U::LinhaDigitavel(QString(44, u'9')), false},
                 {U::LinhaDigitavel(Codigo(1)).left(47) + u'X', false},
                 {QString(48, u'1'), false},
                 {U::LinhaDigitavel(Codigo(1)).left(40), false}};
    for (const auto& c : casos)
        EXPECT_EQ(TFonteGuias::Definitiva(c.linha), c.definitiva) << c.linha.toStdString();

    const QString provisoria = InserirGuia(b.Banco(), QString(44, u'9'), Empresa, QStringLiteral("EMPRESA P"), 1);
    TFonteGuias fonte(b.Banco());
    TRelGuiaTotalizadora r;
    // Printing a provisional guide fails as a whole with Exception rather than skipping the guide.
    EXPECT_THROW(r.ImprimirGuias(fonte, {{provisoria, Decimal(), 0, QString()}}), Exception);
}

TEST_F(ImpressaoGuias, DemonstrativoAntesDaQuitacaoComprovanteDepois)
{
    const QString aberta = InserirGuia(b.Banco(), Codigo(1), Empresa, QStringLiteral("EMPRESA A"), 2);
    // The trailing date marks this guide as paid on 20/04/2024, the Quitacao value checked at the
    // end.
    const QString paga = InserirGuia(b.Banco(), Codigo(2), Empresa, QStringLiteral("EMPRESA A"), 1,
                                     EncodeDate(2024, 4, 20));
    TFonteGuias fonte(b.Banco());
    TRelPadraoRecolhimento r;
    // An empty key list prints every worker of the guide, one page each.
    r.ImprimirDemonstrativo(fonte, aberta, {});
    ASSERT_EQ(r.Paginas.size(), 2u) << "one page per worker";
    const TCamposDemonstrativo& d = r.Paginas[0];
    EXPECT_FALSE(d.Quitada);
    // The title depends only on the paid flag. An unpaid guide gets the statement title.
    EXPECT_EQ(TRelPadraoRecolhimento::Titulo(d.Quitada),
              QStringLiteral("Demonstrativo do Trabalhador de Recolhimento FGTS Rescisório"));
    EXPECT_EQ(d.Nome, QStringLiteral("TRABALHADOR 1"));
    EXPECT_EQ(d.Ctps, QStringLiteral("0001234/00012"));
    EXPECT_EQ(d.Movimentacao, QStringLiteral("29/03/2024 - I1"));
    EXPECT_EQ(d.Financeiro[0][1], QStringLiteral("1.250,00"));
    EXPECT_EQ(d.Financeiro[3][1], QStringLiteral("1,75")) << "fine and its contribution's fine";
    EXPECT_EQ(d.ValorTrabalhador, QStringLiteral("110,00"));
    EXPECT_EQ(d.ValorEmpresa, QStringLiteral("116,75"));

    // Only the listed keys (PIS, admission, category).
    r.ImprimirDemonstrativo(fonte, aberta, {QStringLiteral("100000000272015-03-021")});
    // Paginas is replaced on each call, not appended to. It drops from two pages to one here.
    ASSERT_EQ(r.Paginas.size(), 1u);
    EXPECT_EQ(r.Paginas[0].Nome, QStringLiteral("TRABALHADOR 2"));

    // For the paid guide, the page also carries the payment date and the bank/agency text.
    r.ImprimirDemonstrativo(fonte, paga, {});
    ASSERT_EQ(r.Paginas.size(), 1u);
    EXPECT_TRUE(r.Paginas[0].Quitada);
    EXPECT_EQ(r.Paginas[0].Quitacao, QStringLiteral("20/04/2024"));
    EXPECT_EQ(r.Paginas[0].BancoAgencia, QStringLiteral("104/1234-5"));
}

// The payment document as the bank reads it: the text and the symbol.
TEST_F(ImpressaoGuias, PdfDaGuiaMostraOsDadosEOCodigoDeBarrasLegivel)
{
    const QString linha = InserirGuia(b.Banco(), Codigo(4711), Empresa, QStringLiteral("EMPRESA IMPRESSA"), 3);
    // A second company's guide is stored so the test can show that --empresa keeps it out of the
    // PDF.
    InserirGuia(b.Banco(), Codigo(4712), 99888777000166LL, QStringLiteral("OUTRA EMPRESA"), 1);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("guias.pdf"));
    const ExecucaoCli r = RodarCli(
        b,
        {QStringLiteral("guias"), QStringLiteral("--empresa"), QString::number(Empresa), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 4) << "the guide and its three worker statements";
    const QString guia = paginas[0];
    EXPECT_TRUE(guia.contains(QLatin1String("EMPRESA IMPRESSA")));
    EXPECT_FALSE(guia.contains(QLatin1String("OUTRA EMPRESA")));
    EXPECT_TRUE(guia.contains(QLatin1String("350,25")));
    // Spaces are removed because the line is printed in blocks. A count of two means the line
    // appears once on each copy.
    EXPECT_EQ(QString(guia).remove(u' ').count(linha), 2) << "the typeable line on both copies";
    EXPECT_TRUE(guia.contains(QLatin1String("Via Empresa")));
    EXPECT_TRUE(guia.contains(QLatin1String("Via Banco")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Demonstrativo do Trabalhador de Recolhimento FGTS Rescisório")));
    // Reads page 1 of the PDF, using the temporary folder for intermediate files. The one symbol
    // found there must decode to the code that was stored.
    EXPECT_EQ(LerCodigosBarras(pdf, 1, pasta.path()), Codigo(4711))
        << "the one symbol of the page is the stored bar code";
}

TEST_F(ImpressaoGuias, LinhaDeComandoRecusaOQueNaoPodeImprimir)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("guias.pdf"));
    const auto guias = [&](const QStringList& a) { return RodarCli(b, QStringList{QStringLiteral("guias")} + a); };

    // With no guides stored, the command exits with 2 and reports GR0087.
    ExecucaoCli r = guias({QStringLiteral("--empresa"), QString::number(Empresa), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_TRUE(r.Erros.contains(QLatin1String("GR0087"))) << r.Erros.toStdString();

    // Only a provisional guide exists, and no company is given. The run fails, names that company,
    // asks for a definitive bar code and writes no PDF.
    InserirGuia(b.Banco(), QString(44, u'9'), Empresa, QStringLiteral("EMPRESA PROVISORIA"), 1);
    r = guias({QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_TRUE(r.Erros.contains(QLatin1String("EMPRESA PROVISORIA"))) << r.Erros.toStdString();
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("código de barras definitivo"))) << r.Erros.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    const QString linha = InserirGuia(b.Banco(), Codigo(7), Empresa, QStringLiteral("EMPRESA BOA"), 1);
    // Once a printable guide exists, a target inside a missing folder fails with a write error and
    // exit code 2.
    r = guias({QStringLiteral("--pdf"), pasta.filePath(QStringLiteral("nao/existe.pdf"))});
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_TRUE(r.Erros.contains(QStringLiteral("Não foi possível gravar"))) << r.Erros.toStdString();

    // A folder as --pdf target writes one file per printable guide, named GUIA_ plus the guide's
    // identifier. The provisional guide only produces a warning, and no other PDF appears.
    r = guias({QStringLiteral("--pdf"), pasta.path()});
    EXPECT_EQ(r.Codigo, 0) << r.Erros.toStdString();
    EXPECT_TRUE(r.Erros.contains(QLatin1String("EMPRESA PROVISORIA"))) << "skipped with a warning";
    EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("*.pdf")}),
              QStringList{QStringLiteral("GUIA_%1.pdf").arg(TRelGuiaTotalizadora::Identificador(linha))});

    // A statement requested with --vinculo for a guide that is not paid is refused with FE0434,
    // and no file is written.
    r = guias({QStringLiteral("--vinculo"), QStringLiteral("1"), QString::number(Empresa),
               QStringLiteral("10000000016"), QStringLiteral("1"), QStringLiteral("02/03/2015"),
               QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.Codigo, 2) << "the guide is not paid";
    EXPECT_TRUE(r.Erros.contains(QLatin1String("FE0434"))) << r.Erros.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // A non-numeric --empresa value makes the command print its usage text.
    r = guias({QStringLiteral("--empresa"), QStringLiteral("abc"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.Codigo, 2);
    EXPECT_TRUE(r.Erros.contains(QLatin1String("uso:")));
}

// The bank copy carries the installation's logo when "KVTA/_img/FGTS.bmp"
// exists; the company copy keeps its drawn box.
TEST_F(ImpressaoGuias, ViaBancoUsaOLogoDaInstalacao)
{
    // The logo is read when the report is constructed. A report built before the file exists has
    // none, so the report that is printed is built only after the image is saved.
    EXPECT_TRUE(TRelGuiaTotalizadora().LogoBanco.isNull()) << "no file, no logo";
    QDir().mkpath(b.Pasta() + QStringLiteral("/KVTA/_img"));
    // A solid red image, so the logo can be told apart from the black and white of the rest of the
    // page.
    QImage vermelho(96, 48, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    ASSERT_TRUE(vermelho.save(b.Pasta() + QStringLiteral("/KVTA/_img/FGTS.bmp"), "BMP"));

    TRelGuiaTotalizadora r;
    ASSERT_FALSE(r.LogoBanco.isNull());
    TCamposGuia g;
    g.Nome = QStringLiteral("EMPRESA A");
    g.CodigoBarras = Codigo(1);
    g.LinhaDigitavel = U::LinhaDigitavel(Codigo(1));
    r.Guias.push_back(g);
    const QString pdf = b.Pasta() + QStringLiteral("/guia.pdf");
    GravarPdf(r, pdf);
    // Renders the single page at 50 dpi. With -singlefile, pdftoppm writes guia.png from the given
    // prefix. Its exit code is not checked, but a missing image fails the next assertion.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, b.Pasta() + QStringLiteral("/guia")});
    const QImage pagina(b.Pasta() + QStringLiteral("/guia.png"));
    ASSERT_FALSE(pagina.isNull());
    // Counts strongly red pixels in each half of the page. The company copy, in the upper half,
    // must have none. The bank copy, below it, must show the logo.
    int acima = 0, abaixo = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            const QColor c = pagina.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++(y < pagina.height() / 2 ? acima : abaixo);
        }
    EXPECT_EQ(acima, 0);
    EXPECT_GT(abaixo, 50);
}
