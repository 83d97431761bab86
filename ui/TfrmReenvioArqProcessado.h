#pragma once

#include "exchange/TSolicitacaoReenvio.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TCampoInscricao;
class TContexto;
class TEditData;
class TEditMascara;

// The guides listed for a resend request: inscription, payment date and
// typeable line, in the order they were added.
class TModeloGuiasReenvio : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    const QList<TGuiaReenvio>& Guias() const { return FGuias; }
    void Acrescentar(const TGuiaReenvio& guia);
    void Limpar();

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QList<TGuiaReenvio> FGuias;
};

// "Solicitação de Reenvio de Guias Processadas na VORNA": the user lists paid
// guides by company, payment date and typeable line; "&Solicitar" sends the
// request for all of them.
class TfrmReenvioArqProcessado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReenvioArqProcessado(TContexto& contexto, QWidget* pai = nullptr);

    // Checks the fields and adds their guide to the list; false (with the
    // message shown and the focus on the field) when a check fails.
    bool Incluir();
    // Sends the request of the listed guides; the list is emptied when the
    // operator took it.
    bool Solicitar();

    QComboBox* Tipo() const { return FTipo; }
    TEditMascara* Inscricao() const { return FInscricao; }
    TEditData* DataPagamento() const { return FData; }
    const std::array<QLineEdit*, 8>& CamposLinha() const { return FLinha; }
    TModeloGuiasReenvio* Modelo() const { return FModelo; }

private:
    TContexto& FContexto;
    QComboBox* FTipo;
    TEditMascara* FInscricao;
    TCampoInscricao* FCampoInscricao;
    TEditData* FData;
    std::array<QLineEdit*, 8> FLinha{};
    TModeloGuiasReenvio* FModelo;
    QTableView* FGrade;
    QPushButton *FIncluir, *FSolicitar, *FFechar;

    QWidget* CriarLinhaDigitavel();
    void AvancarQuandoCheio(QLineEdit* campo, QWidget* proximo);
    void LimparCampos();
    QWidget* CampoDoCodigo(const QString& codigo) const;
};

// The main window's command "&Solicitar" → "&Reenvio de Guias &Processadas na VORNA".
void AbrirSolicitacaoReenvio(TContexto& contexto, QWidget* pai);
