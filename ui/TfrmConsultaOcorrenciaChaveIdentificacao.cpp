/*
 * Shows a three-level drill-down in tabs: the stored files of each responsible party, then the
 * companies of one file, then the workers of one company. Each level is filled into a
 * TModeloTabela and shown through a sorting proxy. Every tab change goes through AbaMudou, which
 * loads the next level only from a single selected row of the level before it; when that fails,
 * Voltar sends the user back. FArquivoCarregado and FEmpresaCarregada record which file and
 * company are on screen, so a level reloads only when its parent changes. Deleting, searching and
 * printing act on the current tab and turn selected grid rows back into list entries by source row
 * index.
 */
#include "ui/TfrmConsultaOcorrenciaChaveIdentificacao.h"

#include "app/ComandosConsulta.h"
#include "app/TContexto.h"
#include "db/TIbxUtils.h"
#include "model/TModeloTabela.h"
#include "model/TTextoLocalizar.h"
#include "reports/TRelOcorrenciaChaveIdentificacao.h"
#include "ui/GradesConsulta.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using U = TUtilitarios;

namespace {

// Column indexes for each grid; they must follow the order of the cells built by LinhaResponsavel,
// LinhaEmpresa and LinhaTrabalhador and the header titles given in Montar.
enum ColunaResponsavel { RspEstado, RspInscricao, RspRazao, RspRecebimento };
enum ColunaEmpresa { EmpInscricao, EmpRazao, EmpIdentificador };
enum ColunaTrabalhador { TrbPIS, TrbNome, TrbAdmissao, TrbCategoria };

// The responsible grid shows the operator's answer as a picture with its name as hint.
class TModeloResponsaveis : public TModeloTabela {
public:
    using TModeloTabela::TModeloTabela;
    // Only the decoration and tooltip roles of the state column are replaced; every other role
    // comes from the base model. For the tooltip, state "1" is "Acatado", "2" is "Rejeitado" and
    // any other value is "Sem Procuração". For the icon, "0" gets none, "1" gets the apply icon
    // and any other value gets the critical icon.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.column() != RspEstado || (role != Qt::DecorationRole && role != Qt::ToolTipRole))
            return TModeloTabela::data(index, role);
        const QString estado = Celula(index.row(), RspEstado).Valor.toString();
        if (role == Qt::ToolTipRole)
            return estado == QLatin1String("1") ? QStringLiteral("Acatado")
                : estado == QLatin1String("2")  ? QStringLiteral("Rejeitado")
                                                : QStringLiteral("Sem Procuração");
        if (estado == QLatin1String("0"))
            return {};
        return QApplication::style()->standardIcon(estado == QLatin1String("1") ? QStyle::SP_DialogApplyButton
                                                                                : QStyle::SP_MessageBoxCritical);
    }
};

// The state cell has empty text and keeps the state only as its value, which TModeloResponsaveis
// reads back through Celula(...).Valor.
QList<TCelula> LinhaResponsavel(const TResponsavelHmlgo& r)
{
    return {{QString(), r.Estado},
            CelulaInscricao(r.TipoInscricao, r.Inscricao),
            {r.RazaoSocial, r.RazaoSocial},
            CelulaData(r.Retorno)};
}

QList<TCelula> LinhaEmpresa(const TEmpresaHmlgo& e)
{
    // An identifier of 0 shows as an empty cell, while the cell value still holds the number as a
    // qlonglong.
    const QString identificador = e.IdentificadorGuia ? QString::number(e.IdentificadorGuia) : QString();
    return {CelulaInscricao(e.TipoInscricao, e.Inscricao),
            {e.RazaoSocial, e.RazaoSocial},
            {identificador, QVariant(qlonglong(e.IdentificadorGuia))}};
}

QList<TCelula> LinhaTrabalhador(const TEmpregadoHmlgo& t)
{
    // The category text is padded to two digits, so 5 shows as "05", while the cell value keeps
    // the plain number.
    return {CelulaPIS(t.PIS),
            {t.Nome, t.Nome},
            CelulaData(t.DataAdmissao),
            {QString::number(t.Categoria).rightJustified(2, u'0'), t.Categoria}};
}

// Shows the message with the given code as information, with a single OK button.
void Informar(const char* codigo)
{
    U::MostrarMensagem(QLatin1String(codigo), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

QCheckBox* CaixaTodas(const QString& legenda, QTableView* grade, QWidget* pai)
{
    auto* caixa = new QCheckBox(legenda, pai);
    AcompanharSelecao(grade, caixa);
    return caixa;
}

// Rebuilds a grid and selects its first row (the grid keeps its sort).
template <typename T, typename F>
void Mostrar(TModeloTabela* modelo, QTableView* grade, QSortFilterProxyModel* ordem, const QList<T>& linhas, F linha)
{
    // Cells are built in list order, so model row i is entry i of the list; FResponsaveis,
    // FEmpresas and FTrabalhadores are indexed by source rows on that basis.
    QList<QList<TCelula>> celulas;
    for (const T& l : linhas)
        celulas << linha(l);
    modelo->Definir(celulas);
    grade->clearSelection();
    // The row selected is the first one in sorted view order, mapped back to its source row. With
    // a descending sort it may be the last row loaded. An empty list leaves nothing selected.
    if (!linhas.isEmpty())
        SelecionarLinha(grade, ordem, ordem->mapToSource(ordem->index(0, 0)).row());
}

// Selects the row now at a grid position, as after a delete of one row.
void SelecionarPosicao(QTableView* grade, QSortFilterProxyModel* ordem, int posicao)
{
    // A negative position (no current row before the delete) or an empty grid keeps whatever
    // selection Mostrar made. A position past the end is clamped: deleting row 4 of 5 selects the
    // new last row, 3.
    if (posicao < 0 || ordem->rowCount() == 0)
        return;
    grade->clearSelection();
    SelecionarLinha(grade, ordem, ordem->mapToSource(ordem->index(std::min(posicao, ordem->rowCount() - 1), 0)).row());
}

} // namespace

// Only builds the widgets; Preencher must be called afterwards to load the files.
TfrmConsultaOcorrenciaChaveIdentificacao::TfrmConsultaOcorrenciaChaveIdentificacao(TContexto& contexto, QWidget* pai)
    : QDialog(pai), FContexto(contexto)
{
    setWindowTitle(QStringLiteral("Consulta Ocorrência Chave Identificação"));
    setObjectName(QStringLiteral("frmConsultaOcorrenciaChaveIdentificacao"));
    Montar();
}

void TfrmConsultaOcorrenciaChaveIdentificacao::Montar()
{
    // The responsible model uses the subclass so its untitled first column shows state icons.
    FModeloResponsaveis = new TModeloResponsaveis(
        {QString(), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Data Recebimento")},
        this);
    FModeloEmpresas = new TModeloTabela(
        {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Identificador")}, this);
    FModeloTrabalhadores = new TModeloTabela(
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Categoria")},
        this);
    FOrdemResponsaveis = OrdemConsulta(FModeloResponsaveis);
    FOrdemEmpresas = OrdemConsulta(FModeloEmpresas);
    FOrdemTrabalhadores = OrdemConsulta(FModeloTrabalhadores);

    // The other two tabs are built by MontarAbaEmpresa and MontarAbaTrabalhador, which also create
    // FGradeEmpresas and FGradeTrabalhadores; the connects below use those grids, so these tabs
    // must be built first.
    FAbas = new QTabWidget(this);
    auto* responsavel = new QWidget(this);
    FGradeResponsaveis = GradeConsulta(FOrdemResponsaveis, responsavel, true);
    FGradeResponsaveis->setColumnWidth(RspEstado, 28);
    FGradeResponsaveis->setColumnWidth(RspInscricao, 150);
    FGradeResponsaveis->setColumnWidth(RspRazao, 320);
    FTodosResponsaveis = CaixaTodas(QStringLiteral("&Selecionar Todas"), FGradeResponsaveis, responsavel);
    auto* colunaResponsavel = new QVBoxLayout(responsavel);
    colunaResponsavel->addWidget(FGradeResponsaveis);
    colunaResponsavel->addWidget(FTodosResponsaveis);
    FAbas->addTab(responsavel, QStringLiteral("Responsável"));
    FAbas->addTab(MontarAbaEmpresa(), QStringLiteral("Empresa"));
    FAbas->addTab(MontarAbaTrabalhador(), QStringLiteral("Trabalhador"));

    FLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    FExcluir = new QPushButton(QStringLiteral("Excl&uir"), this);
    FImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Starts disabled because the first tab is Responsável, the same state AtualizarBotoes gives
    // for that tab.
    FLocalizar->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAbas);
    layout->addLayout(LinhaBotoes({FLocalizar, FExcluir, FImprimir, fechar}));
    resize(760, 480);

    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FExcluir, &QPushButton::clicked, this, &TfrmConsultaOcorrenciaChaveIdentificacao::Excluir);
    connect(FLocalizar, &QPushButton::clicked, this, &TfrmConsultaOcorrenciaChaveIdentificacao::Localizar);
    connect(FImprimir, &QPushButton::clicked, this, &TfrmConsultaOcorrenciaChaveIdentificacao::Imprimir);
    connect(FAbas, &QTabWidget::currentChanged, this, &TfrmConsultaOcorrenciaChaveIdentificacao::AbaMudou);
    // A double-click only switches the tab; AbaMudou then loads the next level or refuses and
    // sends the user back.
    connect(FGradeResponsaveis, &QTableView::doubleClicked, this, [this] { FAbas->setCurrentIndex(AbaEmpresa); });
    connect(FGradeEmpresas, &QTableView::doubleClicked, this, [this] { FAbas->setCurrentIndex(AbaTrabalhador); });
    for (QTableView* grade : {FGradeResponsaveis, FGradeEmpresas, FGradeTrabalhadores}) {
        // The order of loading and of the file until the user sorts.
        grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // Any selection change in any grid re-evaluates the buttons, because printing depends on
        // exactly one responsible row being selected.
        connect(grade->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TfrmConsultaOcorrenciaChaveIdentificacao::AtualizarBotoes);
    }
}

QWidget* TfrmConsultaOcorrenciaChaveIdentificacao::MontarAbaEmpresa()
{
    auto* aba = new QWidget(this);
    // These two fields receive the responsible's inscription and name in MostrarEmpresas.
    QGroupBox* responsavel = GrupoDadosEmpresa(aba, FResponsavelEmpresa[0], FResponsavelEmpresa[1],
                                               QStringLiteral(" Dados do Responsável"));
    FGradeEmpresas = GradeConsulta(FOrdemEmpresas, aba, true);
    FGradeEmpresas->setColumnWidth(EmpInscricao, 150);
    FGradeEmpresas->setColumnWidth(EmpRazao, 320);
    FTodasEmpresas = CaixaTodas(QStringLiteral("&Selecionar Todas"), FGradeEmpresas, aba);
    auto* coluna = new QVBoxLayout(aba);
    coluna->addWidget(responsavel);
    coluna->addWidget(FGradeEmpresas);
    coluna->addWidget(FTodasEmpresas);
    return aba;
}

QWidget* TfrmConsultaOcorrenciaChaveIdentificacao::MontarAbaTrabalhador()
{
    auto* aba = new QWidget(this);
    QGroupBox* responsavel = GrupoDadosEmpresa(aba, FResponsavelTrabalhador[0], FResponsavelTrabalhador[1],
                                               QStringLiteral(" Dados do Responsável"));
    // These fields receive the company's inscription and name in MostrarTrabalhadores.
    QGroupBox* empresa = GrupoDadosEmpresa(aba, FEmpresaTrabalhador[0], FEmpresaTrabalhador[1]);
    FGradeTrabalhadores = GradeConsulta(FOrdemTrabalhadores, aba, true);
    FGradeTrabalhadores->setColumnWidth(TrbNome, 280);
    FTodosTrabalhadores = CaixaTodas(QStringLiteral("&Selecionar Todos"), FGradeTrabalhadores, aba);
    auto* dados = new QHBoxLayout;
    dados->addWidget(responsavel);
    dados->addWidget(empresa);
    auto* coluna = new QVBoxLayout(aba);
    coluna->addLayout(dados);
    coluna->addWidget(FGradeTrabalhadores);
    coluna->addWidget(FTodosTrabalhadores);
    return aba;
}

bool TfrmConsultaOcorrenciaChaveIdentificacao::Preencher()
{
    MostrarResponsaveis();
    return !FResponsaveis.isEmpty();
}

void TfrmConsultaOcorrenciaChaveIdentificacao::MostrarResponsaveis()
{
    // Reloading the files clears FArquivoCarregado, so the next visit to the Empresa tab reloads
    // companies even for the same file.
    FResponsaveis = OcorrenciasChave::Responsaveis(FContexto.Banco());
    Mostrar(FModeloResponsaveis, FGradeResponsaveis, FOrdemResponsaveis, FResponsaveis, LinhaResponsavel);
    FArquivoCarregado.clear();
    AtualizarBotoes();
}

void TfrmConsultaOcorrenciaChaveIdentificacao::MostrarEmpresas(const TResponsavelHmlgo& r)
{
    for (QLineEdit* campo : {FResponsavelEmpresa[0], FResponsavelTrabalhador[0]})
        campo->setText(InscricaoExibida(r.TipoInscricao, r.Inscricao));
    for (QLineEdit* campo : {FResponsavelEmpresa[1], FResponsavelTrabalhador[1]})
        campo->setText(r.RazaoSocial);
    // The header fields are refreshed every time, but companies reload only for a different file,
    // so returning to the tab keeps their selection. FEmpresaCarregada is reset to -1 so the
    // workers reload for the new file's companies.
    if (FArquivoCarregado == r.Arquivo)
        return;
    FEmpresas = OcorrenciasChave::Empresas(FContexto.Banco(), r.Arquivo);
    Mostrar(FModeloEmpresas, FGradeEmpresas, FOrdemEmpresas, FEmpresas, LinhaEmpresa);
    FArquivoCarregado = r.Arquivo;
    FEmpresaCarregada = -1;
}

void TfrmConsultaOcorrenciaChaveIdentificacao::MostrarTrabalhadores(const TEmpresaHmlgo& e)
{
    FEmpresaTrabalhador[0]->setText(InscricaoExibida(e.TipoInscricao, e.Inscricao));
    FEmpresaTrabalhador[1]->setText(e.RazaoSocial);
    // The key is the company line alone; it can stand for a single file because every company
    // reload resets it to -1.
    if (FEmpresaCarregada == e.Linha)
        return;
    FTrabalhadores = OcorrenciasChave::Trabalhadores(FContexto.Banco(), e.Arquivo, e.Linha);
    Mostrar(FModeloTrabalhadores, FGradeTrabalhadores, FOrdemTrabalhadores, FTrabalhadores, LinhaTrabalhador);
    FEmpresaCarregada = e.Linha;
}

int TfrmConsultaOcorrenciaChaveIdentificacao::ResponsavelUnico() const
{
    const QList<int> linhas = LinhasSelecionadas(FGradeResponsaveis, FOrdemResponsaveis);
    return linhas.size() == 1 ? linhas[0] : -1;
}

// ---------------------------------------------------------------- tabs

void TfrmConsultaOcorrenciaChaveIdentificacao::Voltar(int aba)
{
    // Blocking the tab widget's signals keeps setCurrentIndex from re-entering AbaMudou, so
    // FAbaAnterior is set here by hand.
    const QSignalBlocker bloqueio(FAbas);
    FAbas->setCurrentIndex(aba);
    FAbaAnterior = aba;
    AtualizarBotoes();
}

bool TfrmConsultaOcorrenciaChaveIdentificacao::AbrirEmpresas()
{
    // Companies need exactly one responsible row; with none or several selected, the user is sent
    // back and message GR0229 is shown.
    const int linha = ResponsavelUnico();
    if (linha < 0) {
        Voltar(AbaResponsavel);
        Informar("GR0229");
        return false;
    }
    MostrarEmpresas(FResponsaveis[linha]);
    // A file with no companies also sends the user back, without any message.
    if (FEmpresas.isEmpty()) {
        Voltar(AbaResponsavel);
        return false;
    }
    return true;
}

bool TfrmConsultaOcorrenciaChaveIdentificacao::AbrirTrabalhadores()
{
    const QList<int> empresas = LinhasSelecionadas(FGradeEmpresas, FOrdemEmpresas);
    if (empresas.size() != 1) {
        Voltar(AbaEmpresa);
        Informar("GR0229");
        return false;
    }
    MostrarTrabalhadores(FEmpresas[empresas[0]]);
    if (FTrabalhadores.isEmpty()) {
        Voltar(AbaEmpresa);
        return false;
    }
    return true;
}

void TfrmConsultaOcorrenciaChaveIdentificacao::AbaMudou(int aba)
{
    // The workers are reached through a company: from the files, open the companies first.
    if (aba == AbaTrabalhador && FAbaAnterior == AbaResponsavel) {
        Voltar(AbaEmpresa);
        AbaMudou(AbaEmpresa);
        return;
    }
    // On failure the method returns early without setting FAbaAnterior, because Voltar has already
    // set it to the tab it went back to.
    if (aba == AbaEmpresa && !AbrirEmpresas())
        return;
    if (aba == AbaTrabalhador && !AbrirTrabalhadores())
        return;
    FAbaAnterior = aba;
    AtualizarBotoes();
}

void TfrmConsultaOcorrenciaChaveIdentificacao::AtualizarBotoes()
{
    const int aba = FAbas->currentIndex();
    // On both the Empresa and Trabalhador tabs, whether rows exist is judged by the company list.
    const bool linhas = aba == AbaResponsavel ? !FResponsaveis.isEmpty() : !FEmpresas.isEmpty();
    // Deleting is off on the workers tab, searching is off on the Responsável tab, and printing
    // needs exactly one responsible row on any tab.
    FExcluir->setEnabled(aba != AbaTrabalhador && linhas);
    FLocalizar->setEnabled(aba != AbaResponsavel);
    FImprimir->setEnabled(ResponsavelUnico() >= 0);
}

// ---------------------------------------------------------------- delete

void TfrmConsultaOcorrenciaChaveIdentificacao::Excluir()
{
    const int aba = FAbas->currentIndex();
    const QList<int> linhas = aba == AbaResponsavel ? LinhasSelecionadas(FGradeResponsaveis, FOrdemResponsaveis)
                                                    : LinhasSelecionadas(FGradeEmpresas, FOrdemEmpresas);
    // Ask before any transaction opens: "Não" leaves nothing pending.
    if (aba == AbaTrabalhador || linhas.isEmpty()
        || U::MostrarMensagem(QStringLiteral("GR0485"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Nao)
            != TResultadoMensagem::Sim)
        return;
    // On the Empresa tab with "Selecionar Todas" checked, the whole file of the selected
    // responsible is deleted instead of only the chosen companies.
    if (aba == AbaResponsavel)
        ExcluirResponsaveis(linhas);
    else if (FTodasEmpresas->isChecked())
        ExcluirResponsaveis({ResponsavelUnico()});
    else
        ExcluirEmpresas(linhas);
    // When no files remain after the delete, the dialog closes through accept.
    if (FResponsaveis.isEmpty())
        accept();
}

void TfrmConsultaOcorrenciaChaveIdentificacao::ExcluirResponsaveis(const QList<int>& linhas)
{
    // The current row is read before the reload, so that after a single delete the row that moves
    // into its place can be selected.
    const int posicao = FGradeResponsaveis->currentIndex().row();
    QStringList arquivos;
    for (int i : linhas)
        arquivos << FResponsaveis[i].Arquivo;
    ComandosConsulta::ExcluirOcorrenciasChave(FContexto.Banco(), arquivos);
    Voltar(AbaResponsavel);
    MostrarResponsaveis();
    if (linhas.size() == 1)
        SelecionarPosicao(FGradeResponsaveis, FOrdemResponsaveis, posicao);
}

void TfrmConsultaOcorrenciaChaveIdentificacao::ExcluirEmpresas(const QList<int>& linhas)
{
    const int posicao = FGradeEmpresas->currentIndex().row();
    // This needs exactly one selected responsible row, as AbrirEmpresas required when the tab
    // opened. The entry is copied because MostrarEmpresas uses it after the delete.
    const TResponsavelHmlgo responsavel = FResponsaveis[ResponsavelUnico()];
    QList<int> linhasArquivo;
    for (int i : linhas)
        linhasArquivo << FEmpresas[i].Linha;
    ComandosConsulta::ExcluirEmpresasChave(FContexto.Banco(), responsavel.Arquivo, linhasArquivo);
    // Clearing the record of the loaded file makes MostrarEmpresas reload this same file, now
    // without the deleted companies.
    FArquivoCarregado.clear();
    MostrarEmpresas(responsavel);
    if (linhas.size() == 1)
        SelecionarPosicao(FGradeEmpresas, FOrdemEmpresas, posicao);
    // Unchecks "Selecionar Todas" once the file has no companies left, so a later delete does not
    // act on the whole file.
    if (FEmpresas.isEmpty())
        FTodasEmpresas->setChecked(false);
    AtualizarBotoes();
}

// ---------------------------------------------------------------- search

void TfrmConsultaOcorrenciaChaveIdentificacao::Localizar()
{
    // On the Responsável tab this does nothing; the button is disabled there anyway.
    if (FAbas->currentIndex() == AbaEmpresa)
        LocalizarEmpresa();
    else if (FAbas->currentIndex() == AbaTrabalhador)
        LocalizarTrabalhador();
}

void TfrmConsultaOcorrenciaChaveIdentificacao::LocalizarEmpresa()
{
    // An empty key ends the search. The key gets a trailing '-' appended before it is compared
    // with the ChaveLocalizar constants.
    const TTextoLocalizar t = TTextoLocalizar::Dividir(::LocalizarEmpresa(3, this));
    if (t.Chave.isEmpty())
        return;
    const QString chave = t.Chave + u'-';
    if (chave == ChaveLocalizar::PIS) {
        if (!LocalizarPIS(U::TextoParaInt64(U::SomenteDigitos(t.Valor))))
            Informar("GR0092");
        return;
    }
    const bool inscricao = chave == ChaveLocalizar::Inscricao;
    // Procurar returns a source row, which SelecionarLinha shows through the sorting proxy; a
    // negative row means no match.
    const int linha = FModeloEmpresas->Procurar(inscricao ? EmpInscricao : EmpRazao, t.Valor, !inscricao);
    if (linha < 0) {
        Informar("GR0092");
        return;
    }
    FGradeEmpresas->clearSelection();
    SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, linha);
}

void TfrmConsultaOcorrenciaChaveIdentificacao::LocalizarTrabalhador()
{
    const TTextoLocalizar t = TTextoLocalizar::Dividir(::LocalizarTrabalhador(this));
    if (t.Chave.isEmpty())
        return;
    if (t.Chave + u'-' == ChaveLocalizar::PIS) {
        if (!LocalizarPIS(U::TextoParaInt64(U::SomenteDigitos(t.Valor))))
            Informar("GR0092");
        return;
    }
    const int linha = FModeloTrabalhadores->Procurar(TrbNome, t.Valor, true);
    if (linha < 0) {
        Informar("GR0092");
        return;
    }
    FGradeTrabalhadores->clearSelection();
    SelecionarLinha(FGradeTrabalhadores, FOrdemTrabalhadores, linha);
}

// The first worker of the file with that PIS: its company, then the worker.
bool TfrmConsultaOcorrenciaChaveIdentificacao::LocalizarPIS(qint64 pis)
{
    // Only the file whose companies are shown is searched. When FArquivoCarregado was cleared by a
    // reload of the files, the search runs with an empty file name. Only the first match's company
    // is used.
    const QList<TEmpregadoHmlgo> achados = OcorrenciasChave::TrabalhadoresDoPIS(FContexto.Banco(), FArquivoCarregado,
                                                                                pis);
    if (achados.isEmpty())
        return false;
    for (int i = 0; i < FEmpresas.size(); ++i) {
        if (FEmpresas[i].Linha != achados[0].LinhaEmpresa)
            continue;
        FGradeEmpresas->clearSelection();
        SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, i);
        // On the workers tab already, AbrirTrabalhadores loads the newly selected company;
        // otherwise switching the tab makes AbaMudou load it. If the tab did not open or the PIS
        // is not in the grid, false is returned.
        if (FAbas->currentIndex() == AbaTrabalhador)
            AbrirTrabalhadores();
        else
            FAbas->setCurrentIndex(AbaTrabalhador);
        // The PIS is searched in the PIS column as plain decimal text.
        const int trabalhador = FModeloTrabalhadores->Procurar(TrbPIS, QString::number(pis), false);
        if (FAbas->currentIndex() != AbaTrabalhador || trabalhador < 0)
            return false;
        FGradeTrabalhadores->clearSelection();
        SelecionarLinha(FGradeTrabalhadores, FOrdemTrabalhadores, trabalhador);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- print

TSelecaoOcorrencia TfrmConsultaOcorrenciaChaveIdentificacao::Selecao() const
{
    // Without exactly one responsible row, the selection is returned with an empty Arquivo, and
    // Imprimir then does nothing.
    const int responsavel = ResponsavelUnico();
    TSelecaoOcorrencia s;
    if (responsavel < 0)
        return s;
    s.Arquivo = FResponsaveis[responsavel].Arquivo;
    const int aba = FAbas->currentIndex();
    // On the Empresa tab the selected company lines are added. On the workers tab the shown
    // company and the selected worker lines are added. On Responsável only the file is set.
    if (aba == AbaEmpresa)
        for (int i : LinhasSelecionadas(FGradeEmpresas, FOrdemEmpresas))
            s.Empresas << FEmpresas[i].Linha;
    if (aba == AbaTrabalhador) {
        s.Empresas << FEmpresaCarregada;
        for (int i : LinhasSelecionadas(FGradeTrabalhadores, FOrdemTrabalhadores))
            s.Trabalhadores << FTrabalhadores[i].Linha;
    }
    return s;
}

void TfrmConsultaOcorrenciaChaveIdentificacao::Imprimir()
{
    const TSelecaoOcorrencia selecao = Selecao();
    if (selecao.Arquivo.isEmpty())
        return;
    TOrdemOcorrencia ordem;
    // Each proxy's sort column stays -1 until the user sorts, and it is passed to the report as it
    // is.
    ordem.Empresa = FOrdemEmpresas->sortColumn();
    ordem.EmpresaDecrescente = FOrdemEmpresas->sortOrder() == Qt::DescendingOrder;
    ordem.Trabalhador = FOrdemTrabalhadores->sortColumn();
    ordem.TrabalhadorDecrescente = FOrdemTrabalhadores->sortOrder() == Qt::DescendingOrder;
    // The lambda captures the selection and the order by value and the database by reference; the
    // report is built only when TVisualizacaoRelatorio calls it.
    TIbxUtils& banco = FContexto.Banco();
    TVisualizacaoRelatorio::Imprimir(
        [&banco, selecao, ordem] { return TRelOcorrenciaChaveIdentificacao(banco).Montar(selecao, ordem); }, this,
        objectName());
}
