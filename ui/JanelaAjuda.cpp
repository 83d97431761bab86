#include "ui/JanelaAjuda.h"

#include "ui/TfrmPrincipal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString Guia = QStringLiteral("qrc:/ajuda/guia.html");

QPointer<TJanelaAjuda>& Aberta()
{
    static QPointer<TJanelaAjuda> janela;
    return janela;
}

// F1 pressed where no action of the window takes it (a dialog, or the main
// window while a form is being edited and its menus are off).
class TFiltroF1 : public QObject {
public:
    explicit TFiltroF1(QObject* pai) : QObject(pai) { setObjectName(Nome()); }
    static QString Nome() { return QStringLiteral("dravFiltroF1"); }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F1
            || static_cast<QKeyEvent*>(evento)->modifiers() != Qt::NoModifier || !objeto->isWidgetType())
            return false;
        const QWidget* janela = static_cast<QWidget*>(objeto)->window();
        if (Aberta() && janela == Aberta().data())
            return false;
        TJanelaAjuda::Mostrar(janela);
        return true;
    }
};

} // namespace

TJanelaAjuda::TJanelaAjuda(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda do DRAV Eletrônica"));
    setAttribute(Qt::WA_DeleteOnClose);
    FTexto = new QTextBrowser(this);
    FTexto->setObjectName(QStringLiteral("txtAjuda"));
    FTexto->setOpenExternalLinks(true);
    FTexto->setSource(QUrl(Guia));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTexto);
    resize(720, 560);
}

QString TJanelaAjuda::Secao(const QWidget* janela)
{
    if (!janela)
        return QStringLiteral("inicio");
    if (const auto* principal = qobject_cast<const TfrmPrincipal*>(janela))
        if (const QWidget* form = principal->FormAtual())
            return Secao(form);
    if (!janela->objectName().isEmpty())
        return janela->objectName();
    const QString classe = QString::fromLatin1(janela->metaObject()->className());
    return classe.startsWith(u'T') ? classe.mid(1) : classe;
}

TJanelaAjuda* TJanelaAjuda::Mostrar(const QWidget* janela)
{
    // The guide belongs to the window in use: beside a modal dialog it must
    // not be blocked by it, and it goes when that window goes.
    auto* dono = const_cast<QWidget*>(janela ? janela->window() : TfrmPrincipal::Instancia());
    if (Aberta() && Aberta()->parentWidget() != dono)
        Aberta()->close();
    if (!Aberta())
        Aberta() = new TJanelaAjuda(dono);
    TJanelaAjuda* ajuda = Aberta();
    ajuda->IrPara(Secao(janela));
    ajuda->show();
    ajuda->raise();
    ajuda->activateWindow();
    return ajuda;
}

void TJanelaAjuda::IrPara(const QString& secao)
{
    // From the top, so a window without a section of its own shows the beginning.
    FTexto->setSource(QUrl(Guia));
    FTexto->scrollToAnchor(secao);
}

void TJanelaAjuda::AtenderF1()
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao || aplicacao->findChild<QObject*>(TFiltroF1::Nome(), Qt::FindDirectChildrenOnly))
        return;
    aplicacao->installEventFilter(new TFiltroF1(aplicacao));
}
