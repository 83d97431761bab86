#pragma once

#include "model/TChaveVinculo.h"
#include "ui/TFramePadrao.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class TContexto;
class TEditValor;
struct TRecArvore;

// The balance complement form (a worker node of the movement tab): the
// bond's complements, one list per kind, added and deleted at once, and the
// totals that make up the base of the fine.
class TfrmDadosComplementares : public TFramePadrao {
    Q_OBJECT
public:
    explicit TfrmDadosComplementares(TContexto& contexto, QWidget* parent = nullptr);

    void Carregar(const TRecArvore& registro, const QString& empresa, const QString& trabalhador);
    void Exibir() override;
    // "Excl&uir" of the active page's selected complement.
    void Excluir() override;
    // "&Salvar" stores nothing (every complement is stored at once): it simulates the bond.
    void Salvar() override;
    // "&Novo Complemento": the competence dialog, then the store.
    void Adicionar();
    // Stores a competence typed in the dialog (month, year, remuneration) on the active page.
    void IncluirValor(const QString& mes, const QString& ano, const QString& remuneracao);
    // Whether a complement of an open bond can be deleted (the delete command follows it).
    bool ComplementoSelecionado() const;
    int PaginaAtiva() const;
    QTableView* Grade(int pagina) const;

    QLabel* lblEmpresa;
    QLabel* lblTrabalhador;
    QTabWidget* pgcComplemento;
    QPushButton* btnAdicionar;
    QLineEdit* edtSaldo;
    QLineEdit* edtTotal[3];
    QLineEdit* edtRecolhimento;
    QLineEdit* edtSaldoTotal;
    QLabel* lblInformacao;

signals:
    // "&Simulação" or "&Salvar": the main window's simulation of the bond.
    void SimulacaoPedida();

private:
    TContexto& FContexto;
    TChaveVinculo FChave;
    int FEstado = 0;
    QStandardItemModel* FModelos[3];
    QLabel* FRotuloRecolhimento;

    void MudarPagina();
    void AplicarRegraExclusao();
};

// "Adicionar Competência": month, year and remuneration of a new complement,
// checked by the model before the dialog closes.
class TdlgCompetencia : public QDialog {
    Q_OBJECT
public:
    TdlgCompetencia(TContexto& contexto, const TChaveVinculo& chave, const QString& numero, const QString& prefixo,
                    QWidget* parent = nullptr);

    QComboBox* cmbMes;
    QComboBox* cmbAno;
    TEditValor* edtRemuneracao;

    void Salvar();

private:
    TContexto& FContexto;
    TChaveVinculo FChave;
    QString FNumero;
    QString FPrefixo;
};
