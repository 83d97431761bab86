#pragma once

#include "util/TUtilitarios.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;
class TIbxUtils;

// The user-interface routines of the utilities.

// Fills a drop-down list from a query: first column as text (trimmed, except
// in the list named "cmbCBO"), second column's integer as the item's data;
// sorted once; optional empty item and "Todos" on top; a single item is chosen.
void PreencherCombo(TIbxUtils& banco, QComboBox* lista, const QString& sql, bool brancoPrimeiro, bool adicionarTodos);
// The same without the insertions, each text left-padded with "0" to the width.
void PreencherComboComZeros(TIbxUtils& banco, QComboBox* lista, const QString& sql, int largura);

// Items longer than the list is wide are read whole: the open list, and the
// completions of a typed list, widen to the longest item (up to the screen's
// width, inside the screen) and every item, and the closed list, tell their
// whole text as a tooltip. Call after filling.
void ListaTextoInteiro(QComboBox* lista);

// The character itself for backspace, tab and "0" to "9"; the null character
// otherwise (the keystroke is dropped).
QChar FiltrarTeclaNumerica(QChar tecla);

// Moves the focus on when the focused control is full (called on a key press,
// before the key's character is added).
void AvancarCampo(QWidget* focado, int tecla);

// Runs `escolhido` on every item the user picks, telling whether it was picked
// in the open list (mouse or Enter there) or by a key on the closed list, which
// only browses and must never move the cursor on.
void AoEscolherNaLista(QComboBox* lista, QObject* contexto, std::function<void(bool listaAberta)> escolhido);

void MostrarDica(const QPoint& ponto, const QString& texto);
void EsconderDica();
// Repaints every open window.
void AtualizarJanelas();

// Event filter that applies FiltrarTeclaNumerica to an edit.
class TFiltroNumerico : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
