#include "ui/TEditData.h"

#include "util/TUtilitarios.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A page of a wall calendar: rings, a red heading and the grid of days.
QIcon IconeCalendario()
{
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x55, 0x5f, 0x6b));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.drawRect(QRectF(2, 3, 12, 3.5));
    p.setBrush(QColor(0x55, 0x5f, 0x6b));
    for (int linha = 0; linha < 3; ++linha)
        for (int coluna = 0; coluna < 4; ++coluna)
            p.drawRect(QRectF(3.5 + coluna * 2.6, 8 + linha * 2.1, 1.5, 1.3));
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2));
    p.drawLine(QPointF(5, 1), QPointF(5, 4));
    p.drawLine(QPointF(11, 1), QPointF(11, 4));
    p.end();
    return QIcon(px);
}

} // namespace

TEditData::TEditData(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    FCalendario = addAction(IconeCalendario(), QLineEdit::TrailingPosition);
    FCalendario->setToolTip(FTituloDialogo);
    connect(FCalendario, &QAction::triggered, this, &TEditData::EscolherNoCalendario);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
}

TDateTime TEditData::Data() const { return TUtilitarios::DataDigitada(text()); }

bool TEditData::Vazia() const { return TUtilitarios::SomenteDigitos(text()).isEmpty(); }

void TEditData::DefinirData(TDateTime data)
{
    if (data > 0)
        setText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), data));
    else
        Limpar();
}

void TEditData::Limpar() { clear(); }

void TEditData::EscolherNoCalendario()
{
    if (!isEnabled() || isReadOnly())
        return;
    QDialog dialogo(this);
    dialogo.setWindowTitle(FTituloDialogo);
    auto* calendario = new QCalendarWidget(&dialogo);
    const TDateTime atual = Data();
    calendario->setSelectedDate(ParaQDate(atual > 0 ? atual : Hoje()));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(calendario);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
    if (dialogo.exec() == QDialog::Accepted)
        DefinirData(DeQDate(calendario->selectedDate()));
}
