/*
 * Adapts the TArvore node tree to Qt's item-model interface without copying: each QModelIndex
 * carries a pointer to its TNoArvore, and the tree's top node stands for the invisible root index.
 * The model registers as the tree's observer in its constructor and unregisters in its destructor,
 * and each before/after notification of the tree becomes the matching begin/end call of
 * QAbstractItemModel, so the tree must call each Antes* before changing its nodes and the matching
 * Depois* after. A company's workers are read lazily through canFetchMore and fetchMore.
 */
#include "model/TModeloArvore.h"

TModeloArvore::TModeloArvore(TArvore& arvore, QObject* parent) : QAbstractItemModel(parent), FArvore(arvore)
{
    FArvore.AdicionarObservador(this);
}

TModeloArvore::~TModeloArvore() { FArvore.RemoverObservador(this); }

// The index stores the node pointer, so the cast back holds only while the tree keeps that node
// alive; an invalid index maps to null.
TNoArvore* TModeloArvore::NoDoIndice(const QModelIndex& indice)
{
    return indice.isValid() ? static_cast<TNoArvore*>(indice.internalPointer()) : nullptr;
}

// The root index maps to the tree's top node, which has no index of its own.
const TNoArvore* TModeloArvore::NoOuTopo(const QModelIndex& indice) const
{
    return indice.isValid() ? NoDoIndice(indice) : FArvore.Topo();
}

QModelIndex TModeloArvore::IndiceDoNo(const TNoArvore* no) const
{
    // Null and the top node both give the invalid root index, as Qt expects for the parent of
    // top-level rows.
    if (!no || no == FArvore.Topo())
        return {};
    // The row comes from the node's stored Linha, so the tree must keep Linha equal to the node's
    // position in its parent's Filhos for parent() to agree with index().
    return createIndex(no->Linha, 0, const_cast<TNoArvore*>(no));
}

QModelIndex TModeloArvore::index(int row, int column, const QModelIndex& parent) const
{
    const TNoArvore* pai = NoOuTopo(parent);
    // Only column 0 exists; a row outside Filhos gives an invalid index instead of reading past
    // the vector.
    if (column != 0 || row < 0 || row >= static_cast<int>(pai->Filhos.size()))
        return {};
    return createIndex(row, 0, pai->Filhos[row].get());
}

QModelIndex TModeloArvore::parent(const QModelIndex& child) const
{
    const TNoArvore* no = NoDoIndice(child);
    return no ? IndiceDoNo(no->Pai) : QModelIndex();
}

int TModeloArvore::rowCount(const QModelIndex& parent) const
{
    // Qt convention: only items of column 0 have children.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(NoOuTopo(parent)->Filhos.size());
}

int TModeloArvore::columnCount(const QModelIndex&) const { return 1; }

bool TModeloArvore::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return false;
    const TNoArvore* no = NoOuTopo(parent);
    // A node whose children are not read yet still reports them through TArvore::TemFilhos, so the
    // view draws an expander and later calls fetchMore.
    return !no->Filhos.empty() || TArvore::TemFilhos(no);
}

bool TModeloArvore::canFetchMore(const QModelIndex& parent) const
{
    const TNoArvore* no = NoDoIndice(parent);
    // The root is never fetched lazily; a node keeps asking for a fetch until it is marked read.
    return no && !no->Lido();
}

void TModeloArvore::fetchMore(const QModelIndex& parent)
{
    TNoArvore* no = NoDoIndice(parent);
    if (!no || no->Lido())
        return;
    // Without a handler the read's exception leaves through the view's own event handling; with
    // one, a std::exception is handed to AoFalharLeitura and goes no further.
    if (!AoFalharLeitura) {
        FArvore.CarregarEmpresa(no);
        return;
    }
    try {
        FArvore.CarregarEmpresa(no);
    } catch (const std::exception& e) {
        AoFalharLeitura(e);
    }
}

QVariant TModeloArvore::data(const QModelIndex& indice, int role) const
{
    const TNoArvore* no = NoDoIndice(indice);
    if (!no)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tooltip shows the same text as the cell.
        return no->Texto;
    case PapelImagem:
        return TArvore::Imagem(no);
    case PapelNivel:
        return no->Nivel;
    case PapelTipo:
        // Registro is dereferenced without a check, so every node shown must carry a record.
        return no->Registro->Tipo;
    case PapelEstado:
        return no->Registro->Estado;
    default:
        return {};
    }
}

Qt::ItemFlags TModeloArvore::flags(const QModelIndex& indice) const
{
    return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Observer callbacks: each Antes* opens the Qt change and its Depois* closes it, with the tree
// changing its nodes in between.
void TModeloArvore::AntesReiniciar() { beginResetModel(); }
void TModeloArvore::DepoisReiniciar() { endResetModel(); }

void TModeloArvore::AntesInserir(TNoArvore* pai, int primeira, int ultima)
{
    beginInsertRows(IndiceDoNo(pai), primeira, ultima);
}
void TModeloArvore::DepoisInserir() { endInsertRows(); }

// Removals are announced one row at a time.
void TModeloArvore::AntesRemover(TNoArvore* pai, int linha) { beginRemoveRows(IndiceDoNo(pai), linha, linha); }
void TModeloArvore::DepoisRemover() { endRemoveRows(); }

void TModeloArvore::AntesMover(TNoArvore* pai, int origem, int destino)
{
    const QModelIndex p = IndiceDoNo(pai);
    // Moves stay under one parent; Qt takes the destination as the row before which the item
    // lands, so moving row 0 below row 1 needs destino 2.
    beginMoveRows(p, origem, origem, p, destino);
}
void TModeloArvore::DepoisMover() { endMoveRows(); }

void TModeloArvore::NoAlterado(TNoArvore* no)
{
    // Only the node's single column is reported as changed; the top node yields the invalid index.
    const QModelIndex i = IndiceDoNo(no);
    emit dataChanged(i, i);
}
