#pragma once

#include <QSet>
#include <QString>

class QTreeView;
class TModeloArvore;

// What the clerk had open in the navigation tree and the node they were on,
// by the nodes' keys: a rebuild makes new nodes, the keys stay.
struct TLugarArvore {
    QSet<QString> Abertos;
    QString Atual;
    int NivelAtual = -1;  // none
    QString EmpresaAtual; // the current node's company, read again to find it
};

TLugarArvore GuardarLugar(const QTreeView& vista, const TModeloArvore& modelo);
// Opens again what was open, reading those companies' workers in one go, and
// makes the node that was current current again; false when it is gone.
bool RestaurarLugar(QTreeView& vista, TModeloArvore& modelo, const TLugarArvore& lugar);
