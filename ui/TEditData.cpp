#include "ui/TEditData.h"

#include "util/TUtilitarios.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QStyle>
#include <QVBoxLayout>

TEditData::TEditData(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    FCalendario = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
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
