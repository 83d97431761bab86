#pragma once

#include "exchange/TTarefa.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>

class QPushButton;
class QTableView;
class TContexto;

// The files of a mailbox listing: name, generation date and the message
// identifier (a third column the view hides).
class TModeloArquivosDisponiveis : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TLinha {
        QString Nome, Data, Identificador;
    };
    using QAbstractTableModel::QAbstractTableModel;

    // One row per triple of lines (identifier, name, date); an incomplete triple is left out.
    void Definir(const QStringList& lista);
    void Limpar();
    const TLinha& Linha(int linha) const { return FLinhas.at(linha); }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QList<TLinha> FLinhas;
};

// The files of one kind waiting in the mailbox, and their load: balances
// (mode 2), key occurrences (3) or processed guides (4). With the switch
// SelecionaArquivo "N" the fixed local file stands in for the listing and
// nothing is fetched or removed. Enter loads the chosen file, Escape closes.
class TfrmArquivosDisponiveis : public QDialog {
    Q_OBJECT
public:
    TfrmArquivosDisponiveis(TContexto& contexto, TModoTarefa modo, QWidget* pai = nullptr);

    // Opens the dialog of a mode from the main window; when nothing is waiting
    // it says so instead.
    static void Abrir(TContexto& contexto, TModoTarefa modo, QWidget* pai);

    // Fills the grid; false when the mailbox has nothing of this kind.
    bool ListarArquivos();
    void Importar();
    void Excluir();

    TModeloArquivosDisponiveis* Modelo() const { return FModelo; }
    QTableView* Grade() const { return FGrade; }
    QPushButton* BotaoImportar() const { return FImportar; }
    QPushButton* BotaoExcluir() const { return FExcluir; }

private:
    TContexto& FContexto;
    TModoTarefa FModo;
    TModeloArquivosDisponiveis* FModelo;
    QTableView* FGrade;
    QPushButton* FImportar;
    QPushButton* FExcluir;
    QPushButton* FFechar;

    bool Local() const;
    int LinhaEscolhida() const;
    void Habilitar(bool ligar);
    void Carregar(const TModeloArquivosDisponiveis::TLinha& linha);
    void Atualizar();
};
