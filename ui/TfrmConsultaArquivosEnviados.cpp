/*
 * Shows the files already sent, on two tabs: the list, and the details of the selected file with
 * sub-tabs for its companies and for the selected company's workers. Each grid shows a
 * TModeloTabela through a sort proxy. FArquivos, FEmpresas and FTrabalhadores hold the records in
 * the models' row order, so the source row from LinhaAtual indexes them directly. Details load
 * only when asked for. Entering the details tab loads the current file's companies, cached by
 * protocol and send time in FCarregado. Entering the worker sub-tab loads the current company's
 * workers, cached through FEmpresaCarregada. Localizar tries the grid on show first and then the
 * database through LocalizarEmOutros.
 */
#include "ui/TfrmConsultaArquivosEnviados.h"

#include "app/ComandosConsulta.h"
#include "app/TContexto.h"
#include "exchange/TNovaTransmissao.h"
#include "model/TModeloTabela.h"
#include "model/TTextoLocalizar.h"
#include "reports/TRelEnvios.h"
#include "ui/GradesConsulta.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmLocalizaPadrao.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using U = TUtilitarios;

namespace {

// Column positions of each grid, in the same order as the header titles given in Montar.
enum ColunaArquivo { ArqSituacao, ArqTipo, ArqDescricao, ArqEnvio, ArqProtocolo };
enum ColunaEmpresa { EmpInscricao, EmpRazao, EmpProcessamento, EmpValor, EmpCodigo, EmpRecolhimento, EmpTipo };
enum ColunaTrabalhador { TrbPIS, TrbNome, TrbAdmissao, TrbValor };

// The list's first column shows whether the operator served or rejected the file.
class TModeloEnviados : public TModeloTabela {
public:
    using TModeloTabela::TModeloTabela;
    // Only the status column's icon and tooltip change. An "S" shows the apply icon and
    // "Atendido", any other non-empty value the critical icon and "Rejeitado", and an empty value
    // nothing; every other role goes to the base model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() != ArqSituacao
            || (role != Qt::DecorationRole && role != Qt::ToolTipRole))
            return TModeloTabela::data(index, role);
        const QString situacao = Celula(index.row(), ArqSituacao).Valor.toString();
        if (situacao.isEmpty())
            return {};
        const bool atendido = situacao == QLatin1String("S");
        if (role == Qt::ToolTipRole)
            return atendido ? QStringLiteral("Atendido") : QStringLiteral("Rejeitado");
        return QApplication::style()->standardIcon(atendido ? QStyle::SP_DialogApplyButton
                                                            : QStyle::SP_MessageBoxCritical);
    }
};

// Dates of zero or less show as empty text.
QString DataHora(TDateTime d) { return d > 0 ? FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), d) : QString(); }
QString Data(TDateTime d) { return d > 0 ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), d) : QString(); }
// Sorts as text in time order.
QString Carimbo(TDateTime d) { return FormatDateTime(QStringLiteral("yyyymmddhhnnsszzz"), d); }

// Each cell pairs the shown text with its value. Description and send time each append the other
// to their value, so equal descriptions fall into send-time order and equal times fall into
// description order.
QList<TCelula> LinhaArquivo(const TArquivoEnviado& a)
{
    return {{QString(), a.Situacao()},
            {QString::number(a.Tipo), a.Tipo},
            {a.Descricao, a.Descricao + u'|' + Carimbo(a.DataEnvio)},
            {DataHora(a.DataEnvio), Carimbo(a.DataEnvio) + u'|' + a.Descricao},
            {ConsultaEnviados::ProtocoloExibido(a.Protocolo), a.Protocolo}};
}

// The inscription type goes last, in a column the grid hides.
QList<TCelula> LinhaEmpresa(const TEmpresaEnviadaListada& e)
{
    return {CelulaInscricao(e.TipoInscricao, e.Inscricao),
            {e.Nome, e.Nome},
            CelulaData(e.DataProcessamento),
            CelulaValor(e.Total),
            {e.LinhaDigitavel, e.LinhaDigitavel},
            CelulaData(e.DataRecolhimento),
            {QString::number(e.TipoInscricao), e.TipoInscricao}};
}

QList<TCelula> LinhaTrabalhador(const TTrabalhadorEnviadoListado& t)
{
    return {CelulaPIS(t.PIS), {t.Nome, t.Nome}, CelulaData(t.DataAdmissao), CelulaValor(t.Total)};
}

void Informar(const char* codigo)
{
    U::MostrarMensagem(QLatin1String(codigo), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

bool Confirmar(const char* codigo)
{
    // The default button is No, so Enter alone does not confirm.
    return U::MostrarMensagem(QLatin1String(codigo), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Nao)
        == TResultadoMensagem::Sim;
}

QLineEdit* CampoLeitura(QWidget* pai)
{
    auto* campo = new QLineEdit(pai);
    campo->setReadOnly(true);
    return campo;
}

// "Seleção de Arquivo": the files that hold a searched value; the index of the
// one chosen, -1 when none.
int EscolherArquivo(const QList<TArquivoEnviado>& arquivos, QWidget* pai)
{
    // A modal picker built on the stack; its rows follow `arquivos` in order.
    QDialog dialogo(pai);
    dialogo.setObjectName(QStringLiteral("frmSelecaoArquivo"));
    dialogo.setWindowTitle(QStringLiteral("Seleção de Arquivo"));
    auto* modelo = new TModeloTabela(
        {QStringLiteral("Tipo Arquivo"), QStringLiteral("Data"), QStringLiteral("Protocolo")}, &dialogo);
    QList<QList<TCelula>> linhas;
    for (const TArquivoEnviado& a : arquivos)
        linhas << QList<TCelula>{{a.Descricao, a.Descricao},
                                 {DataHora(a.DataEnvio), Carimbo(a.DataEnvio)},
                                 {ConsultaEnviados::ProtocoloExibido(a.Protocolo), a.Protocolo}};
    modelo->Definir(linhas);
    QSortFilterProxyModel* ordem = OrdemConsulta(modelo);
    QTableView* grade = GradeConsulta(ordem, &dialogo);
    grade->setColumnWidth(0, 320);
    grade->setColumnWidth(1, 150);
    // Source row 0 starts selected, so "&Selecionar" works without a click.
    SelecionarLinha(grade, ordem, 0);
    auto* selecionar = new QPushButton(QStringLiteral("&Selecionar"), &dialogo);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), &dialogo);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(grade);
    layout->addLayout(LinhaBotoes({selecionar, fechar}));
    dialogo.resize(720, 300);
    QObject::connect(selecionar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(grade, &QTableView::doubleClicked, &dialogo, &QDialog::accept);
    QObject::connect(fechar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    // The source row matches the index in `arquivos`, because the rows were added in the same
    // order.
    return dialogo.exec() == QDialog::Accepted ? LinhaAtual(grade, ordem) : -1;
}

} // namespace

TfrmConsultaArquivosEnviados::TfrmConsultaArquivosEnviados(TContexto& contexto, QWidget* pai)
    : QDialog(pai), FContexto(contexto)
{
    setObjectName(QStringLiteral("frmConsultaArquivosEnviados"));
    setWindowTitle(QStringLiteral("Consulta de Arquivos Enviados à VORNA"));
    Montar();
}

void TfrmConsultaArquivosEnviados::Montar()
{
    // The three models and proxies are created before MontarDetalhes, which puts the company and
    // worker proxies into grids.
    FModeloArquivos = new TModeloEnviados({QString(), QStringLiteral("Tipo"), QStringLiteral("Arquivo"),
                                           QStringLiteral("Data de Envio"), QStringLiteral("Protocolo")},
                                          this);
    FModeloEmpresas = new TModeloTabela({QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                         QStringLiteral("Data de Processamento"), QStringLiteral("Valor Total"),
                                         QStringLiteral("Código de Barras"), QStringLiteral("Data Recolhimento"),
                                         QStringLiteral("Tipo")},
                                        this);
    FModeloTrabalhadores = new TModeloTabela(
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Valor")},
        this);
    FOrdemArquivos = OrdemConsulta(FModeloArquivos);
    FOrdemEmpresas = OrdemConsulta(FModeloEmpresas);
    FOrdemTrabalhadores = OrdemConsulta(FModeloTrabalhadores);

    FAbas = new QTabWidget(this);
    auto* lista = new QWidget(this);
    FGradeArquivos = GradeConsulta(FOrdemArquivos, lista);
    // The type column stays in the model but is hidden; AtualizarBotoes and the details read the
    // type from FArquivos instead.
    FGradeArquivos->setColumnHidden(ArqTipo, true);
    FGradeArquivos->setColumnWidth(ArqSituacao, 28);
    FGradeArquivos->setColumnWidth(ArqDescricao, 330);
    FGradeArquivos->setColumnWidth(ArqEnvio, 150);
    auto* colunaLista = new QVBoxLayout(lista);
    colunaLista->addWidget(FGradeArquivos);
    FAbas->addTab(lista, QStringLiteral("Controle de Envio"));
    FAbas->addTab(MontarDetalhes(), QStringLiteral("Detalhes"));

    FLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    FNovaTransmissao = new QPushButton(QStringLiteral("&Nova Transmissão"), this);
    FExcluir = new QPushButton(QStringLiteral("Excl&uir"), this);
    FImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FAbas);
    layout->addLayout(LinhaBotoes({FLocalizar, FNovaTransmissao, FExcluir, FImprimir, fechar}));
    resize(1000, 540);

    // The status column does not sort: a click there keeps the order there was.
    connect(FGradeArquivos->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int coluna, Qt::SortOrder) {
                // A click on the status column sorts again by the proxy's current column, or by
                // send time when that column is the status column.
                if (coluna == ArqSituacao)
                    FGradeArquivos->sortByColumn(
                        FOrdemArquivos->sortColumn() == ArqSituacao ? int(ArqEnvio) : FOrdemArquivos->sortColumn(),
                        FOrdemArquivos->sortOrder());
            });
    // Companies come by inscription type and inscription, workers by PIS, until a header is clicked.
    for (QTableView* grade : {FGradeEmpresas, FGradeTrabalhadores})
        grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(FLocalizar, &QPushButton::clicked, this, &TfrmConsultaArquivosEnviados::Localizar);
    connect(FNovaTransmissao, &QPushButton::clicked, this, &TfrmConsultaArquivosEnviados::Retransmitir);
    connect(FExcluir, &QPushButton::clicked, this, &TfrmConsultaArquivosEnviados::Excluir);
    connect(FImprimir, &QPushButton::clicked, this, &TfrmConsultaArquivosEnviados::Imprimir);
    connect(FAbas, &QTabWidget::currentChanged, this, &TfrmConsultaArquivosEnviados::AbaMudou);
    connect(FAbasDetalhe, &QTabWidget::currentChanged, this, &TfrmConsultaArquivosEnviados::AbaDetalheMudou);
    // A double-click opens the details tab, and AbaMudou then loads it.
    connect(FGradeArquivos, &QTableView::doubleClicked, this, [this] { FAbas->setCurrentIndex(1); });
    connect(FGradeArquivos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmConsultaArquivosEnviados::AtualizarBotoes);
    connect(FGradeEmpresas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmConsultaArquivosEnviados::EmpresaMudou);
}

// The protocol field and its label are shared: AbaDetalheMudou turns them into the company's
// inscription and name while the worker sub-tab is active.
QWidget* TfrmConsultaArquivosEnviados::MontarDetalhes()
{
    auto* detalhes = new QWidget(this);
    FArquivo = CampoLeitura(detalhes);
    FCertificado = CampoLeitura(detalhes);
    FDataEnvio = CampoLeitura(detalhes);
    FProtocolo = CampoLeitura(detalhes);
    FData = CampoLeitura(detalhes);
    FCodigo = CampoLeitura(detalhes);
    FRotuloProtocolo = new QLabel(QStringLiteral("Protocolo:"), detalhes);
    FRotuloData = new QLabel(QStringLiteral("Data de Recolhimento:"), detalhes);
    FRotuloCodigo = new QLabel(QStringLiteral("Código barra:"), detalhes);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Arquivo:"), FArquivo);
    campos->addRow(QStringLiteral("Certificado Digital"), FCertificado);
    campos->addRow(QStringLiteral("Data de Envio:"), FDataEnvio);
    campos->addRow(FRotuloProtocolo, FProtocolo);
    campos->addRow(FRotuloData, FData);
    campos->addRow(FRotuloCodigo, FCodigo);

    FAbasDetalhe = new QTabWidget(detalhes);
    FGradeEmpresas = GradeConsulta(FOrdemEmpresas, FAbasDetalhe);
    FGradeEmpresas->setColumnHidden(EmpTipo, true);
    FGradeEmpresas->setColumnWidth(EmpInscricao, 140);
    FGradeEmpresas->setColumnWidth(EmpRazao, 240);
    FGradeEmpresas->setColumnWidth(EmpProcessamento, 160);
    FGradeEmpresas->setColumnWidth(EmpCodigo, 330);
    FGradeTrabalhadores = GradeConsulta(FOrdemTrabalhadores, FAbasDetalhe);
    FGradeTrabalhadores->setColumnWidth(TrbPIS, 130);
    FGradeTrabalhadores->setColumnWidth(TrbNome, 300);
    FAbasDetalhe->addTab(FGradeEmpresas, QStringLiteral("Empresa"));
    FAbasDetalhe->addTab(FGradeTrabalhadores, QStringLiteral("Trabalhador"));

    auto* coluna = new QVBoxLayout(detalhes);
    coluna->addLayout(campos);
    coluna->addWidget(FAbasDetalhe);
    return detalhes;
}

bool TfrmConsultaArquivosEnviados::Preencher()
{
    // Reads every sent file again; false when there is none.
    FArquivos = ConsultaEnviados::Arquivos(FContexto.Banco());
    MostrarArquivos();
    return !FArquivos.isEmpty();
}

void TfrmConsultaArquivosEnviados::MostrarArquivos()
{
    // Cleared so the next visit to the details tab reloads the companies instead of reusing a list
    // for a file that may have changed.
    FCarregado.clear();
    QList<QList<TCelula>> linhas;
    for (const TArquivoEnviado& a : std::as_const(FArquivos))
        linhas << LinhaArquivo(a);
    FModeloArquivos->Definir(linhas);
    // With no sort column, or the status column, the list falls back to send time, ascending.
    if (FOrdemArquivos->sortColumn() < 0 || FOrdemArquivos->sortColumn() == ArqSituacao)
        FGradeArquivos->sortByColumn(ArqEnvio, Qt::AscendingOrder);
    if (!FArquivos.isEmpty())
        SelecionarLinha(FGradeArquivos, FOrdemArquivos, FOrdemArquivos->mapToSource(FOrdemArquivos->index(0, 0)).row());
    AtualizarBotoes();
}

const TArquivoEnviado* TfrmConsultaArquivosEnviados::Atual() const
{
    const int linha = LinhaAtual(FGradeArquivos, FOrdemArquivos);
    // Null when nothing is selected.
    return linha >= 0 && linha < FArquivos.size() ? &FArquivos[linha] : nullptr;
}

void TfrmConsultaArquivosEnviados::AtualizarBotoes()
{
    const bool haLinhas = !FArquivos.isEmpty();
    const bool lista = FAbas->currentIndex() == 0;
    const TArquivoEnviado* atual = Atual();
    // "&Nova Transmissão" shows only on the list tab and only for a file of
    // TNovaTransmissao::TipoOrigem; "Excl&uir" shows only on the list tab. Printing needs the list
    // tab or the company sub-tab.
    FNovaTransmissao->setVisible(lista && atual && atual->Tipo == TNovaTransmissao::TipoOrigem);
    FExcluir->setVisible(lista);
    FNovaTransmissao->setEnabled(haLinhas);
    FExcluir->setEnabled(haLinhas);
    FLocalizar->setEnabled(haLinhas);
    FImprimir->setEnabled(haLinhas && (lista || FAbasDetalhe->currentIndex() == 0));
}

void TfrmConsultaArquivosEnviados::AbaMudou(int aba)
{
    AtualizarBotoes();
    // Leaving the details tab only updates the buttons.
    if (aba != 1)
        return;
    const TArquivoEnviado* a = Atual();
    // With no file, or a file with no companies, the view goes back to the list with a message.
    if (!a) {
        FAbas->setCurrentIndex(0);
        Informar("AE0299");
        return;
    }
    if (!CarregarEmpresas(*a)) {
        FAbas->setCurrentIndex(0);
        Informar("AE0297");
        return;
    }
    // For the two resend types, the date field shows the last company's recolhimento date and the
    // barcode shows. For the others it shows the file's return date and no barcode.
    // FEmpresas.last() has a row, because CarregarEmpresas returned true only for a list that is
    // not empty.
    const bool rescisorio = a->Tipo == TNovaTransmissao::TipoOrigem || a->Tipo == TNovaTransmissao::TipoArquivo;
    FArquivo->setText(a->Descricao);
    FCertificado->setText(a->Certificado);
    FDataEnvio->setText(DataHora(a->DataEnvio));
    FRotuloData->setText(rescisorio ? QStringLiteral("Data de Recolhimento:") : QStringLiteral("Data de Recebimento:"));
    FData->setText(rescisorio ? Data(FEmpresas.last().DataRecolhimento) : Data(a->DataRetorno));
    FRotuloCodigo->setVisible(rescisorio);
    FCodigo->setVisible(rescisorio);
    FAbasDetalhe->setTabVisible(1, a->Tipo != 6);
    // Setting the sub-tab to 0 emits currentChanged, which runs AbaDetalheMudou. When the sub-tab
    // is already 0 it is called directly, so the protocol row is refreshed in both cases.
    if (FAbasDetalhe->currentIndex() != 0)
        FAbasDetalhe->setCurrentIndex(0);
    else
        AbaDetalheMudou(0);
    EmpresaMudou();
}

// Companies are read again only when another protocol is selected.
bool TfrmConsultaArquivosEnviados::CarregarEmpresas(const TArquivoEnviado& a)
{
    // The key joins the protocol and the send time, so the same protocol sent at two times loads
    // separately.
    const QString chave = a.Protocolo + u'|' + Carimbo(a.DataEnvio);
    // Same file as last time: the cached list is kept and only its emptiness is reported.
    if (chave == FCarregado)
        return !FEmpresas.isEmpty();
    FEmpresas = ConsultaEnviados::Empresas(FContexto.Banco(), a.Protocolo, a.DataEnvio);
    QList<QList<TCelula>> linhas;
    for (const TEmpresaEnviadaListada& e : std::as_const(FEmpresas))
        linhas << LinhaEmpresa(e);
    FModeloEmpresas->Definir(linhas);
    // The worker grid is emptied and FEmpresaCarregada reset, so workers load again for the new
    // file's companies.
    FModeloTrabalhadores->Definir({});
    FEmpresaCarregada = -1;
    FCarregado = chave;
    if (!FEmpresas.isEmpty())
        SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, FOrdemEmpresas->mapToSource(FOrdemEmpresas->index(0, 0)).row());
    return !FEmpresas.isEmpty();
}

void TfrmConsultaArquivosEnviados::EmpresaMudou()
{
    const int linha = LinhaAtual(FGradeEmpresas, FOrdemEmpresas);
    // The barcode field follows the company selection; it is empty when no company is selected.
    FCodigo->setText(linha >= 0 ? FEmpresas[linha].LinhaDigitavel : QString());
}

void TfrmConsultaArquivosEnviados::AbaDetalheMudou(int aba)
{
    AtualizarBotoes();
    const TArquivoEnviado* a = Atual();
    // On the company sub-tab the row shows "Protocolo:" and the file's formatted protocol, or
    // nothing when no file is selected.
    if (aba != 1) {
        FRotuloProtocolo->setText(QStringLiteral("Protocolo:"));
        FProtocolo->setText(a ? ConsultaEnviados::ProtocoloExibido(a->Protocolo) : QString());
        return;
    }
    const int linha = LinhaAtual(FGradeEmpresas, FOrdemEmpresas);
    // The worker sub-tab needs a selected company; without one the view goes back to companies
    // with a message.
    if (!a || linha < 0) {
        FAbasDetalhe->setCurrentIndex(0);
        Informar("AE0229");
        return;
    }
    const TEmpresaEnviadaListada& e = FEmpresas[linha];
    FRotuloProtocolo->setText(QStringLiteral("Empresa:"));
    FProtocolo->setText(InscricaoExibida(e.TipoInscricao, e.Inscricao) + QStringLiteral(" - ") + e.Nome);
    // Workers are read again only when a company other than the last loaded one is selected.
    if (linha == FEmpresaCarregada)
        return;
    FTrabalhadores = ConsultaEnviados::Trabalhadores(FContexto.Banco(), a->Protocolo, a->DataEnvio, e.Inscricao);
    QList<QList<TCelula>> linhas;
    for (const TTrabalhadorEnviadoListado& t : std::as_const(FTrabalhadores))
        linhas << LinhaTrabalhador(t);
    FModeloTrabalhadores->Definir(linhas);
    FEmpresaCarregada = linha;
    if (!FTrabalhadores.isEmpty())
        SelecionarLinha(FGradeTrabalhadores, FOrdemTrabalhadores,
                        FOrdemTrabalhadores->mapToSource(FOrdemTrabalhadores->index(0, 0)).row());
}

QString TfrmConsultaArquivosEnviados::RotuloProtocolo() const { return FRotuloProtocolo->text(); }

QString TfrmConsultaArquivosEnviados::TextoProtocolo() const { return FProtocolo->text(); }

void TfrmConsultaArquivosEnviados::Excluir()
{
    const int linha = LinhaAtual(FGradeArquivos, FOrdemArquivos);
    if (linha < 0) {
        Informar("AE0299");
        return;
    }
    // Deletes only from the list tab, after a confirmation whose default is No.
    if (FAbas->currentIndex() != 0 || !Confirmar("AE0036"))
        return;
    try {
        ComandosConsulta::ExcluirProtocolo(FContexto.Banco(), FArquivos[linha].Protocolo, FArquivos[linha].DataEnvio);
    } catch (const std::exception& e) {
        // On a database error the failure is logged, a message is shown, and the list and model
        // stay as they were.
        U::RegistrarErro(e);
        U::MostrarMensagem(QStringLiteral("AE0258"), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        return;
    }
    // The view position is read before the removal, so the row that moves into it is selected
    // afterwards.
    const int posicao = FGradeArquivos->currentIndex().row();
    FArquivos.removeAt(linha);
    FModeloArquivos->RemoverLinha(linha);
    FCarregado.clear();
    // Clamped to the last view row. For example, deleting the last of 5 rows at position 4 leaves
    // 4 rows and selects position 3.
    const int proxima = std::min(posicao, int(FOrdemArquivos->rowCount()) - 1);
    if (proxima >= 0)
        SelecionarLinha(FGradeArquivos, FOrdemArquivos,
                        FOrdemArquivos->mapToSource(FOrdemArquivos->index(proxima, 0)).row());
    AtualizarBotoes();
    Informar("AE0068");
}

void TfrmConsultaArquivosEnviados::Retransmitir()
{
    const TArquivoEnviado* a = Atual();
    if (!a) {
        Informar("AE0299");
        return;
    }
    if (a->Tipo != TNovaTransmissao::TipoOrigem || !Confirmar("AE0305"))
        return;
    // The selected file, copied into `arquivo`; the send uses the copy.
    const TArquivoEnviado arquivo = *a;
    TAvisos avisos;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restaurar {
            ~Restaurar() { QApplication::restoreOverrideCursor(); }
        } restaurar;
        TNovaTransmissao transmissao(FContexto.Banco(), FContexto.ComponentePLX(),
                                     FContexto.Configuracao.SelecionaArquivo.toUpper() == QLatin1String("N"));
        transmissao.Transmitir(arquivo.Protocolo, arquivo.DataEnvio);
        avisos = transmissao.Avisos();
    } catch (...) {
        // An exception from the send is passed on to the caller after the list is read again.
        Preencher(); // the list is read again however the send ends
        throw;
    }
    U::MostrarAvisos(avisos);
    Preencher();
}

// One column of the company grid orders the companies within each protocol.
TOrdemEnvios TfrmConsultaArquivosEnviados::OrdemImpressao() const
{
    // Razão Social, barcode and recolhimento columns map to their own print order. Any other
    // column, or none, prints by protocol. For example, descending by Razão Social gives Razao
    // with Decrescente.
    const int coluna = FOrdemEmpresas->sortColumn();
    const TColunaEnvios campo = coluna == EmpRazao ? TColunaEnvios::Razao
        : coluna == EmpCodigo                      ? TColunaEnvios::CodigoBarras
        : coluna == EmpRecolhimento                ? TColunaEnvios::Recolhimento
                                                   : TColunaEnvios::Protocolo;
    return {campo, FOrdemEmpresas->sortOrder() == Qt::DescendingOrder ? TSentidoOrdem::Decrescente
                                                                      : TSentidoOrdem::Crescente};
}

void TfrmConsultaArquivosEnviados::Imprimir()
{
    const TArquivoEnviado* a = Atual();
    if (!a)
        return;
    TFiltroEnvios filtro;
    filtro.TipoArquivo = a->Tipo;
    filtro.Protocolo = a->Protocolo;
    filtro.Ordem = OrdemImpressao();
    // On the details tab the report covers only the selected company, and nothing prints when no
    // company is selected.
    if (FAbas->currentIndex() == 1) {
        const int linha = LinhaAtual(FGradeEmpresas, FOrdemEmpresas);
        if (linha < 0)
            return;
        filtro.Empresas = {{FEmpresas[linha].TipoInscricao, FEmpresas[linha].Inscricao}};
    }
    TIbxUtils& banco = FContexto.Banco();
    TVisualizacaoRelatorio::Imprimir(
        [&] {
            TRelEnvios relatorio(banco);
            // Type 6 and type 7 files use their own reports; every other type uses the general
            // list of sent files.
            return filtro.TipoArquivo == 6 ? relatorio.ArqSolicitaReenvio(filtro)
                : filtro.TipoArquivo == 7  ? relatorio.ArqSolicitaSaldo(filtro)
                                           : relatorio.ArquivosEnviados(filtro);
        },
        this, objectName());
}

bool TfrmConsultaArquivosEnviados::SelecionarArquivo(const TArquivoEnviado& arquivo)
{
    // A file matches on protocol and send time together; `i` is a source row, the same index as in
    // FArquivos.
    for (int i = 0; i < FArquivos.size(); ++i)
        if (FArquivos[i].Protocolo == arquivo.Protocolo && FArquivos[i].DataEnvio == arquivo.DataEnvio) {
            FAbas->setCurrentIndex(0);
            FGradeArquivos->clearSelection();
            SelecionarLinha(FGradeArquivos, FOrdemArquivos, i);
            return true;
        }
    return false;
}

void TfrmConsultaArquivosEnviados::Localizar()
{
    // 0 is the list, 1 the company sub-tab and 2 the worker sub-tab; each opens its own search
    // dialog.
    const int aba = FAbas->currentIndex() == 0 ? 0 : FAbasDetalhe->currentIndex() == 0 ? 1 : 2;
    const TTextoLocalizar t = TTextoLocalizar::Dividir(aba == 0       ? LocalizarProtocolo(2, this)
                                                           : aba == 1 ? LocalizarEmpresa(1, this)
                                                                      : LocalizarTrabalhador(this));
    // An empty key means the search dialog was cancelled.
    if (t.Chave.isEmpty())
        return;
    const QString chave = t.Chave + u'-';
    // Dots and spaces are dropped, so "123.456 7" becomes "1234567".
    const QString valor = QString(t.Valor).remove(u'.').remove(u' ');
    // A value in the grid on show is selected there; otherwise every file is searched.
    QTableView* grade = nullptr;
    QSortFilterProxyModel* ordem = nullptr;
    int linha = -1;
    TChaveEnviados tipo = TChaveEnviados::Protocolo;
    if (chave == ChaveLocalizar::Protocolo) {
        grade = FGradeArquivos;
        ordem = FOrdemArquivos;
        linha = FModeloArquivos->Procurar(ArqProtocolo, valor, false);
    } else if (chave == ChaveLocalizar::Inscricao) {
        tipo = TChaveEnviados::Inscricao;
        grade = FGradeEmpresas;
        ordem = FOrdemEmpresas;
        // Inscription and PIS searches look in the grid only while that grid is on show; otherwise
        // they go straight to the database.
        linha = aba == 1 ? FModeloEmpresas->Procurar(EmpInscricao, U::SomenteDigitos(valor), false) : -1;
    } else {
        tipo = TChaveEnviados::PIS;
        grade = FGradeTrabalhadores;
        ordem = FOrdemTrabalhadores;
        const bool nome = chave == ChaveLocalizar::Nome;
        linha = aba == 2
            ? FModeloTrabalhadores->Procurar(nome ? TrbNome : TrbPIS, nome ? t.Valor : U::SomenteDigitos(valor), nome)
            : -1;
        // A name that is not in the worker grid ends the search, with no database search.
        if (nome && linha < 0) {
            Informar("AE0092");
            return;
        }
    }
    if (linha >= 0) {
        grade->clearSelection();
        SelecionarLinha(grade, ordem, linha);
        return;
    }
    // A protocol is searched as typed without dots and spaces; inscriptions and PIS are reduced to
    // digits.
    LocalizarEmOutros(tipo, tipo == TChaveEnviados::Protocolo ? valor : U::SomenteDigitos(valor));
}

void TfrmConsultaArquivosEnviados::LocalizarEmOutros(TChaveEnviados chave, const QString& valor)
{
    const QList<TArquivoEnviado> achados = ConsultaEnviados::Localizar(FContexto.Banco(), chave, valor);
    // Several matches ask the user, and -1 there means the picker was closed; none becomes -2; one
    // match is taken without asking.
    const int escolhido = achados.size() > 1 ? EscolherArquivo(achados, this) : achados.isEmpty() ? -2 : 0;
    if (escolhido == -1)
        return;
    // No match, or a match missing from the current list, gives the not-found message.
    if (escolhido < 0 || !SelecionarArquivo(achados[escolhido])) {
        Informar("AE0092");
        return;
    }
    if (chave == TChaveEnviados::Protocolo)
        return;
    // Inscription and PIS searches go on in the details tab. If AbaMudou sent the view back to the
    // list, the search stops there.
    FAbas->setCurrentIndex(1);
    if (FAbas->currentIndex() != 1)
        return;
    const qint64 numero = valor.toLongLong();
    // LinhaAtual is valid here, because SelecionarArquivo has just selected this file.
    const TArquivoEnviado& a = FArquivos[LinhaAtual(FGradeArquivos, FOrdemArquivos)];
    // Companies are checked in source order and the first match wins. For a PIS, each company's
    // workers are read from the database until one holds that PIS.
    for (int i = 0; i < FEmpresas.size(); ++i) {
        const QList<TTrabalhadorEnviadoListado> trabalhadores = chave == TChaveEnviados::PIS
            ? ConsultaEnviados::Trabalhadores(FContexto.Banco(), a.Protocolo, a.DataEnvio, FEmpresas[i].Inscricao)
            : QList<TTrabalhadorEnviadoListado>();
        const bool tem = chave == TChaveEnviados::Inscricao
            ? FEmpresas[i].Inscricao == numero
            : std::any_of(trabalhadores.begin(), trabalhadores.end(),
                          [numero](const TTrabalhadorEnviadoListado& t) { return t.PIS == numero; });
        if (!tem)
            continue;
        FGradeEmpresas->clearSelection();
        SelecionarLinha(FGradeEmpresas, FOrdemEmpresas, i);
        if (chave == TChaveEnviados::PIS) {
            // Switching to the worker sub-tab loads that company's workers through
            // AbaDetalheMudou, and the PIS is then found in that grid.
            FAbasDetalhe->setCurrentIndex(1);
            const int trabalhador = FModeloTrabalhadores->Procurar(TrbPIS, valor, false);
            if (trabalhador >= 0) {
                FGradeTrabalhadores->clearSelection();
                SelecionarLinha(FGradeTrabalhadores, FOrdemTrabalhadores, trabalhador);
            }
        }
        return;
    }
}

void AbrirConsultaEnviados(TContexto& contexto, QWidget* pai)
{
    TfrmConsultaArquivosEnviados janela(contexto, pai);
    // With no sent file the dialog does not open, and a message says so instead.
    if (!janela.Preencher()) {
        Informar("AE0310");
        return;
    }
    janela.exec();
}
