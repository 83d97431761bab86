#pragma once

#include "app/ConfirmacaoSaldo.h"
#include "exchange/TArqCargaSaldo.h"
#include "exchange/TTarefa.h"

#include <QAbstractTableModel>
#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableView;
class TContexto;

// The bonds whose loaded balance waits for the user, one row per bond (its
// first waiting account), each with a check box.
class TModeloConfirmaSaldo : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloConfirmaSaldo(const QList<TContaCarregada>& pendentes, QObject* pai = nullptr);

    QList<TContaCarregada> Marcadas() const;
    int QuantidadeMarcadas() const;
    void MarcarTodas(bool marcar);
    void Alternar(int linha);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    void sort(int coluna, Qt::SortOrder ordem) override;

signals:
    void MarcacaoMudou();

private:
    QList<TContaCarregada> FLinhas;
    QList<bool> FMarcadas;
};

// "Confirmação de Atualização de Saldo Rescisório": the balances of workers
// whose movement is closed or under way are stored only for the rows the
// user checks.
class TfrmConfirmaSaldo : public QDialog {
    Q_OBJECT
public:
    using TDesfecho = TDesfechoConfirmacao;

    // `retornoPendente`: the request the load left to be marked as returned.
    TfrmConfirmaSaldo(TContexto& contexto, const QList<TContaCarregada>& pendentes, const QString& retornoPendente = {},
                      QWidget* pai = nullptr);

    TDesfecho Desfecho() const { return FDesfecho; }
    void Salvar();
    // Closed without a save: the request is still returned.
    void Recusar();

    TModeloConfirmaSaldo* Modelo() const { return FModelo; }
    QCheckBox* SelecionarTodas() const { return FTodas; }

private:
    TContexto& FContexto;
    QString FRetornoPendente;
    TModeloConfirmaSaldo* FModelo;
    QTableView* FGrade;
    QCheckBox* FTodas;
    QPushButton *FSalvar, *FCancelar;
    TDesfecho FDesfecho = TDesfecho::Cancelado;
};

// The completion of a balance load on the main thread: the confirmation of
// the waiting balances, the rebuilt tree and the outcome's messages.
void ConcluirCargaSaldo(TContexto& contexto, const TArqCargaSaldo& carga, TResultadoTarefa resultado, QWidget* pai);
