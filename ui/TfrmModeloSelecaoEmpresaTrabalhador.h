#pragma once

#include "reports/TRelCadastro.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QVBoxLayout;
class TEmpresa;
class TModeloTabela;

// "Selecionar Empresa": the companies the caller loaded, one per row, from
// which the user picks those a report is about. Sorting by a column header
// also sets the order of the companies in the report.
class TfrmModeloSelecaoEmpresaTrabalhador : public QDialog {
    Q_OBJECT
public:
    TfrmModeloSelecaoEmpresaTrabalhador(TEmpresa& empresas, QWidget* pai = nullptr);

    // One row per loaded company; whether there is at least one.
    bool Preencher();
    // The (type, inscription) of the selected rows.
    QList<QPair<int, qint64>> Selecionadas() const;
    TOrdemEmpresas OrdemRelatorio() const { return FOrdem; }

    QTableView* Grade() const { return FGrade; }
    QCheckBox* SelecionarTodas() const { return FTodas; }

protected:
    TEmpresa& FEmpresas;
    QVBoxLayout* FLayout;
    QPushButton* FFechar;
    // The row of buttons, where a descendant adds its own before "&Fechar".
    QList<QPushButton*> FBotoes;
    void MontarBotoes();

private:
    TModeloTabela* FModelo;
    QSortFilterProxyModel* FOrdemGrade;
    QTableView* FGrade;
    QCheckBox* FTodas;
    TOrdemEmpresas FOrdem = TOrdemEmpresas::Nome;

    void Ordenar(int coluna);
};
