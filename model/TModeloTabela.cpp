/*
 * Keeps fixed column titles and a grid of TCelula rows, replaced as a whole by Definir, and gives
 * views each cell's text, sort value and alignment. Edits go through RemoverLinha and
 * DefinirCelula, which send the row-removal and dataChanged notifications views need. Row and
 * column positions are used as given, so callers pass positions inside the grid.
 */
#include "model/TModeloTabela.h"

#include "model/TTextoLocalizar.h"

TModeloTabela::TModeloTabela(QStringList titulos, QObject* pai) : QAbstractTableModel(pai), FTitulos(std::move(titulos))
{
}

void TModeloTabela::Definir(QList<QList<TCelula>> linhas)
{
    beginResetModel();
    FLinhas = std::move(linhas);
    endResetModel();
}

void TModeloTabela::RemoverLinha(int linha)
{
    beginRemoveRows({}, linha, linha);
    FLinhas.removeAt(linha);
    endRemoveRows();
}

void TModeloTabela::DefinirCelula(int linha, int coluna, const TCelula& celula)
{
    FLinhas[linha][coluna] = celula;
    emit dataChanged(index(linha, coluna), index(linha, coluna));
}

int TModeloTabela::Procurar(int coluna, const QString& valor, bool parcial) const
{
    // The search text is trimmed and upper-cased once and each cell's text per row, so case is
    // ignored on both sides.
    const QString procurado = valor.trimmed().toUpper();
    for (int i = 0; i < FLinhas.size(); ++i) {
        const QVariant& v = FLinhas[i][coluna].Valor;
        // Integer cells compare as decimal text against what ValorExato gives for the search text,
        // so parcial does not apply to them; dates and other values go through toString.
        const bool numero = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
        if (numero ? QString::number(v.toLongLong()) == ValorExato(procurado)
                   : (parcial ? v.toString().toUpper().contains(procurado) : v.toString().toUpper() == procurado))
            return i;
    }
    return -1;
}

int TModeloTabela::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FLinhas.size()); }

int TModeloTabela::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FTitulos.size()); }

QVariant TModeloTabela::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TCelula& c = FLinhas[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return c.Texto;
    case ValorRole:
        // A cell without a stored value sorts by its text.
        return c.Valor.isValid() ? c.Valor : QVariant(c.Texto);
    case Qt::TextAlignmentRole:
        // An invalid QVariant leaves the view's default alignment.
        return c.Direita ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant TModeloTabela::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < FTitulos.size())
        return FTitulos[section];
    return {};
}
