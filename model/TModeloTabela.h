#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

// One cell of a listing: the text shown and the value it sorts and is
// searched by (the stored value: a number, a date, a name).
struct TCelula {
    QString Texto;
    QVariant Valor;
    bool Direita = false; // amounts
};

// A read-only listing grid of the consultation windows. Each row may carry
// the caller's key (Qt::UserRole + 1 of column 0); sorting goes through a
// proxy on ValorRole.
class TModeloTabela : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ValorRole = Qt::UserRole;

    explicit TModeloTabela(QStringList titulos, QObject* pai = nullptr);

    void Definir(QList<QList<TCelula>> linhas);
    void RemoverLinha(int linha);
    void DefinirCelula(int linha, int coluna, const TCelula& celula);
    const TCelula& Celula(int linha, int coluna) const { return FLinhas[linha][coluna]; }

    // The first row whose column holds the value: equal numbers, or for text
    // equal or (parcial) contained, case ignored; -1 when none.
    int Procurar(int coluna, const QString& valor, bool parcial) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList FTitulos;
    QList<QList<TCelula>> FLinhas;
};
