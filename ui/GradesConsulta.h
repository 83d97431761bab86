#pragma once

#include "model/TModeloTabela.h"
#include "util/Datas.h"
#include "util/Decimal.h"

#include <initializer_list>

class QAbstractItemModel;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

// The pieces the consultation windows share: their grids, sorted through a
// proxy on the stored values, and the cells of inscriptions, amounts and dates.
QTableView* GradeConsulta(QAbstractItemModel* modelo, QWidget* pai, bool multipla = false);
QSortFilterProxyModel* OrdemConsulta(TModeloTabela* modelo);
// The model row of the grid's current row; -1 when there is none.
int LinhaAtual(const QTableView* grade, const QSortFilterProxyModel* ordem);
void SelecionarLinha(QTableView* grade, QSortFilterProxyModel* ordem, int linha);
// The model rows of a multi-selection grid's selected rows, ascending.
QList<int> LinhasSelecionadas(const QTableView* grade, const QSortFilterProxyModel* ordem);
// A "Selecionar Todas" box over a multi-selection grid: ticking selects every
// row, unticking only the first; the box is ticked exactly while every row is.
void AcompanharSelecao(QTableView* grade, QCheckBox* todas);

// The read-only group " Dados da Empresa " of a worker tab (or another party's, by its title).
QGroupBox* GrupoDadosEmpresa(QWidget* pai, QLineEdit*& inscricao, QLineEdit*& razao,
                             const QString& titulo = QStringLiteral(" Dados da Empresa "));
// The window's buttons, on the right.
QHBoxLayout* LinhaBotoes(std::initializer_list<QPushButton*> botoes);

QString InscricaoExibida(int tipo, qint64 inscricao);
TCelula CelulaInscricao(int tipo, qint64 inscricao);
TCelula CelulaPIS(qint64 pis);
TCelula CelulaValor(const Decimal& valor);
TCelula CelulaData(TDateTime data);
