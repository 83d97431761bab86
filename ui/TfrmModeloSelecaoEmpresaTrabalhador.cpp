/*
 * Builds a selection dialog over the companies in a TEmpresa. Preencher walks the dataset and
 * fills a table model with one row per company, shown through a sort proxy in a grid with a
 * "select all" check box. Clicking a header sorts the grid, records the matching report order and
 * unchecks "select all". Selecionadas maps the selected rows back to the model and decodes type
 * and inscription from the stored cells. MontarBotoes is for descendants: they append their
 * buttons to FBotoes before calling it, and Fechar is placed after them.
 */
#include "ui/TfrmModeloSelecaoEmpresaTrabalhador.h"

#include "model/TEmpresa.h"
#include "model/TModeloTabela.h"
#include "ui/GradesConsulta.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column positions in the model; ColTipo is hidden but keeps the type for Selecionadas.
enum { ColInscricao, ColRazao, ColTipo };

// Above this many rows the grid shows its scroll bar; the name gives it room.
constexpr int LinhasSemRolagem = 16;

// The inscription cell sorts by type, then inscription (at most 14 digits).
constexpr qint64 ChaveTipo = 100000000000000LL;

} // namespace

TfrmModeloSelecaoEmpresaTrabalhador::TfrmModeloSelecaoEmpresaTrabalhador(TEmpresa& empresas, QWidget* pai)
    : QDialog(pai), FEmpresas(empresas)
{
    setObjectName(QStringLiteral("frmModeloSelecaoEmpresaTrabalhador"));
    setWindowTitle(QStringLiteral("Selecionar Empresa"));
    FModelo = new TModeloTabela({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Tipo")},
                                this);
    // The proxy is kept because SelecionarLinha and LinhasSelecionadas take it together with the
    // grid.
    FOrdemGrade = OrdemConsulta(FModelo);
    auto* pagina = new QTabWidget(this);
    auto* empresa = new QWidget(pagina);
    FGrade = GradeConsulta(FOrdemGrade, empresa, true);
    FGrade->setObjectName(QStringLiteral("grdEmpresas"));
    FGrade->setColumnHidden(ColTipo, true);
    FGrade->setColumnWidth(ColInscricao, 150);
    // Section -1 shows no sort indicator at first; one appears once a header is clicked.
    FGrade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    FGrade->horizontalHeader()->setSortIndicatorShown(true);
    FTodas = new QCheckBox(QStringLiteral("&Selecionar Todas"), empresa);
    FTodas->setObjectName(QStringLiteral("chkSelecionarTodas"));
    AcompanharSelecao(FGrade, FTodas);
    auto* coluna = new QVBoxLayout(empresa);
    coluna->addWidget(FGrade);
    coluna->addWidget(FTodas);
    pagina->addTab(empresa, QStringLiteral("Empresa"));

    FFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    FFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(FFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FGrade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmModeloSelecaoEmpresaTrabalhador::Ordenar);
    FLayout = new QVBoxLayout(this);
    FLayout->addWidget(pagina);
    resize(680, 480);
}

void TfrmModeloSelecaoEmpresaTrabalhador::MontarBotoes()
{
    // Fechar is appended after whatever a descendant put in FBotoes, so it ends the row.
    FBotoes << FFechar;
    auto* linha = new QHBoxLayout;
    // The stretch pushes the buttons to the right edge.
    linha->addStretch();
    for (QPushButton* b : FBotoes)
        linha->addWidget(b);
    FLayout->addLayout(linha);
}

bool TfrmModeloSelecaoEmpresaTrabalhador::Preencher()
{
    QList<QList<TCelula>> linhas;
    // Walks the caller's dataset from its first record and leaves its cursor at the end.
    for (FEmpresas.Primeiro(); !FEmpresas.Fim(); FEmpresas.Proximo()) {
        FEmpresas.CarregarCampos();
        const int tipo = FEmpresas.TipoInscricao;
        const qint64 inscricao = FEmpresas.InscricaoNumero();
        // Sorting the inscription column puts the CNPJs before the CEIs.
        TCelula celula = CelulaInscricao(tipo, inscricao);
        // Packs type over inscription: type 1 with inscription 12345678000195 gives
        // 112345678000195, so a lower type sorts first and inscriptions are ordered within each
        // type.
        celula.Valor = qlonglong(tipo * ChaveTipo + inscricao);
        linhas << QList<TCelula>{celula, {FEmpresas.RazaoSocial, FEmpresas.RazaoSocial}, {QString::number(tipo), tipo}};
    }
    FModelo->Definir(linhas);
    // For example, 17 rows give the name column 444 pixels, while 16 or fewer give it 460.
    FGrade->setColumnWidth(ColRazao, linhas.size() > LinhasSemRolagem ? 444 : 460);
    FGrade->clearSelection();
    // An empty list leaves nothing selected and makes Preencher return false.
    if (!linhas.isEmpty())
        SelecionarLinha(FGrade, FOrdemGrade, 0);
    return !linhas.isEmpty();
}

QList<QPair<int, qint64>> TfrmModeloSelecaoEmpresaTrabalhador::Selecionadas() const
{
    QList<QPair<int, qint64>> empresas;
    // The inscription is the remainder modulo ChaveTipo: 112345678000195 gives back
    // 12345678000195, while the type is read from the hidden column.
    for (const int linha : LinhasSelecionadas(FGrade, FOrdemGrade))
        empresas << QPair<int, qint64>(FModelo->Celula(linha, ColTipo).Valor.toInt(),
                                       FModelo->Celula(linha, ColInscricao).Valor.toLongLong() % ChaveTipo);
    return empresas;
}

void TfrmModeloSelecaoEmpresaTrabalhador::Ordenar(int coluna)
{
    // Only the inscription header orders the report by inscription; any other column gives Nome.
    // Every header click also unchecks "select all".
    FOrdem = coluna == ColInscricao ? TOrdemEmpresas::Inscricao : TOrdemEmpresas::Nome;
    FTodas->setChecked(false);
}
