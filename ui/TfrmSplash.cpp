#include "ui/TfrmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(440, 220);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x0B, 0x4F, 0x8A));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto* titulo = new QLabel(QStringLiteral("DRAV Eletrônica"), this);
    QFont fonte = titulo->font();
    fonte.setPointSize(24);
    fonte.setBold(true);
    titulo->setFont(fonte);
    titulo->setAlignment(Qt::AlignCenter);

    auto* subtitulo = new QLabel(QStringLiteral("Recolhimento rescisório do FGTS"), this);
    subtitulo->setAlignment(Qt::AlignCenter);

    FMensagem = new QLabel(QStringLiteral("Mensagem"), this);
    FMensagem->setObjectName(QStringLiteral("lblMensagem"));
    FMensagem->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(titulo);
    layout->addWidget(subtitulo);
    layout->addStretch();
    layout->addWidget(FMensagem);

    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmSplash::DefinirMensagem(const QString& texto)
{
    FMensagem->setText(texto);
    // Start-up work follows on this thread: paint now rather than at the next loop.
    repaint();
}

QString TfrmSplash::Mensagem() const { return FMensagem->text(); }
