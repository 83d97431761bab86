/*
 * Lays out and draws a tabular listing made of group bands and detail bands. Leiaute measures
 * every height and column width in millimetres for the given device. Paginar splits the band
 * heights into pages, and Desenhar draws the page header and column headings on each page before
 * that page's bands. Paginas and Desenhar each rebuild the layout from their device. Preencher
 * fills a listing from a dataset and starts a group band when the group key changes.
 */
#include "reports/TListagem.h"

#include "db/TClientDataSet.h"
#include "util/ENegocio.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

// The drawn header places its text inside this block, with a rule 1.5 mm above the block's end.
constexpr double AlturaTopo = 17;  // product, title, date, time, page, version
constexpr double Folga = 1.2;      // vertical padding of a band
constexpr double FonteCorpo = 7.5; // points
constexpr double Margem = 1;       // between a cell and its column edges
constexpr double Sobra = 2 * Margem + 0.5; // a cell's margins and the rounding of the text's layout
const QString Produto = QStringLiteral("DRAV ELETRÔNICA");

// Example: page 7 gives "007", so the header reads "PAG: 007/012".
QString TresDigitos(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

double PalavraMaisLarga(const TGeometria& g, const QFont& fonte, const QString& texto)
{
    double largura = 0;
    for (const QString& palavra : texto.split(u' ', Qt::SkipEmptyParts))
        largura = std::max(largura, g.LarguraTexto(fonte, palavra));
    return largura;
}

// Shares the page among the columns by their weights, no column narrower than
// its minimum: a column held at its minimum leaves the rest to the others.
std::vector<double> Repartir(const std::vector<double>& pesos, const std::vector<double>& minimos, double pagina)
{
    // Repeats until a pass pins no new column. Example: weights 1 and 1, minimums 80 and 10, page
    // 100. The first pass gives 50 each and pins the first column; the second pass gives the free
    // 20 mm to the second column; the third pass changes nothing, so the widths are 80 and 20.
    const size_t n = pesos.size();
    std::vector<bool> presa(n, false);
    std::vector<double> larguras(n, 0);
    for (bool mudou = true; mudou;) {
        mudou = false;
        double livre = pagina, pesoLivre = 0;
        for (size_t i = 0; i < n; ++i) {
            if (presa[i])
                livre -= minimos[i];
            else
                pesoLivre += pesos[i];
        }
        for (size_t i = 0; i < n; ++i) {
            if (presa[i]) {
                larguras[i] = minimos[i];
                continue;
            }
            // When every column is pinned the free weight is zero, and each width is simply its
            // minimum.
            larguras[i] = pesoLivre > 0 ? livre * pesos[i] / pesoLivre : 0;
            if (larguras[i] < minimos[i]) {
                presa[i] = true;
                mudou = true;
            }
        }
    }
    return larguras;
}


} // namespace

struct TListagem::TLeiaute {
    explicit TLeiaute(const QPaintDevice& dispositivo) : G(dispositivo) {}
    TGeometria G;
    double Largura = 0, Altura = 0; // of the paintable page, mm
    // X holds each column's left edge and Larguras its width, in millimetres and in column order.
    std::vector<double> X, Larguras;
    double TopoCorpo = 0;       // where the column header starts
    double AlturaColunas = 0;   // the column header
    std::vector<TBanda> Bandas; // heights in mm
};

int TListagem::QuantidadeDetalhes() const
{
    int n = 0;
    for (const TLinhaListagem& l : Linhas)
        n += l.Grupo ? 0 : 1;
    return n;
}

TListagem::TLeiaute TListagem::Leiaute(const QPaintDevice& dispositivo) const
{
    TLeiaute l(dispositivo);
    // Dividing device pixels by pixels per millimetre gives the paintable size in millimetres.
    l.Largura = dispositivo.width() / l.G.Mm(1);
    l.Altura = dispositivo.height() / l.G.Mm(1);
    const QFont titulo = TGeometria::Fonte(9, true), corpo = TGeometria::Fonte(FonteCorpo);
    const QFont negrito = TGeometria::Fonte(FonteCorpo, true);
    l.Larguras = LargurasColunas(l.G, l.Largura, negrito, corpo);
    double x = 0;
    for (const double largura : l.Larguras) {
        l.X.push_back(x);
        x += largura;
    }
    l.TopoCorpo = AlturaTopo;
    if (!Subtitulo.isEmpty())
        l.TopoCorpo += l.G.AlturaTexto(titulo, Subtitulo, l.Largura) + Folga;
    for (const QString& linha : Cabecalho)
        l.TopoCorpo += l.G.AlturaTexto(negrito, linha, l.Largura) + Folga;
    for (size_t i = 0; i < Colunas.size(); ++i)
        l.AlturaColunas = std::max(l.AlturaColunas,
                                   l.G.AlturaTexto(negrito, Colunas[i].Titulo, l.Larguras[i] - 2 * Margem));
    // Headings are measured inside their column less its margins and get Folga above and below;
    // with no columns the heading takes no height.
    if (!Colunas.empty())
        l.AlturaColunas += 2 * Folga;
    for (const TLinhaListagem& banda : Linhas) {
        double altura = 0;
        // A group band stacks its lines across the whole page with Folga above and below. A detail
        // band is as tall as its tallest wrapped cell plus Folga, and texts beyond the number of
        // columns are ignored.
        if (banda.Grupo) {
            for (const QString& linha : banda.Textos)
                altura += l.G.AlturaTexto(negrito, linha, l.Largura);
            altura += 2 * Folga;
        } else {
            for (qsizetype i = 0; i < banda.Textos.size() && i < qsizetype(Colunas.size()); ++i)
                altura = std::max(altura, l.G.AlturaTexto(corpo, banda.Textos[i], l.Larguras[i] - 2 * Margem));
            altura += Folga;
        }
        l.Bandas.push_back({altura, banda.Grupo});
    }
    return l;
}

// A column is at least as wide as its heading's longest word and, when the
// page has the room, as its longest value: a heading never breaks inside a
// word and a value (a CEP, a date, an amount) stays on one line.
std::vector<double> TListagem::LargurasColunas(const TGeometria& g, double pagina, const QFont& negrito,
                                               const QFont& corpo) const
{
    const size_t n = Colunas.size();
    std::vector<double> pesos(n), titulos(n), valores(n, 0), palavras(n, 0);
    for (size_t i = 0; i < n; ++i) {
        pesos[i] = Colunas[i].Peso;
        titulos[i] = PalavraMaisLarga(g, negrito, Colunas[i].Titulo) + Sobra;
    }
    for (const TLinhaListagem& banda : Linhas) {
        if (banda.Grupo)
            continue;
        for (qsizetype i = 0; i < banda.Textos.size() && i < qsizetype(n); ++i) {
            valores[i] = std::max(valores[i], g.LarguraTexto(corpo, banda.Textos[i]) + Sobra);
            palavras[i] = std::max(palavras[i], PalavraMaisLarga(g, corpo, banda.Textos[i]) + Sobra);
        }
    }
    std::vector<double> minimos(n);
    double soma = 0;
    for (size_t i = 0; i < n; ++i)
        soma += minimos[i] = std::max(titulos[i], valores[i]);
    // Too many long values for the page: they wrap between words.
    if (soma > pagina) {
        soma = 0;
        for (size_t i = 0; i < n; ++i)
            soma += minimos[i] = std::max(titulos[i], palavras[i]);
    }
    // Not even the words fit: the weights alone, words broken where they must.
    if (soma > pagina)
        std::fill(minimos.begin(), minimos.end(), 0.0);
    return Repartir(pesos, minimos, pagina);
}

std::vector<TPaginaBandas> TListagem::Paginas(const QPaintDevice& dispositivo) const
{
    const TLeiaute l = Leiaute(dispositivo);
    // The body below TopoCorpo is the height left for bands. The column heading height goes to
    // Paginar as well, because every page repeats the heading.
    return Paginar(l.Bandas, l.Altura - l.TopoCorpo, l.AlturaColunas);
}

void TListagem::Desenhar(QPainter& p, QPagedPaintDevice& dispositivo) const
{
    const TLeiaute l = Leiaute(dispositivo);
    const std::vector<TPaginaBandas> paginas = Paginar(l.Bandas, l.Altura - l.TopoCorpo, l.AlturaColunas);
    const int total = static_cast<int>(paginas.size());
    for (int n = 0; n < total; ++n) {
        if (n > 0)
            dispositivo.newPage();
        DesenharCabecalho(p, l, n + 1, total);
        double y = l.TopoCorpo + l.AlturaColunas;
        for (int b = paginas[n].Primeira; b < paginas[n].Fim; ++b)
            y = DesenharBanda(p, l, Linhas[b], y, l.Bandas[b].Altura);
    }
}

void TListagem::DesenharCabecalho(QPainter& p, const TLeiaute& l, int pagina, int total) const
{
    const TGeometria& g = l.G;
    p.setPen(Qt::black);
    p.setFont(TGeometria::Fonte(10, true));
    // The header uses fixed millimetre boxes: the product at the left, the title centred 45 mm in
    // from each edge, date, time and page in the right 40 mm, and the version on the row at 11 mm.
    p.drawText(g.Retangulo(0, 0, 60, 6), Qt::AlignLeft | Qt::AlignVCenter, Produto);
    p.drawText(g.Retangulo(45, 0, l.Largura - 90, 10), Qt::AlignCenter | Qt::TextWordWrap, Titulo);
    p.setFont(TGeometria::Fonte(7.5));
    const double direita = l.Largura - 40;
    p.drawText(g.Retangulo(direita, 0, 40, 4), Qt::AlignRight,
               QStringLiteral("DATA: ") + Momento.toString(QStringLiteral("dd/MM/yyyy")));
    p.drawText(g.Retangulo(direita, 4, 40, 4), Qt::AlignRight,
               QStringLiteral("HORA: ") + Momento.toString(QStringLiteral("hh:mm:ss")));
    p.drawText(g.Retangulo(direita, 8, 40, 4), Qt::AlignRight,
               QStringLiteral("PAG: ") + TresDigitos(pagina) + u'/' + TresDigitos(total));
    p.drawText(g.Retangulo(0, 11, l.Largura - 45, 4), Qt::AlignLeft, Versao);
    p.drawLine(QPointF(0, g.Mm(AlturaTopo - 1.5)), QPointF(g.Mm(l.Largura), g.Mm(AlturaTopo - 1.5)));

    double y = AlturaTopo;
    if (!Subtitulo.isEmpty()) {
        p.setFont(TGeometria::Fonte(9, true));
        // Heights use the same fonts and widths as in Leiaute, so y reaches the same TopoCorpo
        // that Leiaute computed.
        const double a = g.AlturaTexto(p.font(), Subtitulo, l.Largura);
        p.drawText(g.Retangulo(0, y, l.Largura, a), Qt::AlignHCenter | Qt::TextWordWrap, Subtitulo);
        y += a + Folga;
    }
    p.setFont(TGeometria::Fonte(FonteCorpo, true));
    for (const QString& linha : Cabecalho) {
        const double a = g.AlturaTexto(p.font(), linha, l.Largura);
        TGeometria::Texto(p, g.Retangulo(0, y, l.Largura, a), linha);
        y += a + Folga;
    }
    if (Colunas.empty())
        return;
    p.fillRect(g.Retangulo(0, y, l.Largura, l.AlturaColunas), QColor(225, 225, 225));
    for (size_t i = 0; i < Colunas.size(); ++i)
        TGeometria::Texto(
            p, g.Retangulo(l.X[i] + Margem, y + Folga, l.Larguras[i] - 2 * Margem, l.AlturaColunas - 2 * Folga),
            Colunas[i].Titulo, Colunas[i].Alinhamento);
    p.drawLine(QPointF(0, g.Mm(y + l.AlturaColunas)), QPointF(g.Mm(l.Largura), g.Mm(y + l.AlturaColunas)));
}

double TListagem::DesenharBanda(QPainter& p, const TLeiaute& l, const TLinhaListagem& banda, double y,
                                double altura) const
{
    const TGeometria& g = l.G;
    if (banda.Grupo) {
        p.setFont(TGeometria::Fonte(FonteCorpo, true));
        double yl = y + Folga;
        for (const QString& linha : banda.Textos) {
            // Group lines are stacked with no gap between them, matching the height Leiaute
            // summed.
            const double a = g.AlturaTexto(p.font(), linha, l.Largura);
            TGeometria::Texto(p, g.Retangulo(0, yl, l.Largura, a), linha);
            yl += a;
        }
        return y + altura;
    }
    p.setFont(TGeometria::Fonte(FonteCorpo));
    for (qsizetype i = 0; i < banda.Textos.size() && i < qsizetype(Colunas.size()); ++i)
        TGeometria::Texto(p, g.Retangulo(l.X[i] + Margem, y + Folga / 2, l.Larguras[i] - 2 * Margem, altura),
                          banda.Textos[i], Colunas[i].Alinhamento);
    return y + altura;
}

void Preencher(TListagem& listagem, TClientDataSet& linhas, const TPreenchimento& p)
{
    // An empty dataset raises the business error RE0086 instead of printing a listing with no
    // rows.
    if (linhas.IsEmpty())
        throw ENegocio::ComCodigo(QStringLiteral("RE0086"));
    QString grupo;
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const QString chave = p.Chave ? p.Chave(linhas) : QString();
        // A heading is added only at RecNo() 0 or when the key differs from the previous row's
        // key, so the dataset must be ordered by the key for each group to print once. A Grupo
        // that returns no lines adds no band. Without Chave every key is empty, so only the
        // RecNo() test can start a group.
        if (p.Grupo && (linhas.RecNo() == 0 || chave != grupo)) {
            const QStringList cabecalho = p.Grupo(linhas);
            if (!cabecalho.isEmpty())
                listagem.Grupo(cabecalho);
        }
        grupo = chave;
        listagem.Detalhe(p.Detalhe(linhas));
    }
}
