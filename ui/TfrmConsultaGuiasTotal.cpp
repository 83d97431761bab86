/*
 * Lists the payment guides that match a filter, with the workers of one chosen guide on a second
 * tab, and lets the user find, delete and print them. The same dialog also runs in a selection
 * mode: it is filled from a given guide list, hides the worker tab, Localizar, Excluir and the
 * select-all box, and its Imprimir button becomes Selecionar, returning the chosen guide's
 * LinhaDigitavel. The grids show sort proxies over TModeloTabela models, so every view row is
 * mapped back to a source row, which is also the index into FGuias or FTrabalhadores.
 * AbrirConsultaGuias asks for the filter, opens the window and reports whether anything was
 * deleted.
 */
#include "ui/TfrmConsultaGuiasTotal.h"

#include "app/ComandosConsulta.h"
#include "app/TContexto.h"
#include "model/TModeloTabela.h"
#include "model/TTextoLocalizar.h"
#include "reports/FormatosRelatorio.h"
#include "reports/TRelGuiaTotalizadora.h"
#include "reports/TRelPadraoRecolhimento.h"
#include "ui/GradesConsulta.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "util/TUtilitarios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using U = TUtilitarios;

namespace {

// These values are used as column indices, so their order must match the header lists given to the
// models in Montar.
enum ColunaGuia { GuiPaga, GuiInscricao, GuiRazao, GuiVencimento, GuiValor };
enum ColunaTrabalhador { TrbPIS, TrbNome, TrbAdmissao, TrbValor };

// Cells follow ColunaGuia order; plain text columns pass the same string as both parts of the
// TCelula.
QList<TCelula> LinhaGuia(const TGuiaListada& g)
{
    const QString paga = g.Paga() ? QStringLiteral("S") : QStringLiteral("N");
    return {{paga, paga},
            CelulaInscricao(g.TipoInscricao, g.Inscricao),
            {g.RazaoSocial, g.RazaoSocial},
            CelulaData(g.DataRecolhimento),
            CelulaValor(g.Total)};
}

QList<TCelula> LinhaTrabalhador(const TTrabalhadorGuia& t)
{
    return {CelulaPIS(t.PIS), {t.Nome, t.Nome}, CelulaData(t.DataAdmissao), CelulaValor(t.Total)};
}

void Informar(const char* codigo)
{
    U::MostrarMensagem(QLatin1String(codigo), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

QString Titulo(TFiltroGuias filtro)
{
    const QString base = QStringLiteral("Consulta de Guias");
    if (filtro == TFiltroGuias::Processadas)
        return base + QStringLiteral(" - Guias Processadas ");
    if (filtro == TFiltroGuias::Informativas)
        return base + QStringLiteral(" - Guias Validadas ");
    return base;
}

// Ticks the box exactly when every row of the grid is selected.
void Acompanhar(QTableView* grade, QCheckBox* todas)
{
    // Ticking the box selects every row and unticking it clears the selection.
    QObject::connect(todas, &QCheckBox::clicked, grade, [grade](bool marcada) {
        if (marcada)
            grade->selectAll();
        else
            grade->clearSelection();
    });
    // The tick is recomputed after each selection change. With 3 rows, 3 selected ticks it and 2
    // selected unticks it, and an empty grid never ticks. setChecked does not emit clicked, so
    // this does not re-enter the handler above.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::selectionChanged, todas, [grade, todas] {
        const int linhas = grade->model()->rowCount();
        todas->setChecked(linhas > 0 && grade->selectionModel()->selectedRows().size() == linhas);
    });
}

} // namespace

// Consultation mode; the caller must still call Preencher to load the guides.
TfrmConsultaGuiasTotal::TfrmConsultaGuiasTotal(TContexto& contexto, TFiltroGuias filtro, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FFiltro(filtro), FSelecao(false)
{
    setWindowTitle(Titulo(filtro));
    Montar();
}

// Selection mode, filled at once from the given list, for example the guides that contain one PIS
// in LocalizarPIS.
TfrmConsultaGuiasTotal::TfrmConsultaGuiasTotal(TContexto& contexto, TFiltroGuias filtro,
                                               const QList<TGuiaListada>& guias, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FFiltro(filtro), FSelecao(true)
{
    setWindowTitle(QStringLiteral("Seleção de Consulta de Guias"));
    Montar();
    MostrarGuias(guias);
}

void TfrmConsultaGuiasTotal::Montar()
{
    setObjectName(FSelecao ? QStringLiteral("frmSelecaoConsultaGuias") : QStringLiteral("frmConsultaGuiasTotal"));
    FModeloGuias = new TModeloTabela({QString(), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                      QStringLiteral("Vencimento"), QStringLiteral("Valor")},
                                     this);
    FModeloTrabalhadores = new TModeloTabela(
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Valor")},
        this);
    // Because of the sort proxies, view rows and FGuias indices differ, and every read below goes
    // through mapToSource.
    FOrdemGuias = OrdemConsulta(FModeloGuias);
    FOrdemTrabalhadores = OrdemConsulta(FModeloTrabalhadores);
    FAbas = new QTabWidget(this);

    auto* empresa = new QWidget(this);
    FGradeGuias = GradeConsulta(FOrdemGuias, empresa, !FSelecao);
    FGradeGuias->setColumnWidth(GuiPaga, 24);
    FGradeGuias->setColumnWidth(GuiInscricao, 140); // a whole masked CNPJ
    FGradeGuias->setColumnWidth(GuiRazao, 300);
    FTodasGuias = new QCheckBox(QStringLiteral("&Selecionar Todas"), empresa);
    FTodasGuias->setVisible(!FSelecao);
    auto* colunaEmpresa = new QVBoxLayout(empresa);
    colunaEmpresa->addWidget(FGradeGuias);
    colunaEmpresa->addWidget(FTodasGuias);
    FAbas->addTab(empresa, QStringLiteral("Empresa"));

    auto* trabalhador = new QWidget(this);
    QGroupBox* dados = GrupoDadosEmpresa(trabalhador, FInscricao, FRazao);
    FGradeTrabalhadores = GradeConsulta(FOrdemTrabalhadores, trabalhador, true);
    FGradeTrabalhadores->setColumnWidth(TrbNome, 260);
    FTodosTrabalhadores = new QCheckBox(QStringLiteral("&Selecionar Todos"), trabalhador);
    auto* colunaTrabalhador = new QVBoxLayout(trabalhador);
    colunaTrabalhador->addWidget(dados);
    colunaTrabalhador->addWidget(FGradeTrabalhadores);
    colunaTrabalhador->addWidget(FTodosTrabalhadores);
    FAbas->addTab(trabalhador, QStringLiteral("Trabalhador"));
    // Tab 1 is the worker tab; the selection mode never shows it.
    FAbas->setTabVisible(1, !FSelecao);
    // This connects to each grid's selection model, so it has to run after GradeConsulta has
    // attached the proxies.
    Acompanhar(FGradeGuias, FTodasGuias);
    Acompanhar(FGradeTrabalhadores, FTodosTrabalhadores);

    FLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    FExcluir = new QPushButton(QStringLiteral("Excl&uir"), this);
    FImprimir = new QPushButton(FSelecao ? QStringLiteral("&Selecionar") : QStringLiteral("&Imprimir"), this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    FLocalizar->setVisible(!FSelecao);
    FExcluir->setVisible(!FSelecao);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAbas);
    layout->addLayout(LinhaBotoes({FLocalizar, FExcluir, FImprimir, fechar}));
    resize(760, 460);

    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FExcluir, &QPushButton::clicked, this, &TfrmConsultaGuiasTotal::Excluir);
    connect(FLocalizar, &QPushButton::clicked, this, &TfrmConsultaGuiasTotal::Localizar);
    connect(FImprimir, &QPushButton::clicked, this, &TfrmConsultaGuiasTotal::Imprimir);
    connect(FAbas, &QTabWidget::currentChanged, this, &TfrmConsultaGuiasTotal::AbaMudou);
    // In selection mode a double click picks the guide. Otherwise it opens the worker tab, which
    // runs AbaMudou.
    connect(FGradeGuias, &QTableView::doubleClicked, this, [this] {
        if (FSelecao)
            Imprimir();
        else
            FAbas->setCurrentIndex(1);
    });
}

// False when the filter yields no guide, in which case AbrirConsultaGuias shows a message instead
// of the window.
bool TfrmConsultaGuiasTotal::Preencher()
{
    MostrarGuias(ConsultaGuias::Guias(FContexto.Banco(), FFiltro));
    return !FGuias.isEmpty();
}

void TfrmConsultaGuiasTotal::MostrarGuias(const QList<TGuiaListada>& guias)
{
    FGuias = guias;
    // FGuias was replaced, so the worker cache is cleared to force a reload on the next visit to
    // tab 1.
    FCarregada.clear();
    QList<QList<TCelula>> linhas;
    for (const TGuiaListada& g : guias)
        linhas << LinhaGuia(g);
    FModeloGuias->Definir(linhas);
    // The default sort by Inscrição is set only while no sort exists, so a later reload keeps the
    // user's chosen column.
    if (FOrdemGuias->sortColumn() < 0)
        FGradeGuias->sortByColumn(GuiInscricao, Qt::AscendingOrder);
    // Selects the guide shown at the top of the view: proxy row 0 is mapped to its source row.
    if (!FGuias.isEmpty())
        SelecionarLinha(FGradeGuias, FOrdemGuias, FOrdemGuias->mapToSource(FOrdemGuias->index(0, 0)).row());
    AtualizarBotoes();
}

void TfrmConsultaGuiasTotal::AtualizarBotoes()
{
    const bool haLinhas = !FGuias.isEmpty();
    // Deletion is offered only on the company tab.
    FExcluir->setEnabled(haLinhas && FAbas->currentIndex() == 0);
    FImprimir->setEnabled(haLinhas);
    FLocalizar->setEnabled(haLinhas);
}

// Converts the selected view rows into source indices sorted ascending. If the selected view rows
// map to 5 and 2, the result is {2, 5}.
QList<int> TfrmConsultaGuiasTotal::LinhasSelecionadas(QTableView* grade, QSortFilterProxyModel* ordem) const
{
    QList<int> linhas;
    for (const QModelIndex& i : grade->selectionModel()->selectedRows())
        linhas << ordem->mapToSource(i).row();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// The buttons are refreshed first, so they match the tab even when the code below switches back to
// tab 0.
void TfrmConsultaGuiasTotal::AbaMudou(int aba)
{
    AtualizarBotoes();
    if (aba != 1)
        return;
    const QList<int> selecionadas = LinhasSelecionadas(FGradeGuias, FOrdemGuias);
    // Exactly one guide must be selected. setCurrentIndex(0) re-enters AbaMudou with tab 0, which
    // only refreshes the buttons.
    if (selecionadas.size() != 1) {
        FAbas->setCurrentIndex(0);
        Informar("GR0229");
        return;
    }
    const TGuiaListada& g = FGuias[selecionadas[0]];
    // A guide with no workers sends the user back to tab 0 without a message.
    if (g.Trabalhadores == 0) {
        FAbas->setCurrentIndex(0);
        return;
    }
    FInscricao->setText(InscricaoExibida(g.TipoInscricao, g.Inscricao));
    FRazao->setText(g.RazaoSocial);
    // The header fields are always refreshed, but the same guide's workers are not read again.
    if (FCarregada == g.LinhaDigitavel)
        return;
    FTrabalhadores = ConsultaGuias::Trabalhadores(FContexto.Banco(), g.LinhaDigitavel);
    QList<QList<TCelula>> linhas;
    for (const TTrabalhadorGuia& t : FTrabalhadores)
        linhas << LinhaTrabalhador(t);
    FModeloTrabalhadores->Definir(linhas);
    FCarregada = g.LinhaDigitavel;
    // Source row 0 is the first worker in query order, wherever the current sort places it.
    if (!FTrabalhadores.isEmpty())
        SelecionarLinha(FGradeTrabalhadores, FOrdemTrabalhadores, 0);
}

void TfrmConsultaGuiasTotal::Excluir()
{
    // The confirmation is skipped, and nothing happens, when the user is not on tab 0 or no guide
    // is selected.
    const QList<int> selecionadas = LinhasSelecionadas(FGradeGuias, FOrdemGuias);
    // Ask before any transaction opens: "Não" leaves nothing pending.
    if (FAbas->currentIndex() != 0 || selecionadas.isEmpty()
        || U::MostrarMensagem(QStringLiteral("GR0430"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Nao)
            != TResultadoMensagem::Sim)
        return;
    QStringList linhas;
    for (int i : selecionadas)
        linhas << FGuias[i].LinhaDigitavel;
    ComandosConsulta::ExcluirGuias(FContexto.Banco(), linhas);
    // AbrirConsultaGuias reads this flag through Excluiu().
    FExcluiu = true;
    // The view position is taken before the reload. When one guide was deleted, the guide that now
    // sits at that view row gets selected: deleting view row 4 of 10 selects the new row 4. If the
    // deleted guide was the last row, the top row chosen by MostrarGuias stays selected.
    const int posicao = FGradeGuias->currentIndex().row();
    MostrarGuias(ConsultaGuias::Guias(FContexto.Banco(), FFiltro));
    if (selecionadas.size() == 1 && posicao >= 0 && posicao < FOrdemGuias->rowCount()) {
        FGradeGuias->clearSelection();
        SelecionarLinha(FGradeGuias, FOrdemGuias, FOrdemGuias->mapToSource(FOrdemGuias->index(posicao, 0)).row());
    }
}

void TfrmConsultaGuiasTotal::Localizar()
{
    const bool empresa = FAbas->currentIndex() == 0;
    // Dividir splits the search text into Chave and Valor; an empty key ends the search.
    const TTextoLocalizar t = TTextoLocalizar::Dividir(empresa ? LocalizarEmpresa(3, this)
                                                               : LocalizarTrabalhador(this));
    if (t.Chave.isEmpty())
        return;
    // The ChaveLocalizar constants end with a hyphen, so one is appended before the comparisons.
    const QString chave = t.Chave + u'-';
    // A PIS search on the company tab queries the database for guides that contain that worker.
    if (empresa && chave == ChaveLocalizar::PIS) {
        LocalizarPIS(U::TextoParaInt64(U::SomenteDigitos(t.Valor)));
        return;
    }
    // Inscrição and PIS are looked up on their code columns. Every other key goes to the name
    // columns, and only then is the last Procurar argument true.
    const bool exata = chave == ChaveLocalizar::Inscricao || chave == ChaveLocalizar::PIS;
    TModeloTabela* modelo = empresa ? FModeloGuias : FModeloTrabalhadores;
    const int coluna = empresa ? int(exata ? GuiInscricao : GuiRazao) : int(exata ? TrbPIS : TrbNome);
    // Procurar returns a source row, which is what SelecionarLinha takes.
    const int linha = modelo->Procurar(coluna, t.Valor, !exata);
    if (linha < 0) {
        Informar("GR0092");
        return;
    }
    QTableView* grade = empresa ? FGradeGuias : FGradeTrabalhadores;
    grade->clearSelection();
    SelecionarLinha(grade, empresa ? FOrdemGuias : FOrdemTrabalhadores, linha);
}

void TfrmConsultaGuiasTotal::LocalizarPIS(qint64 pis)
{
    // Only guides under the current filter are searched.
    const QList<TGuiaListada> guias = ConsultaGuias::Guias(FContexto.Banco(), FFiltro, pis);
    if (guias.isEmpty()) {
        Informar("GR0092");
        return;
    }
    QString alvo = guias[0].LinhaDigitavel;
    // When several guides contain the PIS, a nested selection-mode dialog lets the user choose
    // one; an empty choice cancels.
    if (guias.size() > 1) {
        TfrmConsultaGuiasTotal selecao(FContexto, FFiltro, guias, this);
        selecao.exec();
        alvo = selecao.Selecionada();
        if (alvo.isEmpty())
            return;
    }
    // The chosen guide may be missing from the loaded list, which ends in the not-found message.
    for (int i = 0; i < FGuias.size(); ++i) {
        if (FGuias[i].LinhaDigitavel != alvo)
            continue;
        FGradeGuias->clearSelection();
        SelecionarLinha(FGradeGuias, FOrdemGuias, i);
        // This path starts on tab 0, so the change emits currentChanged and AbaMudou loads the
        // workers. If that guide has no workers, AbaMudou switches back, and the check below
        // fails.
        FAbas->setCurrentIndex(1);
        const int trabalhador = FModeloTrabalhadores->Procurar(TrbPIS, QString::number(pis), false);
        if (FAbas->currentIndex() == 1 && trabalhador >= 0) {
            FGradeTrabalhadores->clearSelection();
            SelecionarLinha(FGradeTrabalhadores, FOrdemTrabalhadores, trabalhador);
        } else {
            Informar("GR0092");
        }
        return;
    }
    Informar("GR0092");
}

// Only a sort on Razão Social maps to Razao; any other column, or no sort, maps to Inscrição. No
// sort counts as ascending.
TOrdemGuias TfrmConsultaGuiasTotal::OrdemGuias() const
{
    const TColunaGuias campo = FOrdemGuias->sortColumn() == GuiRazao ? TColunaGuias::Razao : TColunaGuias::Inscricao;
    const bool desc = FOrdemGuias->sortColumn() >= 0 && FOrdemGuias->sortOrder() == Qt::DescendingOrder;
    return {campo, desc ? TSentidoOrdem::Decrescente : TSentidoOrdem::Crescente};
}

// Nome and Admissão map to their fields, while Valor or no sort falls back to PIS, ascending when
// unsorted.
TOrdemTrabalhadoresGuia TfrmConsultaGuiasTotal::OrdemTrabalhadores() const
{
    const int coluna = FOrdemTrabalhadores->sortColumn();
    const TColunaTrabalhadoresGuia campo = coluna == TrbNome ? TColunaTrabalhadoresGuia::Nome
        : coluna == TrbAdmissao                              ? TColunaTrabalhadoresGuia::Admissao
                                                             : TColunaTrabalhadoresGuia::PIS;
    const bool desc = coluna >= 0 && FOrdemTrabalhadores->sortOrder() == Qt::DescendingOrder;
    return {campo, desc ? TSentidoOrdem::Decrescente : TSentidoOrdem::Crescente};
}

void TfrmConsultaGuiasTotal::Imprimir()
{
    const QList<int> guias = LinhasSelecionadas(FGradeGuias, FOrdemGuias);
    if (FSelecao) {
        // Selection mode stores the current row's LinhaDigitavel, or an empty string when no row
        // is current, and closes with accept.
        const int linha = LinhaAtual(FGradeGuias, FOrdemGuias);
        FSelecionada = linha >= 0 ? FGuias[linha].LinhaDigitavel : QString();
        accept();
        return;
    }
    TIbxUtils& banco = FContexto.Banco();
    // The window stays disabled while the report is built, and the Reabilitar destructor enables
    // it again on every return path.
    setEnabled(false);
    struct Reabilitar {
        QWidget* janela;
        ~Reabilitar() { janela->setEnabled(true); }
    } reabilitar{this};
    if (FAbas->currentIndex() == 0) {
        TListaGuiasImpressao lista;
        for (int i : guias)
            lista.push_back(
                {FGuias[i].LinhaDigitavel, FGuias[i].Total, FGuias[i].Trabalhadores, FGuias[i].RazaoSocial});
        // Without a selected guide no report is produced.
        if (lista.empty())
            return;
        const TOrdemGuias ordem = OrdemGuias();
        TRelGuiaTotalizadora documento;
        documento.Versao = FormatoRelatorio::LinhaVersao(banco);
        TFonteGuias fonte(banco);
        documento.ImprimirGuias(fonte, lista, ordem);
        TVisualizacaoRelatorio::Mostrar(documento, this);
        return;
    }
    QStringList chaves;
    // When the box is ticked, or no worker is selected, chaves stays empty. Otherwise each
    // selected worker adds a key made of the PIS digits, the admission date in yyyy-MM-dd form and
    // the category number, joined with no separator.
    if (!FTodosTrabalhadores->isChecked())
        for (int i : LinhasSelecionadas(FGradeTrabalhadores, FOrdemTrabalhadores)) {
            const TTrabalhadorGuia& t = FTrabalhadores[i];
            chaves << QString::number(t.PIS) + U::FormatarData(QStringLiteral("yyyy-MM-dd"), false, t.DataAdmissao)
                    + QString::number(t.Categoria);
        }
    TRelPadraoRecolhimento demonstrativo;
    demonstrativo.Versao = FormatoRelatorio::LinhaVersao(banco);
    // FCarregada names the guide whose workers are loaded on tab 1.
    demonstrativo.ImprimirLinhas(*TFonteGuias(banco).ListarTrabalhadores(FCarregada, chaves, OrdemTrabalhadores()));
    TVisualizacaoRelatorio::Mostrar(demonstrativo, this);
}

// Returns true when any guide was deleted in any window opened from this filter dialog.
bool AbrirConsultaGuias(TContexto& contexto, QWidget* pai)
{
    QDialog filtro(pai);
    filtro.setObjectName(QStringLiteral("frmSelecaoGuias"));
    filtro.setWindowTitle(QStringLiteral("Filtro de Pesquisa de Guia"));
    auto* grupo = new QGroupBox(QStringLiteral("Seleção por:"), &filtro);
    auto* opcoes = new QVBoxLayout(grupo);
    auto* botoesGrupo = new QButtonGroup(&filtro);
    // Each button's id is its TFiltroGuias value, which checkedId later gives back. Todas starts
    // checked.
    const std::pair<const char*, TFiltroGuias> itens[] = {
        {"Guias Processadas na VORNA", TFiltroGuias::Processadas},
        {"Guias de Recolhimento para pagamento", TFiltroGuias::Informativas},
        {"Todas Guias", TFiltroGuias::Todas}};
    for (const auto& [legenda, valor] : itens) {
        auto* opcao = new QRadioButton(QString::fromUtf8(legenda), grupo);
        opcoes->addWidget(opcao);
        botoesGrupo->addButton(opcao, int(valor));
        opcao->setChecked(valor == TFiltroGuias::Todas);
    }
    auto* consultar = new QPushButton(QStringLiteral("&Consultar"), &filtro);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), &filtro);
    consultar->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(consultar);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(&filtro);
    layout->addWidget(grupo);
    layout->addLayout(botoes);
    bool excluiu = false;
    QObject::connect(fechar, &QPushButton::clicked, &filtro, &QDialog::reject);
    QObject::connect(consultar, &QPushButton::clicked, &filtro, [&] {
        // Covers the case where no option is checked.
        if (botoesGrupo->checkedId() < 0) {
            Informar("GR0264");
            return;
        }
        // The filter dialog stays disabled until the guide window closes, and Reabilitar enables
        // it again.
        filtro.setEnabled(false);
        struct Reabilitar {
            QDialog& d;
            ~Reabilitar() { d.setEnabled(true); }
        } reabilitar{filtro};
        TfrmConsultaGuiasTotal janela(contexto, TFiltroGuias(botoesGrupo->checkedId()), &filtro);
        if (!janela.Preencher()) {
            Informar("GR0087");
            return;
        }
        janela.exec();
        // The flag only accumulates, so one window that deleted keeps the result true.
        excluiu = excluiu || janela.Excluiu();
    });
    filtro.exec();
    return excluiu;
}
