/*
 * Builds the pieces the consultation windows share. A grid shows a model through a sorting proxy
 * that orders by each cell's stored value, and the row helpers map between the grid's rows and the
 * model's rows so callers always work with model rows. The cell helpers pair the displayed text
 * with a raw value to sort by, and the rest lays out the read-only company group, the button row
 * and the "select all" box tied to a grid's selection.
 */
#include "ui/GradesConsulta.h"

#include "util/TUtilitarios.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>

using U = TUtilitarios;

// Read-only, whole-row selection and sorting by header clicks; the ordering itself comes from the
// model given, such as the proxy of OrdemConsulta.
QTableView* GradeConsulta(QAbstractItemModel* modelo, QWidget* pai, bool multipla)
{
    auto* grade = new QTableView(pai);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(multipla ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSortingEnabled(true);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

QSortFilterProxyModel* OrdemConsulta(TModeloTabela* modelo)
{
    // Parented to the table model, so it is deleted with it; sorting by ValorRole orders dates and
    // amounts by their values, not by their text.
    auto* ordem = new QSortFilterProxyModel(modelo);
    ordem->setSourceModel(modelo);
    ordem->setSortRole(TModeloTabela::ValorRole);
    return ordem;
}

int LinhaAtual(const QTableView* grade, const QSortFilterProxyModel* ordem)
{
    const QModelIndex atual = grade->currentIndex();
    // Sorting reorders the view, so the view row is mapped back: after a descending sort, view row
    // 0 may be model row 9.
    return atual.isValid() ? ordem->mapToSource(atual).row() : -1;
}

void SelecionarLinha(QTableView* grade, QSortFilterProxyModel* ordem, int linha)
{
    // The reverse mapping, from the model row to where the sorted view shows it.
    const QModelIndex alvo = ordem->mapFromSource(ordem->sourceModel()->index(linha, 0));
    grade->setCurrentIndex(alvo);
    grade->selectRow(alvo.row());
}

QList<int> LinhasSelecionadas(const QTableView* grade, const QSortFilterProxyModel* ordem)
{
    QList<int> linhas;
    // selectedRows gives one index per fully selected row; sorting the model rows gives callers
    // the same order however the rows were clicked.
    for (const QModelIndex& i : grade->selectionModel()->selectedRows())
        linhas << ordem->mapToSource(i).row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

void AcompanharSelecao(QTableView* grade, QCheckBox* todas)
{
    // clicked comes only from the user, not from the setChecked below, so ticking the box by code
    // does not change the selection again.
    QObject::connect(todas, &QCheckBox::clicked, grade, [grade](bool marcada) {
        grade->clearSelection();
        if (marcada)
            grade->selectAll();
        else if (grade->model()->rowCount() > 0)
            grade->selectRow(0);
    });
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::selectionChanged, todas, [grade, todas] {
        const int linhas = grade->model()->rowCount();
        // An empty grid never shows the box ticked.
        todas->setChecked(linhas > 0 && grade->selectionModel()->selectedRows().size() == linhas);
    });
}

QGroupBox* GrupoDadosEmpresa(QWidget* pai, QLineEdit*& inscricao, QLineEdit*& razao, const QString& titulo)
{
    auto* dados = new QGroupBox(titulo, pai);
    auto* campos = new QFormLayout(dados);
    inscricao = new QLineEdit(dados);
    razao = new QLineEdit(dados);
    // Both fields only show the company; the user cannot edit them.
    inscricao->setReadOnly(true);
    razao->setReadOnly(true);
    campos->addRow(QStringLiteral("Inscrição"), inscricao);
    campos->addRow(QStringLiteral("Razão Social"), razao);
    return dados;
}

QHBoxLayout* LinhaBotoes(std::initializer_list<QPushButton*> botoes)
{
    auto* linha = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right.
    linha->addStretch();
    for (QPushButton* b : botoes)
        linha->addWidget(b);
    return linha;
}

QString InscricaoExibida(int tipo, qint64 inscricao)
{
    // A CNPJ is padded to 14 digits and formatted, e.g. 1234 becomes the CNPJ of "00000000001234";
    // any other type is padded to 12 digits, as "000000001234".
    return tipo == 1 ? U::FormatarCNPJ(QString::number(inscricao).rightJustified(14, u'0'))
                     : QString::number(inscricao).rightJustified(12, u'0');
}

TCelula CelulaInscricao(int tipo, qint64 inscricao)
{
    // Sorted by the raw number, not by the formatted text.
    return {InscricaoExibida(tipo, inscricao), QVariant(qlonglong(inscricao))};
}

TCelula CelulaPIS(qint64 pis)
{
    // The PIS is padded to 11 digits before formatting; its sort value is the raw number.
    return {U::FormatarPIS(QString::number(pis).rightJustified(11, u'0')), QVariant(qlonglong(pis))};
}

TCelula CelulaValor(const Decimal& valor)
{
    // Sorted by the amount in cents, so 10,50 sorts as 1050.
    return {U::FormatarMoeda(valor), QVariant(qlonglong(valor.EmCentavos())), true};
}

TCelula CelulaData(TDateTime data)
{
    // Shown as dd/MM/yyyy and sorted by the date's numeric value.
    return {U::FormatarData(QStringLiteral("dd/MM/yyyy"), true, data), QVariant(double(data))};
}
