/*
 * Checks how report rows are split into pages. Paginar takes bands, each with a height and a
 * group-heading flag, plus the page height and the column-header height. It returns pages as
 * half-open ranges Primeira..Fim of band indices, and ConferirPaginas checks that these ranges
 * cover every band once and in order. The last test writes a TListagem to PDF with GravarPdf and
 * rebuilds the page model with Paginas on a writer of the same layout. It then reads the PDF text
 * back to check headers, page numbers and that no row is split.
 */
#include "reports/TListagem.h"
#include "reports/TPaginacao.h"
#include "support/PdfTeste.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Equal bands of the given height, none of them a group heading.
std::vector<TBanda> Bandas(int n, double altura = 5) { return std::vector<TBanda>(n, TBanda{altura, false}); }

// Every band lies on exactly one page, in order, and no page overflows.
void ConferirPaginas(const std::vector<TBanda>& bandas, const std::vector<TPaginaBandas>& paginas, double altura,
                     double cabecalho)
{
    // esperada is the band the next page must start at. Matching it on every page, and ending at
    // the band count, shows that no band is skipped or repeated.
    int esperada = 0;
    for (const TPaginaBandas& p : paginas) {
        EXPECT_EQ(p.Primeira, esperada);
        double usado = cabecalho;
        for (int b = p.Primeira; b < p.Fim; ++b)
            usado += bandas[b].Altura;
        // A single oversized band is placed alone and may exceed the page, so the fit is only
        // checked on pages of two or more bands.
        if (p.Fim - p.Primeira > 1) {
            EXPECT_LE(usado, altura);
        }
        esperada = p.Fim;
    }
    EXPECT_EQ(esperada, int(bandas.size()));
}

TListagem Listagem(int linhas)
{
    TListagem r;
    r.Pagina = QPageLayout::Landscape;
    r.Titulo = QStringLiteral("RELATÓRIO DE TESTE");
    r.Cabecalho << QStringLiteral("RESPONSÁVEL: 00.000.000/0001-91 - ESCRITORIO");
    r.Colunas = {{QStringLiteral("REGISTRO"), 10}, {QStringLiteral("DESCRIÇÃO DO ERRO"), 30}};
    // Numbers are padded to four digits, so INICIO0001 cannot be found inside the text of row 10
    // or 100.
    for (int i = 1; i <= linhas; ++i)
        r.Detalhe({QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')),
                   // A long text wraps: the row takes two lines that must stay together.
                   QStringLiteral("INICIO%1 ").arg(i, 4, 10, QLatin1Char('0')) + QString(60, u'x') + u' '
                       + QString(60, u'y') + QStringLiteral(" FIM%1").arg(i, 4, 10, QLatin1Char('0'))});
    return r;
}

} // namespace

TEST(Paginacao, ContaAsPaginasSemCortarBandas)
{
    // With 100 of height and 10 of header, 90 remain, which holds 18 bands of 5. 19 bands need 2
    // pages, and 500 need 28 because 27 pages hold 486. No bands still give one page.
    struct Caso {
        int bandas;
        size_t paginas;
    } casos[] = {{0, 1}, {1, 1}, {18, 1}, {19, 2}, {500, 28}};
    // 100 of height, 10 of column header: 18 bands of 5 fit a page.
    for (const Caso& c : casos) {
        const auto bandas = Bandas(c.bandas);
        const auto paginas = Paginar(bandas, 100, 10);
        EXPECT_EQ(paginas.size(), c.paginas) << c.bandas << " bandas";
        ConferirPaginas(bandas, paginas, 100, 10);
    }
}

TEST(Paginacao, CabecalhoDeGrupoDesceComSuaPrimeiraLinha)
{
    std::vector<TBanda> bandas = Bandas(17);
    // 17 bands fill 85 of the 90. The heading would fit as the 18th, but its row would not, so
    // both start page 2 and page 1 ends at 17.
    bandas.push_back({5, true}); // a heading in the last slot of the page
    bandas.push_back({5, false});
    const auto paginas = Paginar(bandas, 100, 10);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(paginas[0].Fim, 17);
    EXPECT_EQ(paginas[1].Primeira, 17);
}

TEST(Paginacao, BandaMaiorQueAPaginaFicaSozinha)
{
    // The 500-high band fits no page, so it takes page 2 alone (bands 1 to 2), and the bands
    // around it take pages 1 and 3.
    const std::vector<TBanda> bandas{{5, false}, {500, false}, {5, false}};
    const auto paginas = Paginar(bandas, 100, 10);
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[1].Primeira, 1);
    EXPECT_EQ(paginas[1].Fim, 2);
}

// The frame on a real page: the same pages in the PDF, the column header and
// the page number on each, every row whole on one page.
TEST(Paginacao, PdfRepeteCabecalhosENaoCortaLinhas)
{
    QTemporaryDir pasta;
    for (int linhas : {0, 1, 500}) {
        const TListagem r = Listagem(linhas);
        const QString arquivo = pasta.filePath(QStringLiteral("l%1.pdf").arg(linhas));
        GravarPdf(r, arquivo);
        // The measuring writer uses 300 dpi and the report's orientation, so Paginas builds the
        // model the file should follow; its page count must equal the PDF's.
        QPdfWriter medida(pasta.filePath(QStringLiteral("medida.pdf")));
        medida.setResolution(300);
        medida.setPageLayout(LayoutPagina(r.Orientacao()));
        const auto modelo = r.Paginas(medida);
        const QStringList paginas = PaginasPdf(arquivo);
        ASSERT_EQ(paginas.size(), qsizetype(modelo.size())) << linhas << " linhas";
        if (linhas == 500)
            EXPECT_GT(paginas.size(), 10);
        else
            EXPECT_EQ(paginas.size(), 1);
        // Both numbers are padded to three digits, so page 2 of 15 reads PAG: 002/015.
        const QString total = QStringLiteral("%1").arg(paginas.size(), 3, 10, QLatin1Char('0'));
        int vistas = 0;
        for (qsizetype n = 0; n < paginas.size(); ++n) {
            const QString& p = paginas[n];
            EXPECT_TRUE(p.contains(QStringLiteral("DESCRIÇÃO DO ERRO"))) << "página " << n + 1;
            EXPECT_TRUE(p.contains(QStringLiteral("RESPONSÁVEL: 00.000.000/0001-91")));
            EXPECT_TRUE(p.contains(QStringLiteral("PAG: %1/%2").arg(n + 1, 3, 10, QLatin1Char('0')).arg(total)))
                << p.toStdString();
            // INICIO and FIM of one row on the same page show its two wrapped lines stayed
            // together. vistas counts rows across all pages and must end equal to the row count.
            for (int i = modelo[n].Primeira; i < modelo[n].Fim; ++i, ++vistas) {
                const QString numero = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
                EXPECT_TRUE(p.contains(QStringLiteral("INICIO") + numero)) << numero.toStdString();
                EXPECT_TRUE(p.contains(QStringLiteral("FIM") + numero)) << "linha cortada: " << numero.toStdString();
            }
        }
        EXPECT_EQ(vistas, linhas);
    }
}
