#include "reports/TListagem.h"

#include "db/TClientDataSet.h"
#include "util/ENegocio.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {

constexpr double AlturaTopo = 17;  // product, title, date, time, page, version
constexpr double Folga = 1.2;      // vertical padding of a band
constexpr double FonteCorpo = 7.5; // points
constexpr double Margem = 1;       // between a cell and its column edges
const QString Produto = QStringLiteral("DRAV ELETRÔNICA");

QString TresDigitos(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

} // namespace

struct TListagem::TLeiaute {
    explicit TLeiaute(const QPaintDevice& dispositivo) : G(dispositivo) {}
    TGeometria G;
    double Largura = 0, Altura = 0; // of the paintable page, mm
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
    l.Largura = dispositivo.width() / l.G.Mm(1);
    l.Altura = dispositivo.height() / l.G.Mm(1);
    double pesos = 0;
    for (const TColunaListagem& c : Colunas)
        pesos += c.Peso;
    double x = 0;
    for (const TColunaListagem& c : Colunas) {
        l.X.push_back(x);
        l.Larguras.push_back(l.Largura * c.Peso / pesos);
        x += l.Larguras.back();
    }
    const QFont titulo = TGeometria::Fonte(9, true), corpo = TGeometria::Fonte(FonteCorpo);
    const QFont negrito = TGeometria::Fonte(FonteCorpo, true);
    l.TopoCorpo = AlturaTopo;
    if (!Subtitulo.isEmpty())
        l.TopoCorpo += l.G.AlturaTexto(titulo, Subtitulo, l.Largura) + Folga;
    for (const QString& linha : Cabecalho)
        l.TopoCorpo += l.G.AlturaTexto(negrito, linha, l.Largura) + Folga;
    for (size_t i = 0; i < Colunas.size(); ++i)
        l.AlturaColunas = std::max(l.AlturaColunas,
                                   l.G.AlturaTexto(negrito, Colunas[i].Titulo, l.Larguras[i] - 2 * Margem));
    if (!Colunas.empty())
        l.AlturaColunas += 2 * Folga;
    for (const TLinhaListagem& banda : Linhas) {
        double altura = 0;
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

std::vector<TPaginaBandas> TListagem::Paginas(const QPaintDevice& dispositivo) const
{
    const TLeiaute l = Leiaute(dispositivo);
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
    if (linhas.IsEmpty())
        throw ENegocio::ComCodigo(QStringLiteral("RE0086"));
    QString grupo;
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const QString chave = p.Chave ? p.Chave(linhas) : QString();
        if (p.Grupo && (linhas.RecNo() == 0 || chave != grupo)) {
            const QStringList cabecalho = p.Grupo(linhas);
            if (!cabecalho.isEmpty())
                listagem.Grupo(cabecalho);
        }
        grupo = chave;
        listagem.Detalhe(p.Detalhe(linhas));
    }
}
