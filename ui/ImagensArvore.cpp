#include "ui/ImagensArvore.h"

#include "model/TArvore.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace {

constexpr int Lado = 16;

// Movement states: not taking part, taking part, closed, processed.
const QColor CoresEstado[] = {QColor(0x8a, 0x93, 0x9b), QColor(0x2e, 0x9d, 0x3a), QColor(0xd9, 0x7a, 0x12),
                              QColor(0x1f, 0x5f, 0xbf)};

QPixmap Tela()
{
    QPixmap p(Lado, Lado);
    p.fill(Qt::transparent);
    return p;
}

void Predio(QPainter& p, const QColor& cor)
{
    p.setPen(cor.darker(160));
    p.setBrush(cor);
    p.drawRect(2, 3, 11, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int y = 5; y <= 11; y += 3)
        for (int x = 4; x <= 10; x += 3)
            p.drawRect(x, y, 2, 2);
}

// The state badge in the lower right corner. Each state has its own shape as
// well as its own colour, so no state is told only by colour: participating
// a round badge with a plus, closed a square with a bar (locked), processed a
// diamond with a tick.
void Marca(QPainter& p, int estado)
{
    const QColor cor = CoresEstado[estado];
    p.setPen(QPen(cor.darker(170), 1));
    p.setBrush(cor);
    QPen traco(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (estado) {
    case 1:
        p.drawEllipse(QRectF(7.5, 7.5, 8, 8));
        p.setPen(traco);
        p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 13.5));
        p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
        break;
    case 2:
        p.drawRect(QRectF(7.5, 8.5, 8, 7));
        p.setPen(traco);
        p.drawLine(QPointF(9.5, 12), QPointF(13.5, 12));
        break;
    case 3:
        p.drawPolygon(QPolygonF({QPointF(11.5, 6.5), QPointF(16, 11), QPointF(11.5, 15.5), QPointF(7, 11)}));
        p.setPen(traco);
        p.drawPolyline(QPolygonF({QPointF(9.5, 11), QPointF(11, 12.5), QPointF(13.5, 9.5)}));
        break;
    default:
        break;
    }
}

QPixmap Responsavel()
{
    QPixmap px = Tela();
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    Predio(p, QColor(0x2b, 0x4c, 0x7e));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xc1, 0x2e));
    p.drawPolygon(QPolygonF({QPointF(7.5, 0), QPointF(14, 3), QPointF(1, 3)}));
    return px;
}

QPixmap Empresa(int estado)
{
    QPixmap px = Tela();
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    Predio(p, QColor(0x6d, 0x7f, 0x95));
    Marca(p, estado);
    return px;
}

QPixmap Trabalhador(int estado)
{
    QPixmap px = Tela();
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // Not taking part: an outline only; the other states a filled figure and their badge.
    const QColor cor = CoresEstado[estado];
    p.setPen(QPen(cor.darker(150), estado == 0 ? 1.4 : 1));
    p.setBrush(estado == 0 ? QBrush(Qt::white) : QBrush(cor));
    p.drawEllipse(QRectF(3.5, 1, 6, 6));
    QPainterPath corpo;
    corpo.moveTo(0.8, 15);
    corpo.cubicTo(0.8, 8, 12.2, 8, 12.2, 15);
    corpo.closeSubpath();
    p.drawPath(corpo);
    Marca(p, estado);
    return px;
}

QPixmap Alteracao()
{
    QPixmap px = Tela();
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x9a, 0x6b, 0x00));
    p.setBrush(QColor(0xff, 0xd0, 0x3a));
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)}));
    p.setPen(QPen(Qt::black, 1.8));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    p.drawPoint(QPointF(8, 12.5));
    return px;
}

} // namespace

QIcon ImagemArvore(int indice)
{
    static const std::array<QIcon, TArvore::QuantidadeImagens> imagens = [] {
        std::array<QIcon, TArvore::QuantidadeImagens> a;
        a[TArvore::ImgResponsavel] = QIcon(Responsavel());
        for (int e = 0; e < 3; ++e)
            a[TArvore::ImgEmpresa0 + e] = QIcon(Empresa(e));
        for (int e = 0; e < 4; ++e)
            a[TArvore::ImgTrabalhador0 + e] = QIcon(Trabalhador(e));
        a[TArvore::ImgAlteracao] = QIcon(Alteracao());
        return a;
    }();
    return indice >= 0 && indice < TArvore::QuantidadeImagens ? imagens[indice] : QIcon();
}

QVariant TModeloArvoreImagens::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole && index.isValid())
        return ImagemArvore(TModeloArvore::data(index, PapelImagem).toInt());
    return TModeloArvore::data(index, role);
}
