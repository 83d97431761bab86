/*
 * Builds the request for a rescission balance file. On the first tab the clerk moves companies
 * between an available list and a selected list; on the second, the workers of one selected
 * company. Each list is a TModeloListaSaldo, and rows move between the two models of a pair by
 * drag and drop, Enter, double click or four arrow buttons, all through Mover. FListas keeps each
 * selected company's two worker lists, keyed by inscription; they are filled on first opening and
 * saved when the clerk returns to the first tab. Solicitar gathers the chosen workers of every
 * selected company, orders them and hands them to TSolicitacaoSaldoRecisorio.
 */
#include "ui/TfrmSolicitacaoIS.h"

#include "app/TContexto.h"
#include "model/TArvore.h"
#include "model/TEmpresa.h"
#include "ui/ImagensArvore.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Private MIME type of a drag between the lists. Its payload is the source model's address, so a
// drop can tell whether it came from the same list.
const QString TipoArrasto = QStringLiteral("application/x-drav-lista-saldo");

// Shows the wait cursor while the object lives and restores it on every exit path.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

void Mostrar(const char* numero, TTipoMensagem tipo = TTipoMensagem::Informacao)
{
    // Message numbers are prefixed with SS and always shown with a single OK button.
    TUtilitarios::MostrarMensagem(QStringLiteral("SS") + QLatin1String(numero), tipo, BotoesOK, TBotaoMensagem::OK);
}

QString InscricaoExibida(const TTrabalhadorSolicitado& t)
{
    const QString digitos = TUtilitarios::SomenteDigitos(t.Inscricao);
    // Type 1 gets the CNPJ mask. Any other type shows the last 12 digits.
    return t.TipoInscricao == QLatin1String("1") ? TUtilitarios::AplicarMascara(digitos, QStringLiteral("CNPJ"))
                                                 : digitos.right(12);
}

QString AdmissaoExibida(const QString& ddmmyyyy)
{
    // Admission is stored as ddMMyyyy, so 25031999 shows as 25/03/1999.
    return ddmmyyyy.left(2) + u'/' + ddmmyyyy.mid(2, 2) + u'/' + ddmmyyyy.mid(4, 4);
}

// The text a column shows and sorts by.
QString Texto(TModeloListaSaldo::TTipo tipo, const TTrabalhadorSolicitado& t, int coluna)
{
    // Company lists have two columns, inscription and name. Worker column 0 only holds the state
    // icon, so its text falls to the empty default.
    if (tipo == TModeloListaSaldo::TTipo::Empresa)
        return coluna == 0 ? InscricaoExibida(t) : t.NomeEmpresa;
    switch (coluna) {
    case 1:
        return TUtilitarios::FormatarPIS(t.PIS);
    case 2:
        return t.Nome;
    case 3:
        return AdmissaoExibida(t.Admissao);
    case 4:
        return t.Categoria;
    default:
        return {};
    }
}

QString Chave(TModeloListaSaldo::TTipo tipo, const TTrabalhadorSolicitado& t, int coluna)
{
    // Each key compares correctly as text. The inscription key is the type followed by the digits
    // zero-padded to 14. The admission key is yyyyMMdd, so 25031999 becomes 19990325. The icon
    // column uses the state's number. Any other column uses TArvore::ChaveOrdenacao of the shown
    // text.
    if (tipo == TModeloListaSaldo::TTipo::Empresa && coluna == 0)
        return t.TipoInscricao + TUtilitarios::SomenteDigitos(t.Inscricao).rightJustified(14, u'0');
    if (tipo == TModeloListaSaldo::TTipo::Trabalhador && coluna == 3)
        return t.Admissao.mid(4, 4) + t.Admissao.mid(2, 2) + t.Admissao.left(2);
    if (tipo == TModeloListaSaldo::TTipo::Trabalhador && coluna == 0)
        return QString::number(t.Estado);
    return TArvore::ChaveOrdenacao(Texto(tipo, t, coluna));
}

QList<int> LinhasSelecionadas(QTableView* grade)
{
    QList<int> linhas;
    // These are whole rows, since the grids select by row.
    for (const QModelIndex& i : grade->selectionModel()->selectedRows())
        linhas << i.row();
    return linhas;
}

} // namespace

void TModeloListaSaldo::Definir(const QList<TTrabalhadorSolicitado>& linhas)
{
    // The reset makes attached views drop their selection and reread every row.
    beginResetModel();
    FLinhas = linhas;
    endResetModel();
}

QList<TTrabalhadorSolicitado> TModeloListaSaldo::Retirar(QList<int> linhas)
{
    // Rows are sorted and de-duplicated, copied out in ascending order, then removed from the
    // highest down, so each removal leaves the lower indices valid. For example, [3, 1, 3] returns
    // rows 1 and 3 and removes 3 before 1.
    std::sort(linhas.begin(), linhas.end());
    linhas.erase(std::unique(linhas.begin(), linhas.end()), linhas.end());
    QList<TTrabalhadorSolicitado> retiradas;
    for (int l : linhas)
        retiradas << FLinhas.at(l);
    for (auto i = linhas.rbegin(); i != linhas.rend(); ++i) {
        beginRemoveRows({}, *i, *i);
        FLinhas.removeAt(*i);
        endRemoveRows();
    }
    return retiradas;
}

void TModeloListaSaldo::Acrescentar(const QList<TTrabalhadorSolicitado>& linhas)
{
    // beginInsertRows needs last not below first, so empty input returns before announcing
    // anything.
    if (linhas.isEmpty())
        return;
    beginInsertRows({}, static_cast<int>(FLinhas.size()), static_cast<int>(FLinhas.size() + linhas.size() - 1));
    FLinhas += linhas;
    endInsertRows();
}

int TModeloListaSaldo::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(FLinhas.size());
}

int TModeloListaSaldo::columnCount(const QModelIndex& pai) const
{
    // Two columns for companies, five for workers. Child indexes have none, as in a flat table.
    return pai.isValid() ? 0 : (FTipo == TTipo::Empresa ? 2 : 5);
}

QVariant TModeloListaSaldo::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= FLinhas.size())
        return {};
    const TTrabalhadorSolicitado& t = FLinhas.at(indice.row());
    if (papel == Qt::DisplayRole)
        return Texto(FTipo, t, indice.column());
    // Only worker column 0 gets an icon: the tree's worker image offset by the state. States
    // outside 0 to 3 show none.
    if (papel == Qt::DecorationRole && FTipo == TTipo::Trabalhador && indice.column() == 0 && t.Estado >= 0
        && t.Estado <= 3)
        return ImagemArvore(TArvore::ImgTrabalhador0 + t.Estado);
    return {};
}

QVariant TModeloListaSaldo::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return {};
    static const char* const empresa[] = {"Inscrição", "Razão Social"};
    static const char* const trabalhador[] = {"", "PIS/PASEP", "Nome", "Admissão", "Categoria"};
    // The bound comes from columnCount, so each array is read only within its own length.
    if (secao < 0 || secao >= columnCount())
        return {};
    return QString::fromUtf8(FTipo == TTipo::Empresa ? empresa[secao] : trabalhador[secao]);
}

void TModeloListaSaldo::sort(int coluna, Qt::SortOrder ordem)
{
    beginResetModel();
    // stable_sort keeps rows with equal keys in their previous order, so sorting by one column
    // after another nests the orders. The reset makes views reread all rows.
    std::stable_sort(FLinhas.begin(), FLinhas.end(), [this, coluna, ordem](const auto& a, const auto& b) {
        const QString x = Chave(FTipo, a, coluna), y = Chave(FTipo, b, coluna);
        return ordem == Qt::AscendingOrder ? x < y : y < x;
    });
    endResetModel();
}

Qt::ItemFlags TModeloListaSaldo::flags(const QModelIndex& indice) const
{
    // Drops are accepted even on an invalid index, the empty area below the last row. Only real
    // rows can be dragged.
    const Qt::ItemFlags base = QAbstractTableModel::flags(indice) | Qt::ItemIsDropEnabled;
    return indice.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QStringList TModeloListaSaldo::mimeTypes() const { return {TipoArrasto}; }

// The dragged indexes are ignored. The payload only names the source model, and the drop moves
// whatever is selected in the source grid.
QMimeData* TModeloListaSaldo::mimeData(const QModelIndexList&) const
{
    auto* dados = new QMimeData;
    dados->setData(TipoArrasto, QByteArray::number(reinterpret_cast<quintptr>(this)));
    return dados;
}

bool TModeloListaSaldo::dropMimeData(const QMimeData* dados, Qt::DropAction, int, int, const QModelIndex&)
{
    // Rows dropped on their own list stay where they are.
    if (!dados->hasFormat(TipoArrasto)
        || dados->data(TipoArrasto) == QByteArray::number(reinterpret_cast<quintptr>(this)))
        return false;
    // The list receiving the drop sends the signal. CriarPar connects it so the other grid's
    // selected rows move into this list.
    emit PedidoMover(this);
    return false; // the move is done; the view must remove nothing
}

TfrmSolicitacaoIS::TfrmSolicitacaoIS(TContexto& contexto, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FAbas(new QTabWidget(this)),
      FEmpresasDisp(new TModeloListaSaldo(TModeloListaSaldo::TTipo::Empresa, this)),
      FEmpresasSel(new TModeloListaSaldo(TModeloListaSaldo::TTipo::Empresa, this)),
      FTrabDisp(new TModeloListaSaldo(TModeloListaSaldo::TTipo::Trabalhador, this)),
      FTrabSel(new TModeloListaSaldo(TModeloListaSaldo::TTipo::Trabalhador, this)), FInscricao(new QLineEdit(this)),
      FRazaoSocial(new QLineEdit(this)), FSolicitar(new QPushButton(QStringLiteral("&Solicitar"), this)),
      FFechar(new QPushButton(QStringLiteral("&Fechar"), this))
{
    setObjectName(QStringLiteral("frmSolicitacaoIS"));
    setWindowTitle(QStringLiteral("Solicitação de Arquivo de Saldo Rescisório"));
    // CriarPar builds each tab's pair of lists and stores the created grids through its reference
    // parameters.
    FAbas->addTab(CriarPar(FEmpresasDisp, FEmpresasSel, FGradeEmpresasDisp, FGradeEmpresasSel,
                           QStringLiteral("Selecionadas"),
                           QStringLiteral("Para selecionar, clique na empresa desejada e arraste-a para a lista ao "
                                          "lado ou utilize os botões."),
                           {QStringLiteral("Seleciona Empresa"), QStringLiteral("Seleciona todas as empresas"),
                            QStringLiteral("Desfaz a seleção da empresa"),
                            QStringLiteral("Desfaz a seleção de todas as empresas")}),
                  QStringLiteral("Empresa"));

    auto* trabalhador = new QWidget(this);
    auto* dados = new QGroupBox(QStringLiteral(" Dados da Empresa "), trabalhador);
    auto* campos = new QGridLayout(dados);
    for (QLineEdit* e : {FInscricao, FRazaoSocial})
        e->setReadOnly(true);
    // Wide enough for a masked CNPJ plus one character.
    FInscricao->setMinimumWidth(FInscricao->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-000")));
    campos->addWidget(new QLabel(QStringLiteral("Inscrição"), dados), 0, 0);
    campos->addWidget(FInscricao, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Razão Social"), dados), 0, 1);
    campos->addWidget(FRazaoSocial, 1, 1);
    campos->setColumnStretch(1, 1);
    auto* colunaTrab = new QVBoxLayout(trabalhador);
    colunaTrab->addWidget(dados);
    colunaTrab->addWidget(CriarPar(
        FTrabDisp, FTrabSel, FGradeTrabDisp, FGradeTrabSel, QStringLiteral("Selecionados"),
        QStringLiteral("Para selecionar, clique no trabalhador desejado e arraste-o para a lista ao lado ou utilize "
                       "os botões."),
        {QStringLiteral("Seleciona Trabalhador"), QStringLiteral("Seleciona todos os trabalhadores"),
         QStringLiteral("Desfaz a seleção do trabalhador"),
         QStringLiteral("Desfaz a seleção de todos os trabalhadores")}));
    FAbas->addTab(trabalhador, QStringLiteral("Trabalhador"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(FSolicitar);
    botoes->addWidget(FFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAbas);
    layout->addLayout(botoes);
    resize(980, 480);

    // Enter in a list moves its rows; it must not also press a button.
    for (QPushButton* b : {FSolicitar, FFechar})
        b->setAutoDefault(false);
    connect(FAbas, &QTabWidget::currentChanged, this, &TfrmSolicitacaoIS::MudarAba);
    connect(FSolicitar, &QPushButton::clicked, this, &TfrmSolicitacaoIS::Solicitar);
    connect(FFechar, &QPushButton::clicked, this, &QDialog::reject);

    // Available companies are loaded once, with only type, inscription and trimmed name. The
    // worker fields stay empty in these rows.
    TEmpresa empresas(contexto.Banco());
    empresas.CarregarComVinculos();
    QList<TTrabalhadorSolicitado> linhas;
    for (empresas.Primeiro(); !empresas.Fim(); empresas.Proximo()) {
        TTrabalhadorSolicitado e;
        e.TipoInscricao = QString::number(empresas.TipoInscricao);
        e.Inscricao = empresas.Inscricao;
        e.NomeEmpresa = empresas.RazaoSocial.trimmed();
        linhas << e;
    }
    FEmpresasDisp->Definir(linhas);
}

QWidget* TfrmSolicitacaoIS::CriarPar(TModeloListaSaldo* disponiveis, TModeloListaSaldo* selecionados,
                                     QTableView*& gradeDisp, QTableView*& gradeSel, const QString& rotuloSel,
                                     const QString& dica, const QStringList& dicas)
{
    auto* pagina = new QWidget(this);
    // Each grid sorts through the model's own sort with the indicator hidden, selects whole rows,
    // and both drags and accepts drops, moving by default.
    auto grade = [pagina, &dica](TModeloListaSaldo* modelo) {
        auto* g = new QTableView(pagina);
        g->setModel(modelo);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
        g->setSortingEnabled(true);
        g->horizontalHeader()->setSortIndicatorShown(false);
        // The name takes the room left.
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Stretches the name column: column 1 of a company list, column 2 of a worker list.
        g->horizontalHeader()->setSectionResizeMode(modelo->columnCount() == 2 ? 1 : 2, QHeaderView::Stretch);
        g->verticalHeader()->hide();
        g->setDragDropMode(QAbstractItemView::DragDrop);
        g->setDefaultDropAction(Qt::MoveAction);
        g->setDragDropOverwriteMode(false);
        g->setToolTip(dica);
        return g;
    };
    gradeDisp = grade(disponiveis);
    gradeSel = grade(selecionados);
    // Plain copies of the grid pointers are captured, since gradeDisp and gradeSel are references
    // to members.
    QTableView* de = gradeDisp;
    QTableView* para = gradeSel;
    // A drop on the available list takes the selected grid's chosen rows, and a drop on the
    // selected list takes the available grid's.
    connect(disponiveis, &TModeloListaSaldo::PedidoMover, this,
            [this, para, selecionados, disponiveis] { Mover(para, selecionados, disponiveis, false); });
    connect(selecionados, &TModeloListaSaldo::PedidoMover, this,
            [this, de, disponiveis, selecionados] { Mover(de, disponiveis, selecionados, false); });
    // Enter or a double click moves the chosen rows to the other list.
    connect(gradeDisp, &QTableView::activated, this,
            [this, de, disponiveis, selecionados] { Mover(de, disponiveis, selecionados, false); });
    connect(gradeSel, &QTableView::activated, this,
            [this, para, selecionados, disponiveis] { Mover(para, selecionados, disponiveis, false); });

    static const char* const setas[] = {">", ">>", "<", "<<"};
    auto* meio = new QVBoxLayout;
    meio->addStretch();
    // Buttons 0 and 1 (> and >>) move toward the selection; 2 and 3 (< and <<) move back. Odd
    // indexes move every row instead of only the selected ones.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QLatin1String(setas[i]), pagina);
        b->setAutoDefault(false);
        b->setToolTip(dicas.value(i));
        const bool ida = i < 2, todos = i % 2 == 1;
        connect(b, &QPushButton::clicked, this, [=, this] {
            if (ida)
                Mover(de, disponiveis, selecionados, todos);
            else
                Mover(para, selecionados, disponiveis, todos);
        });
        // A button is enabled only while its source list has rows. This is checked once at
        // creation and again on every reset, insertion and removal in either list.
        auto habilitar = [b, ida, disponiveis, selecionados] {
            b->setEnabled((ida ? disponiveis : selecionados)->rowCount() > 0);
        };
        for (TModeloListaSaldo* m : {disponiveis, selecionados}) {
            connect(m, &QAbstractItemModel::modelReset, b, habilitar);
            connect(m, &QAbstractItemModel::rowsInserted, b, habilitar);
            connect(m, &QAbstractItemModel::rowsRemoved, b, habilitar);
        }
        habilitar();
        meio->addWidget(b);
    }
    meio->addStretch();

    auto* layout = new QGridLayout(pagina);
    layout->addWidget(new QLabel(QStringLiteral("Disponíveis"), pagina), 0, 0);
    layout->addWidget(new QLabel(rotuloSel, pagina), 0, 2);
    layout->addWidget(gradeDisp, 1, 0);
    layout->addLayout(meio, 1, 1);
    layout->addWidget(gradeSel, 1, 2);
    return pagina;
}

void TfrmSolicitacaoIS::Mover(QTableView* origem, TModeloListaSaldo* de, TModeloListaSaldo* para, bool todos)
{
    QList<int> linhas;
    if (todos)
        for (int i = 0; i < de->rowCount(); ++i)
            linhas << i;
    else
        linhas = LinhasSelecionadas(origem);
    const QList<TTrabalhadorSolicitado> movidas = de->Retirar(linhas);
    para->Acrescentar(movidas);
    // A company taken out of the selection forgets its workers' lists.
    if (de == FEmpresasSel)
        for (const TTrabalhadorSolicitado& e : movidas) {
            FListas.remove(e.Inscricao);
            // After this, no company counts as open on the worker tab, so nothing is saved under
            // the removed inscription.
            if (e.Inscricao == FEmpresaAberta)
                FEmpresaAberta.clear();
        }
}

bool TfrmSolicitacaoIS::TemDados() const
{
    // Requires more than one item in the context's tree and at least one available company.
    return FContexto.Arvore().Quantidade() > 1 && FEmpresasDisp->rowCount() > 0;
}

QList<TTrabalhadorSolicitado> TfrmSolicitacaoIS::Trabalhadores(const TTrabalhadorSolicitado& empresa)
{
    // The text type and inscription are converted back to numbers for the database query.
    return TSolicitacaoSaldoRecisorio::TrabalhadoresDaEmpresa(FContexto.Banco(),
                                                              TUtilitarios::TextoParaInteiro(empresa.TipoInscricao),
                                                              TUtilitarios::TextoParaInt64(empresa.Inscricao));
}

void TfrmSolicitacaoIS::GuardarEmpresaAberta()
{
    // Nothing is stored when no company is open or when its entry was removed by deselecting the
    // company.
    if (FEmpresaAberta.isEmpty() || !FListas.contains(FEmpresaAberta))
        return;
    FListas[FEmpresaAberta] = {FTrabDisp->Linhas(), FTrabSel->Linhas()};
}

// The worker tab edits exactly one selected company; the tab does not change otherwise.
bool TfrmSolicitacaoIS::AbrirEmpresa()
{
    // Exactly one row of the selected-company grid must be selected. With none or several, a
    // message is shown and the tab is refused.
    const QList<int> linhas = LinhasSelecionadas(FGradeEmpresasSel);
    if (linhas.isEmpty()) {
        Mostrar("0116");
        return false;
    }
    if (linhas.size() > 1) {
        Mostrar("0403");
        return false;
    }
    const TTrabalhadorSolicitado empresa = FEmpresasSel->Linhas().at(linhas[0]);
    // On first opening, all of a company's workers start on the selected side and none on the
    // available side. A company with no workers is refused and gets no entry.
    if (!FListas.contains(empresa.Inscricao)) {
        const QList<TTrabalhadorSolicitado> todos = Trabalhadores(empresa);
        if (todos.isEmpty()) {
            Mostrar("0350");
            return false;
        }
        FListas.insert(empresa.Inscricao, {{}, todos});
    }
    FEmpresaAberta = empresa.Inscricao;
    FInscricao->setText(InscricaoExibida(empresa));
    FRazaoSocial->setText(empresa.NomeEmpresa);
    // Later openings restore the lists saved by GuardarEmpresaAberta.
    FTrabDisp->Definir(FListas[empresa.Inscricao].Disponiveis);
    FTrabSel->Definir(FListas[empresa.Inscricao].Selecionados);
    return true;
}

void TfrmSolicitacaoIS::MudarAba(int aba)
{
    // Ignores repeated notifications for the tab already current.
    if (aba == FAbaAtual)
        return;
    if (aba == 1 && !AbrirEmpresa()) {
        // The blocker keeps the switch back to tab 0 from re-entering MudarAba, so FAbaAtual keeps
        // its old value.
        const QSignalBlocker bloqueio(FAbas);
        FAbas->setCurrentIndex(0);
        return;
    }
    // Leaving the worker tab stores its two lists under the open company.
    if (aba == 0)
        GuardarEmpresaAberta();
    FAbaAtual = aba;
}

void TfrmSolicitacaoIS::Solicitar()
{
    Ampulheta ampulheta;
    // Switching to the first tab runs MudarAba, which saves the open company's lists before
    // FListas is read below.
    FAbas->setCurrentIndex(0);
    FSolicitar->setEnabled(false);
    FFechar->setEnabled(false);
    // Its destructor re-enables both buttons on every return, the early ones included.
    struct Reabilitar {
        QPushButton *a, *b;
        ~Reabilitar()
        {
            a->setEnabled(true);
            b->setEnabled(true);
        }
    } reabilitar{FSolicitar, FFechar};
    if (FEmpresasSel->rowCount() == 0) {
        Mostrar("0116");
        return;
    }
    QList<TTrabalhadorSolicitado> lista;
    for (const TTrabalhadorSolicitado& empresa : FEmpresasSel->Linhas()) {
        // A company never opened on the worker tab contributes all its workers. Any company left
        // with none stops the whole request with a message.
        const QList<TTrabalhadorSolicitado> escolhidos = FListas.contains(empresa.Inscricao)
            ? FListas[empresa.Inscricao].Selecionados
            : Trabalhadores(empresa);
        if (escolhidos.isEmpty()) {
            Mostrar("0228");
            return;
        }
        lista += escolhidos;
    }
    TSolicitacaoSaldoRecisorio::Ordenar(lista);
    TSolicitacaoSaldoRecisorio solicitacao(FContexto.Banco(), FContexto.ComponentePLX(),
                                           FContexto.Configuracao.SelecionaArquivo == QLatin1String("N"));
    const bool enviado = solicitacao.Solicitar(lista);
    // Warnings are shown whether or not the request went out. The dialog closes only on success.
    TUtilitarios::MostrarAvisos(solicitacao.Avisos());
    if (enviado)
        accept();
}

void AbrirSolicitacaoSaldo(TContexto& contexto, QWidget* pai)
{
    // The wait cursor spans only the construction, which loads the companies, and is restored
    // before the dialog runs modally. With nothing to request, a message is shown instead of the
    // window.
    std::unique_ptr<TfrmSolicitacaoIS> janela;
    {
        Ampulheta ampulheta;
        janela = std::make_unique<TfrmSolicitacaoIS>(contexto, pai);
    }
    if (janela->TemDados())
        janela->exec();
    else
        Mostrar("0088");
}
