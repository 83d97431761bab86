#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// The Alt+letter keys of what a window shows, with the captions that share
// one: a shared letter only moves the focus between them and never presses
// the button, so a keyboard user cannot reach it.
inline QStringList MnemonicosRepetidos(QWidget* janela)
{
    QMap<QChar, QStringList> porLetra;
    auto anotar = [&](const QString& texto) {
        for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
            if (texto[i] != u'&')
                continue;
            if (texto[i + 1] == u'&') {
                ++i;
                continue;
            }
            porLetra[texto[i + 1].toLower()] << texto;
            return;
        }
    };
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(janela) || !w->isEnabled())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            anotar(l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            anotar(b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable())
            anotar(g->title());
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i))
                    anotar(t->tabText(i));
        } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : m->actions())
                if (a->isVisible() && a->isEnabled())
                    anotar(a->text());
        }
    }
    QStringList repetidos;
    for (auto it = porLetra.cbegin(); it != porLetra.cend(); ++it)
        if (it.value().size() > 1)
            repetidos << QStringLiteral("%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return repetidos;
}
