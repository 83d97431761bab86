#include "ui/UtilitariosInterface.h"

#include "db/ConsultasBanco.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {

void Preencher(QComboBox* lista, QList<TItemLista> itens, bool brancoPrimeiro, bool adicionarTodos)
{
    lista->clear();
    std::stable_sort(itens.begin(), itens.end(), [](const TItemLista& a, const TItemLista& b) {
        return QString::compare(a.Texto, b.Texto, Qt::CaseInsensitive) < 0;
    });
    for (const TItemLista& item : itens)
        lista->addItem(item.Texto, item.TemValor ? QVariant(item.Valor) : QVariant());
    if (brancoPrimeiro && lista->count() >= 1)
        lista->insertItem(0, QString());
    if (adicionarTodos && lista->count() > 1)
        lista->insertItem(0, QStringLiteral("Todos"));
    lista->setCurrentIndex(lista->count() == 1 ? 0 : -1);
}

bool EditCheio(const QLineEdit* edit, int folga)
{
    return edit->maxLength() > 0 && edit->text().trimmed().size() == edit->maxLength() - folga;
}

// Tells apart a choice in the open list from a key on the closed one: the
// latter changes the item too, and Qt reports both as "activated".
class TTeclaNaLista : public QObject {
public:
    explicit TTeclaNaLista(QComboBox* lista) : QObject(lista) { setObjectName(Nome()); }
    static QString Nome() { return QStringLiteral("dravTeclaNaLista"); }
    bool Teclando() const { return FTeclando; }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            FTeclando = true;
            QTimer::singleShot(0, this, [this] { FTeclando = false; });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool FTeclando = false;
};

// The completer puts its list under the field and only then widens it to
// its minimum width, which runs it past the screen's right edge when the
// field is near it: the list goes left instead, never wider than the screen
// (its items are elided, their whole text is in their tip).
class TDentroDaTela : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const auto tipo = evento->type();
        if (!FAjustando && (tipo == QEvent::Show || tipo == QEvent::Move || tipo == QEvent::Resize))
            Ajustar(static_cast<QWidget*>(objeto));
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool FAjustando = false;

    void Ajustar(QWidget* lista)
    {
        QRect g = lista->geometry();
        const QScreen* tela = QGuiApplication::screenAt(g.topLeft());
        if (!tela)
            tela = lista->screen();
        if (!tela)
            return;
        const QRect area = tela->availableGeometry();
        if (g.width() > area.width()) {
            lista->setMinimumWidth(area.width());
            g.setWidth(area.width());
        }
        if (g.right() > area.right())
            g.moveRight(area.right());
        if (g.left() < area.left())
            g.moveLeft(area.left());
        if (g == lista->geometry())
            return;
        FAjustando = true;
        lista->setGeometry(g);
        FAjustando = false;
    }
};

} // namespace

void AoEscolherNaLista(QComboBox* lista, QObject* contexto, std::function<void(bool)> escolhido)
{
    auto* tecla = static_cast<TTeclaNaLista*>(
        lista->findChild<QObject*>(TTeclaNaLista::Nome(), Qt::FindDirectChildrenOnly));
    if (!tecla) {
        tecla = new TTeclaNaLista(lista);
        lista->installEventFilter(tecla);
    }
    QObject::connect(lista, &QComboBox::activated, contexto,
                     [tecla, escolhido = std::move(escolhido)] { escolhido(!tecla->Teclando()); });
}

void PreencherCombo(TIbxUtils& banco, QComboBox* lista, const QString& sql, bool brancoPrimeiro, bool adicionarTodos)
{
    const bool manterTexto = lista->objectName() == QLatin1String("cmbCBO");
    Preencher(lista, ConsultasBanco::ItensLista(banco, sql, manterTexto), brancoPrimeiro, adicionarTodos);
}

void PreencherComboComZeros(TIbxUtils& banco, QComboBox* lista, const QString& sql, int largura)
{
    QList<TItemLista> itens = ConsultasBanco::ItensLista(banco, sql, lista->objectName() == QLatin1String("cmbCBO"));
    for (TItemLista& item : itens)
        item.Texto = TUtilitarios::CompletarZeros(item.Texto, largura);
    Preencher(lista, itens, false, false);
}

void ListaTextoInteiro(QComboBox* lista)
{
    int largura = 0;
    const QFontMetrics medida(lista->view()->font());
    for (int i = 0; i < lista->count(); ++i) {
        const QString texto = lista->itemText(i);
        lista->setItemData(i, texto, Qt::ToolTipRole);
        largura = std::max(largura, medida.horizontalAdvance(texto));
    }
    // Room for the item's margins and the scroll bar.
    largura += 2 * lista->view()->frameWidth() + lista->view()->verticalScrollBar()->sizeHint().width() + 24;
    if (const QScreen* tela = lista->screen())
        largura = std::min(largura, tela->availableGeometry().width());
    lista->view()->setMinimumWidth(largura);
    // A typed list's completions open as wide, however narrow the field.
    if (const QCompleter* completar = lista->completer())
        completar->popup()->setMinimumWidth(largura);
    if (lista->property("dravTextoInteiro").toBool())
        return; // connected at the first fill
    lista->setProperty("dravTextoInteiro", true);
    if (const QCompleter* completar = lista->completer()) {
        QAbstractItemView* sugestoes = completar->popup();
        sugestoes->setTextElideMode(Qt::ElideRight);
        sugestoes->installEventFilter(new TDentroDaTela(sugestoes));
    }
    const auto dica = [lista] { lista->setToolTip(lista->currentText()); };
    QObject::connect(lista, &QComboBox::currentIndexChanged, lista, dica);
    dica();
}

QChar FiltrarTeclaNumerica(QChar tecla)
{
    if (tecla == u'\b' || tecla == u'\t' || (tecla >= u'0' && tecla <= u'9'))
        return tecla;
    return QChar();
}

void AvancarCampo(QWidget* focado, int tecla)
{
    if (!focado)
        return;
    bool cheio = false;
    if (auto* edit = qobject_cast<QLineEdit*>(focado)) {
        // Currency edits keep two decimals and a separator after the typed digits.
        const int folga = edit->property("moeda").toBool() ? 3 : 1;
        cheio = tecla != Qt::Key_Backspace && EditCheio(edit, folga);
    } else if (auto* lista = qobject_cast<QComboBox*>(focado)) {
        cheio = lista->currentIndex() >= 0;
    }
    if (!cheio)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focado, &tab);
}

void MostrarDica(const QPoint& ponto, const QString& texto)
{
    if (TUtilitarios::Vazio(texto))
        return;
    QToolTip::showText(ponto + QPoint(10, 10), texto);
}

void EsconderDica() { QToolTip::hideText(); }

void AtualizarJanelas()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->update();
}

bool TFiltroNumerico::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Tab || tecla->text().isEmpty()
            || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        return FiltrarTeclaNumerica(tecla->text().at(0)).isNull();
    }
    return QObject::eventFilter(objeto, evento);
}
