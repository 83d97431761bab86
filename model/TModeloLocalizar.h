#pragma once

#include "model/TPesquisaLocalizar.h"

#include <QAbstractTableModel>
#include <memory>

// The general search's results as a table. Rows come from the search a page
// at a time: the view asks for more (fetchMore) only as it scrolls, so a
// search matching 50,000 bonds reads the first page and no more.
class TModeloLocalizar : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TamanhoPagina = 200;

    explicit TModeloLocalizar(QObject* parent = nullptr);
    ~TModeloLocalizar() override;

    // Starts a search: the columns of its target and its first page.
    void Pesquisar(std::unique_ptr<TPesquisaLocalizar> pesquisa);
    // No search: the columns of the target and no row.
    void Limpar(TAlvoLocalizar alvo);
    const TRecInscricao& Resultado(int linha) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

private:
    std::unique_ptr<TPesquisaLocalizar> FPesquisa;
    std::vector<TLinhaLocalizar> FLinhas;
    QStringList FCabecalhos;
    bool FFim = true; // the last page read was short: nothing more to fetch
};
