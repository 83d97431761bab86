#pragma once

#include "model/TArvore.h"

#include <QAbstractItemModel>
#include <exception>
#include <functional>

// The navigation tree as an item model: one column, rows read straight from
// the tree's nodes, already in alphabetical order. Nothing is copied per node,
// so a view over tens of thousands of bonds only touches the rows it shows;
// a company's workers are read when the view first opens it (fetchMore).
class TModeloArvore : public QAbstractItemModel, private TObservadorArvore {
    Q_OBJECT
public:
    enum Papel { PapelImagem = Qt::UserRole + 1, PapelNivel, PapelTipo, PapelEstado };

    explicit TModeloArvore(TArvore& arvore, QObject* parent = nullptr);
    ~TModeloArvore() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QModelIndex IndiceDoNo(const TNoArvore* no) const;
    static TNoArvore* NoDoIndice(const QModelIndex& indice);
    TArvore& Arvore() const { return FArvore; }
    // The view asks for a company's workers from inside its own event
    // handling: a failure to read them goes here, not through the view.
    std::function<void(const std::exception&)> AoFalharLeitura;

private:
    TArvore& FArvore;

    const TNoArvore* NoOuTopo(const QModelIndex& indice) const;

    void AntesReiniciar() override;
    void DepoisReiniciar() override;
    void AntesInserir(TNoArvore* pai, int primeira, int ultima) override;
    void DepoisInserir() override;
    void AntesRemover(TNoArvore* pai, int linha) override;
    void DepoisRemover() override;
    void AntesMover(TNoArvore* pai, int origem, int destino) override;
    void DepoisMover() override;
    void NoAlterado(TNoArvore* no) override;
};
