/*
 * Builds the about dialog: the system's name in a bold font 1.4 times the default size, and the
 * version passed in. It also shows the FGTS index table's validity period, derived from dataEdital
 * by TUtilitarios::PeriodoProrata, and an OK button that accepts.
 */
#include "ui/TfrmSobre.h"

#include "util/TUtilitarios.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(const QString& versao, TDateTime dataEdital, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o DRAV"));
    auto* nome = new QLabel(QStringLiteral("Sistema DRAV Eletrônica"), this);
    QFont fonte = nome->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
    nome->setFont(fonte);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nome);
    layout->addWidget(new QLabel(QStringLiteral("Versão ") + versao, this));
    layout->addWidget(new QLabel(QStringLiteral("Tabela de Índices do FGTS - Vigência: ")
                                     + TUtilitarios::PeriodoProrata(dataEdital, true),
                                 this));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(botoes);
    // SetFixedSize keeps the dialog at its contents' size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
