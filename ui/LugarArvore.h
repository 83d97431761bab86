#pragma once

#include <QSet>
#include <QString>

class QTreeView;
class TModeloArvore;

// The companies and workers the clerk had open in the navigation tree, by
// the nodes' keys: a rebuild makes new nodes, the keys stay.
struct TLugarArvore {
    QSet<QString> Abertos;
};

TLugarArvore GuardarLugar(const QTreeView& vista, const TModeloArvore& modelo);
// Opens again what was open, reading those companies' workers in one go.
void RestaurarLugar(QTreeView& vista, TModeloArvore& modelo, const TLugarArvore& lugar);
