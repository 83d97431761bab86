#pragma once

#include "model/TModeloTabela.h"
#include "util/Datas.h"
#include "util/Decimal.h"

#include <initializer_list>

class QAbstractItemModel;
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

// The read-only group " Dados da Empresa " of a worker tab.
QGroupBox* GrupoDadosEmpresa(QWidget* pai, QLineEdit*& inscricao, QLineEdit*& razao);
// The window's buttons, on the right.
QHBoxLayout* LinhaBotoes(std::initializer_list<QPushButton*> botoes);

QString InscricaoExibida(int tipo, qint64 inscricao);
TCelula CelulaInscricao(int tipo, qint64 inscricao);
TCelula CelulaPIS(qint64 pis);
TCelula CelulaValor(const Decimal& valor);
TCelula CelulaData(TDateTime data);
