#pragma once

#include "exchange/TSolicitacaoSaldoRecisorio.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TContexto;

// The rows of one list of the request window: companies (inscription and
// name) or workers (state picture, PIS, name, admission, category). Rows move
// between two such lists; each list sorts by a clicked heading.
class TModeloListaSaldo : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class TTipo { Empresa, Trabalhador };
    explicit TModeloListaSaldo(TTipo tipo, QObject* pai = nullptr) : QAbstractTableModel(pai), FTipo(tipo) {}

    void Definir(const QList<TTrabalhadorSolicitado>& linhas);
    const QList<TTrabalhadorSolicitado>& Linhas() const { return FLinhas; }
    // Takes the rows out (the given ones, in any order) and returns them.
    QList<TTrabalhadorSolicitado> Retirar(QList<int> linhas);
    void Acrescentar(const QList<TTrabalhadorSolicitado>& linhas);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    void sort(int coluna, Qt::SortOrder ordem) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indices) const override;
    bool dropMimeData(const QMimeData* dados, Qt::DropAction acao, int linha, int coluna,
                      const QModelIndex& pai) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

signals:
    // A drop asks the window to move the other list's selected rows here.
    void PedidoMover(TModeloListaSaldo* destino);

private:
    TTipo FTipo;
    QList<TTrabalhadorSolicitado> FLinhas;
};

// "Solicitação de Arquivo de Saldo Rescisório": the user picks companies and,
// for a company, its workers; "&Solicitar" sends the request for them (all
// workers of a company never opened on the second tab).
class TfrmSolicitacaoIS : public QDialog {
    Q_OBJECT
public:
    TfrmSolicitacaoIS(TContexto& contexto, QWidget* pai = nullptr);

    // Whether there is anything to request: the tree shows more than its root
    // and a company has bonds.
    bool TemDados() const;
    void Solicitar();

    QTabWidget* Abas() const { return FAbas; }
    TModeloListaSaldo* EmpresasDisponiveis() const { return FEmpresasDisp; }
    TModeloListaSaldo* EmpresasSelecionadas() const { return FEmpresasSel; }
    TModeloListaSaldo* TrabalhadoresDisponiveis() const { return FTrabDisp; }
    TModeloListaSaldo* TrabalhadoresSelecionados() const { return FTrabSel; }
    QTableView* GradeEmpresasSelecionadas() const { return FGradeEmpresasSel; }

private:
    struct TListasEmpresa {
        QList<TTrabalhadorSolicitado> Disponiveis, Selecionados;
    };

    TContexto& FContexto;
    QTabWidget* FAbas;
    TModeloListaSaldo *FEmpresasDisp, *FEmpresasSel, *FTrabDisp, *FTrabSel;
    QTableView *FGradeEmpresasDisp, *FGradeEmpresasSel, *FGradeTrabDisp, *FGradeTrabSel;
    QLineEdit *FInscricao, *FRazaoSocial;
    QPushButton *FSolicitar, *FFechar;
    QHash<QString, TListasEmpresa> FListas; // by inscription, for the companies opened
    QString FEmpresaAberta;
    int FAbaAtual = 0;

    QWidget* CriarPar(TModeloListaSaldo* disponiveis, TModeloListaSaldo* selecionados, QTableView*& gradeDisp,
                      QTableView*& gradeSel, const QString& rotuloSel, const QString& dica, const QStringList& dicas);
    void Mover(QTableView* origem, TModeloListaSaldo* de, TModeloListaSaldo* para, bool todos);
    void GuardarEmpresaAberta();
    void MudarAba(int aba);
    bool AbrirEmpresa();
    QList<TTrabalhadorSolicitado> Trabalhadores(const TTrabalhadorSolicitado& empresa);
};

// The main window's command: opens the request window modally, or tells
// "SS0088" when there is nothing to request.
void AbrirSolicitacaoSaldo(TContexto& contexto, QWidget* pai);
