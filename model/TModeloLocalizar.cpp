/*
 * Holds one search at a time and the rows read from it so far, appending a page of TamanhoPagina
 * rows whenever the view scrolls to the end. Pesquisar replaces the search and its first page in
 * one model reset, Limpar drops both, and fetchMore asks the same search for the next page
 * starting at the current row count. FFim turns true once a page comes back shorter than
 * TamanhoPagina, which stops further fetches.
 */
#include "model/TModeloLocalizar.h"

TModeloLocalizar::TModeloLocalizar(QObject* parent) : QAbstractTableModel(parent)
{
    // Starts with the company target's headers, no rows and FFim true, so nothing is fetched
    // before a search.
    FCabecalhos = TPesquisaLocalizar::Cabecalhos(TAlvoLocalizar::Empresa);
}

TModeloLocalizar::~TModeloLocalizar() = default;

void TModeloLocalizar::Limpar(TAlvoLocalizar alvo)
{
    beginResetModel();
    FPesquisa.reset();
    FLinhas.clear();
    FCabecalhos = TPesquisaLocalizar::Cabecalhos(alvo);
    FFim = true;
    endResetModel();
}

void TModeloLocalizar::Pesquisar(std::unique_ptr<TPesquisaLocalizar> pesquisa)
{
    // The first page is read before the model changes: a failing query leaves
    // the previous results as they were.
    std::vector<TLinhaLocalizar> primeira = pesquisa->Linhas(0, TamanhoPagina);
    beginResetModel();
    FCabecalhos = TPesquisaLocalizar::Cabecalhos(pesquisa->Alvo());
    // A full first page leaves FFim false: 200 rows mean there may be more, 150 mean the search is
    // exhausted; an exact multiple of 200 costs one more, empty, read before FFim turns true.
    FFim = static_cast<int>(primeira.size()) < TamanhoPagina;
    FLinhas = std::move(primeira);
    FPesquisa = std::move(pesquisa);
    endResetModel();
}

const TRecInscricao& TModeloLocalizar::Resultado(int linha) const
{
    // at() throws std::out_of_range for a row outside the pages loaded so far.
    return FLinhas.at(static_cast<std::size_t>(linha)).Resultado;
}

int TModeloLocalizar::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FLinhas.size());
}

int TModeloLocalizar::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FCabecalhos.size());
}

QVariant TModeloLocalizar::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QStringList& colunas = FLinhas[static_cast<std::size_t>(index.row())].Colunas;
    // A row with fewer texts than there are headers shows blanks in the missing columns.
    return index.column() < colunas.size() ? colunas[index.column()] : QString();
}

QVariant TModeloLocalizar::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FCabecalhos.size())
        return FCabecalhos[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Only the flat root grows, and only while a search is held and its last page was full.
bool TModeloLocalizar::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && FPesquisa && !FFim; }

void TModeloLocalizar::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The offset is the number of rows already loaded, e.g. the third page starts at row 400.
    std::vector<TLinhaLocalizar> pagina = FPesquisa->Linhas(rowCount(), TamanhoPagina);
    FFim = static_cast<int>(pagina.size()) < TamanhoPagina;
    // An empty page adds no rows; FFim is already true, so the view stops asking.
    if (pagina.empty())
        return;
    const int inicio = rowCount();
    beginInsertRows({}, inicio, inicio + static_cast<int>(pagina.size()) - 1);
    for (TLinhaLocalizar& l : pagina)
        FLinhas.push_back(std::move(l));
    endInsertRows();
}
