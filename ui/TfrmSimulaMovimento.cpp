/*
 * Shows a DRAV calculation simulation in two tabs: a sortable grid of the simulated companies and,
 * for the company current there, a grid of its workers. The constructor builds both models behind
 * sort proxies and then fills the company grid. A tab change or a double click on a company fills
 * the worker tab from FSimulacao.Empresas. Detalhes hands the workers' keys, in the grid's order,
 * plus the current row to TfrmDetalhesRecolEmp. FEmpresa points into FSimulacao, which the dialog
 * owns and only reads after construction.
 */
#include "ui/TfrmSimulaMovimento.h"

#include "app/TContexto.h"
#include "model/TModeloTabela.h"
#include "ui/GradesConsulta.h"
#include "ui/TfrmDetalhesRecolEmp.h"
#include "util/TUtilitarios.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using U = TUtilitarios;

namespace {

// Column positions of each grid. They must match the order of the header lists given to the models
// in Montar.
enum ColunaEmpresa { EmpInscricao, EmpRazao, EmpData, EmpTotal, EmpTipo };
enum ColunaTrabalhador { TrbPIS, TrbNome, TrbAdmissao, TrbValor };

// The inscription sorts by the inscription type first, then by itself.
TCelula InscricaoOrdenada(int tipo, qint64 inscricao)
{
    TCelula c = CelulaInscricao(tipo, inscricao);
    // The display stays the formatted inscription; only the sort value is replaced. Type 1 with
    // inscription 12345 sorts as 100000000012345, ahead of every type 2, as long as inscriptions
    // stay below 10^14.
    c.Valor = QVariant(qlonglong(tipo) * 100000000000000LL + inscricao);
    return c;
}

// Names are both shown and sorted trimmed and upper-cased.
QString Maiusculas(const QString& texto) { return texto.trimmed().toUpper(); }

} // namespace

TfrmSimulaMovimento::TfrmSimulaMovimento(TContexto& contexto, TSimulacao simulacao, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FSimulacao(std::move(simulacao))
{
    setObjectName(QStringLiteral("frmSimulaMovimento"));
    setWindowTitle(QStringLiteral("Simulação de Cálculo DRAV"));
    Montar();
    MostrarEmpresas();
}

void TfrmSimulaMovimento::Montar()
{
    FModeloEmpresas = new TModeloTabela({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                         QStringLiteral("Data Prevista Pgto"), QStringLiteral("Valor a Recolher"),
                                         QStringLiteral("Tipo")},
                                        this);
    FModeloTrabalhadores = new TModeloTabela(
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Valor")},
        this);
    FOrdemEmpresas = OrdemConsulta(FModeloEmpresas);
    FOrdemTrabalhadores = OrdemConsulta(FModeloTrabalhadores);
    FAbas = new QTabWidget(this);
    FGradeEmpresas = GradeConsulta(FOrdemEmpresas, this);
    FGradeEmpresas->setObjectName(QStringLiteral("grdEmpresas"));
    // The Tipo column only carries data and is never shown.
    FGradeEmpresas->setColumnHidden(EmpTipo, true);
    FGradeEmpresas->setColumnWidth(EmpInscricao, 150);
    FGradeEmpresas->setColumnWidth(EmpRazao, 300);
    FGradeEmpresas->setColumnWidth(EmpData, 130);
    FAbas->addTab(FGradeEmpresas, QStringLiteral("Empresa"));

    auto* trabalhador = new QWidget(this);
    QGroupBox* dados = GrupoDadosEmpresa(trabalhador, FInscricao, FRazao);
    dados->setTitle(QStringLiteral(" Empresa "));
    FGradeTrabalhadores = GradeConsulta(FOrdemTrabalhadores, trabalhador);
    FGradeTrabalhadores->setObjectName(QStringLiteral("grdTrabalhadores"));
    FGradeTrabalhadores->setColumnWidth(TrbPIS, 120);
    FGradeTrabalhadores->setColumnWidth(TrbNome, 300);
    auto* coluna = new QVBoxLayout(trabalhador);
    coluna->addWidget(dados);
    coluna->addWidget(FGradeTrabalhadores);
    FAbas->addTab(trabalhador, QStringLiteral("Trabalhador"));

    FDetalhes = new QPushButton(QStringLiteral("&Detalhes"), this);
    FDetalhes->setObjectName(QStringLiteral("btnDetalhes"));
    FDetalhes->hide();
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAbas);
    layout->addLayout(LinhaBotoes({FDetalhes, fechar}));
    resize(760, 460);

    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FDetalhes, &QPushButton::clicked, this, &TfrmSimulaMovimento::Detalhes);
    connect(FAbas, &QTabWidget::currentChanged, this, &TfrmSimulaMovimento::AbaMudou);
    // A double click on a company only switches tabs, and AbaMudou then fills the worker tab. With
    // no companies the tab is left alone.
    connect(FGradeEmpresas, &QTableView::doubleClicked, this, [this] {
        if (FModeloEmpresas->rowCount() > 0)
            FAbas->setCurrentIndex(1);
    });
}

void TfrmSimulaMovimento::MostrarEmpresas()
{
    // Every company shares the simulation's payment date, formatted once. Its cell sorts by the
    // raw date value.
    const QString pagamento = U::FormatarData(QStringLiteral("dd/MM/yyyy"), true, FSimulacao.DataPagamento);
    QList<QList<TCelula>> linhas;
    for (const TEmpresaSimulada& e : FSimulacao.Empresas) {
        TCelula data{pagamento, QVariant(double(FSimulacao.DataPagamento))};
        linhas << QList<TCelula>{InscricaoOrdenada(e.TipoInscricao, e.Inscricao),
                                 {Maiusculas(e.Nome), Maiusculas(e.Nome)},
                                 data,
                                 CelulaValor(e.Total),
                                 {QString::number(e.TipoInscricao), e.TipoInscricao}};
    }
    FModeloEmpresas->Definir(linhas);
    // Rows start ordered by inscription, type first. The first shown row is made current so the
    // worker tab always has a company when there are any.
    FGradeEmpresas->sortByColumn(EmpInscricao, Qt::AscendingOrder);
    if (!linhas.isEmpty())
        SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, 0);
}

void TfrmSimulaMovimento::MostrarTrabalhadores(const TEmpresaSimulada& e)
{
    FEmpresa = &e;
    FInscricao->setText(InscricaoExibida(e.TipoInscricao, e.Inscricao));
    FRazao->setText(Maiusculas(e.Nome));
    QList<QList<TCelula>> linhas;
    for (const TVinculoSimulado& v : e.Vinculos)
        linhas << QList<TCelula>{CelulaPIS(v.Chave.PIS),
                                 {Maiusculas(v.Nome), Maiusculas(v.Nome)},
                                 CelulaData(v.Chave.DataAdmissao),
                                 CelulaValor(v.Total())};
    FModeloTrabalhadores->Definir(linhas);
    // sort(-1) returns the proxy to the model's order, which is the order of the company's
    // Vinculos. The header indicator is cleared to match. Without this, the previous company's
    // sort would carry over.
    FOrdemTrabalhadores->sort(-1);
    FGradeTrabalhadores->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (!linhas.isEmpty())
        SelecionarLinha(FGradeTrabalhadores, FOrdemTrabalhadores, 0);
}

// Every tab change shows or hides "&Detalhes"; the worker tab shows the selected company's workers.
void TfrmSimulaMovimento::AbaMudou(int aba)
{
    FDetalhes->setVisible(aba == 1);
    if (aba != 1)
        return;
    // The company row, mapped through the proxy, indexes FSimulacao.Empresas because the model was
    // filled in that order. With no current company the dialog falls back to the first tab.
    const int linha = LinhaAtual(FGradeEmpresas, FOrdemEmpresas);
    if (linha < 0) {
        FAbas->setCurrentIndex(0);
        return;
    }
    MostrarTrabalhadores(FSimulacao.Empresas[static_cast<size_t>(linha)]);
}

QList<TChaveVinculo> TfrmSimulaMovimento::TrabalhadoresNaOrdem() const
{
    QList<TChaveVinculo> chaves;
    if (!FEmpresa)
        return chaves;
    // Each proxy row is mapped to its source row, which is also the index into FEmpresa->Vinculos.
    // The keys therefore come out in the order the grid shows.
    for (int i = 0; i < FOrdemTrabalhadores->rowCount(); ++i)
        chaves << FEmpresa
                      ->Vinculos[static_cast<size_t>(
                          FOrdemTrabalhadores->mapToSource(FOrdemTrabalhadores->index(i, 0)).row())]
                      .Chave;
    return chaves;
}

int TfrmSimulaMovimento::TrabalhadorSelecionado() const
{
    const QModelIndex atual = FGradeTrabalhadores->currentIndex();
    // This is the grid's proxy row, the same numbering TrabalhadoresNaOrdem uses, so it indexes
    // that list.
    return atual.isValid() ? atual.row() : -1;
}

void TfrmSimulaMovimento::Detalhes()
{
    const int atual = TrabalhadorSelecionado();
    if (atual < 0)
        return;
    TfrmDetalhesRecolEmp detalhes(FContexto, TrabalhadoresNaOrdem(), atual, this);
    // The details window opens only when PreencherDetalhes reports it has something to show.
    if (detalhes.PreencherDetalhes())
        detalhes.exec();
}
