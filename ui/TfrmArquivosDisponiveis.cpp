/*
 * Lists the files waiting for import in one mode and imports the chosen one. The mode is Saldo,
 * Chave, or any other, which is treated as processed guides. With the configuration
 * SelecionaArquivo equal to "N", the list is a single local file; otherwise the PLX component
 * supplies it. Abrir builds the dialog, lists the files under the wait cursor, and either runs the
 * dialog modally or tells that nothing waits. Importar disables the buttons and calls Carregar.
 * Carregar fetches remote content, runs the mode's loader as a TTarefa in the progress window,
 * handles its completion, may delete the remote message, and relists through Atualizar.
 */
#include "ui/TfrmArquivosDisponiveis.h"

#include "app/TContexto.h"
#include "exchange/TComponentePLX.h"
#include "reports/TRelInconsistencia.h"
#include "ui/ConcluirTarefa.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmConfirmaSaldo.h"
#include "ui/TfrmProgImporta.h"
#include "util/ArquivosSeguros.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Caption, steps and the message told when nothing is waiting, by mode.
struct TDadosModo {
    const char* Legenda;
    const char* Titulo;
    QStringList Etapas;
    // Parametro fills the SemArquivos message; it is empty for Chave.
    const char* SemArquivos;
    const char* Parametro;
};

TDadosModo DadosModo(TModoTarefa modo)
{
    // Three shared step labels; Saldo replaces only the first one.
    const QStringList etapas{QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                             QStringLiteral("Incluindo informações na base")};
    switch (modo) {
    case TModoTarefa::Saldo:
        return {"Arquivos de Saldo Rescisório",
                "Importação de Arquivo de Saldo Rescisório",
                {QStringLiteral("Acessando Nexilo"), etapas[1], etapas[2]},
                "CT0260",
                "Saldo"};
    case TModoTarefa::Chave:
        return {"Arquivo de Ocorrência Chave de Identificação", "Importação de Arquivo Chave Identificação", etapas,
                "CT0484", ""};
    // Every mode other than Saldo and Chave takes the processed-guides data.
    default:
        return {"Arquivos de Guias Processadas na VORNA", "Importação de Arquivo Processado", etapas, "CT0260",
                "Guias Processadas na VORNA"};
    }
}

void Informar(const QString& codigo, const QString& parametro = {})
{
    TUtilitarios::MostrarMensagem(codigo, TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK, parametro);
}

// RAII wait cursor, restored even when an exception leaves the scope.
struct Ampulheta {
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TModeloArquivosDisponiveis::Definir(const QStringList& lista)
{
    beginResetModel();
    FLinhas.clear();
    // The flat list comes in triples of identifier, name and date, and a trailing incomplete
    // triple is dropped: 7 items give 2 rows, because at i = 6 the test 8 < 7 fails.
    for (qsizetype i = 0; i + 2 < lista.size(); i += 3)
        FLinhas.append({lista[i + 1], lista[i + 2], lista[i].trimmed()});
    endResetModel();
}

void TModeloArquivosDisponiveis::Limpar() { Definir({}); }

int TModeloArquivosDisponiveis::rowCount(const QModelIndex& pai) const
{
    // The model is a flat table, so a valid parent has no children.
    return pai.isValid() ? 0 : int(FLinhas.size());
}

int TModeloArquivosDisponiveis::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : 3; }

QVariant TModeloArquivosDisponiveis::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || papel != Qt::DisplayRole)
        return {};
    const TLinha& l = FLinhas.at(indice.row());
    // Column 0 is the name, column 1 the date, and any other column the identifier.
    return indice.column() == 0 ? l.Nome : indice.column() == 1 ? l.Data : l.Identificador;
}

QVariant TModeloArquivosDisponiveis::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return {};
    static const char* const titulos[] = {"Arquivo", "Data de Geração", "Identificador"};
    // A section outside 0 to 2 gets an empty QVariant.
    return secao >= 0 && secao < 3 ? QString::fromUtf8(titulos[secao]) : QVariant();
}

TfrmArquivosDisponiveis::TfrmArquivosDisponiveis(TContexto& contexto, TModoTarefa modo, QWidget* pai)
    : QDialog(pai), FContexto(contexto), FModo(modo)
{
    setObjectName(QStringLiteral("frmArquivosDisponiveis"));
    setWindowTitle(QString::fromUtf8(DadosModo(modo).Legenda));
    FModelo = new TModeloArquivosDisponiveis(this);
    FGrade = new QTableView(this);
    FGrade->setObjectName(QStringLiteral("grdArquivos"));
    FGrade->setModel(FModelo);
    // The identifier column is hidden from view but stays in the model for Importar and Excluir.
    FGrade->setColumnHidden(2, true);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->verticalHeader()->hide();
    FGrade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FGrade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    FGrade->setMinimumSize(440, 180);
    // The clicked index is dropped; Importar uses the current row instead.
    connect(FGrade, &QTableView::doubleClicked, this, &TfrmArquivosDisponiveis::Importar);

    FImportar = new QPushButton(QStringLiteral("&Importar"), this);
    FImportar->setObjectName(QStringLiteral("btnImportar"));
    FImportar->setDefault(true); // Enter on the grid loads the chosen file
    FExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    FExcluir->setObjectName(QStringLiteral("btnExcluir"));
    // With autoDefault off, Enter on the dialog never reaches Excluir or Fechar.
    FExcluir->setAutoDefault(false);
    // ListarArquivos shows this button only for remote Saldo lists.
    FExcluir->setVisible(false);
    FFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    FFechar->setObjectName(QStringLiteral("btnFechar"));
    FFechar->setAutoDefault(false);
    connect(FImportar, &QPushButton::clicked, this, &TfrmArquivosDisponiveis::Importar);
    connect(FExcluir, &QPushButton::clicked, this, &TfrmArquivosDisponiveis::Excluir);
    connect(FFechar, &QPushButton::clicked, this, &QDialog::close);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {FImportar, FExcluir, FFechar})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGrade);
    layout->addLayout(botoes);
}

void TfrmArquivosDisponiveis::Abrir(TContexto& contexto, TModoTarefa modo, QWidget* pai)
{
    TfrmArquivosDisponiveis dialogo(contexto, modo, pai);
    bool listado;
    {
        Ampulheta ampulheta;
        // ListarArquivos sets the wait cursor again; Qt's override cursors stack, so each restore
        // undoes exactly one.
        listado = dialogo.ListarArquivos();
    }
    // Only a 999 from the component returns false, so an empty list still opens the dialog.
    if (listado) {
        dialogo.exec();
        return;
    }
    const TDadosModo dados = DadosModo(modo);
    Informar(QString::fromLatin1(dados.SemArquivos), QString::fromUtf8(dados.Parametro));
}

bool TfrmArquivosDisponiveis::Local() const { return FContexto.Configuracao.SelecionaArquivo == QLatin1String("N"); }

bool TfrmArquivosDisponiveis::ListarArquivos()
{
    Ampulheta ampulheta;
    if (Local()) {
        // In local mode the list is a single row, built as the identifier, name and date triple
        // that Definir expects.
        const QString id = FModo == TModoTarefa::Saldo ? QStringLiteral("não") : QStringLiteral("nao");
        FModelo->Definir(
            {id, QFileInfo(CarregadoresTarefa::ArquivoLocal(FModo)).fileName(), QStringLiteral("02/02/2004")});
    } else {
        FExcluir->setVisible(FModo == TModoTarefa::Saldo);
        QStringList lista;
        const int resultado = FContexto.ComponentePLX().Consultar(lista, CarregadoresTarefa::TipoArquivo(FModo));
        // A result of 999 clears the list and returns false, so Abrir tells that nothing waits and
        // Atualizar closes the dialog. A 0 fills the list. A 1 informs "CT0259" and keeps the
        // previous rows. Any other code changes nothing.
        if (resultado == 999) {
            FModelo->Limpar();
            return false;
        }
        if (resultado == 0)
            FModelo->Definir(lista);
        else if (resultado == 1)
            Informar(QStringLiteral("CT0259"));
    }
    // Selecting the first row gives LinhaEscolhida a row to work on.
    if (FModelo->rowCount() > 0)
        FGrade->selectRow(0);
    return true;
}

int TfrmArquivosDisponiveis::LinhaEscolhida() const
{
    const QModelIndex atual = FGrade->currentIndex();
    // With no current index, row 0 is used.
    return atual.isValid() ? atual.row() : 0;
}

void TfrmArquivosDisponiveis::Habilitar(bool ligar)
{
    FImportar->setEnabled(ligar);
    FExcluir->setEnabled(ligar);
}

void TfrmArquivosDisponiveis::Importar()
{
    // This tests only the name in row 0, so a list whose first name is blank counts as empty.
    if (FModelo->rowCount() == 0 || FModelo->Linha(0).Nome.trimmed().isEmpty()) {
        Informar(QStringLiteral("CT0263"));
        return;
    }
    Habilitar(false);
    try {
        Carregar(FModelo->Linha(LinhaEscolhida()));
    } catch (const std::exception& e) {
        TUtilitarios::TratarExcecao(objectName(), e);
    }
    // Reached even after an exception, which the catch above has already reported.
    Habilitar(true);
}

// Fetches the file (unless local), runs its load under the progress window and
// removes the message as the mode's rule says.
void TfrmArquivosDisponiveis::Carregar(const TModeloArquivosDisponiveis::TLinha& linha)
{
    // Nothing is fetched for a kind whose load does not exist yet.
    if (!CarregadoresTarefa::Existe(FModo)) {
        TUtilitarios::MostrarMensagem(QStringLiteral("0000"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK,
                                      QStringList(), CarregadoresTarefa::TextoIndisponivel(FModo));
        return;
    }
    TOrigemCarga origem{linha.Nome, {}, linha.Data, Local()};
    // toLongLong gives 0 for text that is not a number; the identifier is used only for remote
    // files.
    const qint64 identificador = linha.Identificador.toLongLong();
    if (!origem.Local) {
        int resultado;
        {
            Ampulheta ampulheta;
            resultado = FContexto.ComponentePLX().ObterArquivo(identificador, origem.Conteudo);
        }
        if (resultado != 0) {
            // A result of 1 shows "CT0261" and 999 shows "CT0262"; other codes show a warning only
            // if AvisoResultado yields one. Any nonzero result ends without loading.
            if (resultado == 1 || resultado == 999)
                TUtilitarios::MostrarMensagem(resultado == 1 ? QStringLiteral("CT0261") : QStringLiteral("CT0262"),
                                              TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
            else if (const auto aviso = TComponentePLX::AvisoResultado(TComponentePLX::TFuncao::ObterArquivo,
                                                                       resultado, QStringLiteral("CT")))
                TUtilitarios::MostrarAvisos({*aviso});
            return;
        }
    } else {
        // The model shows only the file name, so the full path is taken again from ArquivoLocal.
        origem.Nome = CarregadoresTarefa::ArquivoLocal(FModo);
        // Before the progress window: a FIFO planted under the name would hang the load.
        ArquivosSeguros::ConferirOrigem(origem.Nome);
    }
    const TDadosModo dados = DadosModo(FModo);
    TfrmProgImporta progresso(this);
    progresso.ConfigurarTarefa(FModo, QString::fromUtf8(dados.Titulo), dados.Etapas);
    std::unique_ptr<TCarregador> carregador = CarregadoresTarefa::Criar(FModo, FContexto.Banco(), origem);
    // A balance load ends with the confirmation of the balances that wait.
    auto* saldo = dynamic_cast<TCarregadorSaldo*>(carregador.get());
    auto tarefa = std::make_unique<TTarefa>(FContexto.Banco(), FModo, std::move(carregador));
    const TModoTarefa modo = FModo;
    const TResultadoTarefa resultado = progresso.Executar(
        std::move(tarefa), [this, modo, saldo](const TResultadoTarefa& r) {
            // AtualizarArvore is an optional callable and runs only when set.
            if (r.AtualizarArvore)
                r.AtualizarArvore(FContexto.Arvore());
            if (saldo) {
                // A balance load returns here, so ConcluirTarefa is never called for it.
                ConcluirCargaSaldo(FContexto, saldo->Arquivo(), r, this);
                return;
            }
            // When ConcluirTarefa asks for a report of an inconsistency kind, Imprimir builds it
            // with the prorata edital date reread first.
            ConcluirTarefa(modo, r, [this](int tipo) {
                TVisualizacaoRelatorio::Imprimir(
                    [this, tipo] {
                        FContexto.LerDataEditalProrata();
                        return TRelInconsistencia(FContexto.Banco(), FContexto.DataEditalProrata).Montar(tipo);
                    },
                    this, QStringLiteral("TfrmArquivosDisponiveis"));
            });
        });
    // The remote message is deleted only for a remote file, and only when the mode's
    // RemoverDaCaixa rule accepts the result.
    if (!origem.Local && CarregadoresTarefa::RemoverDaCaixa(FModo, resultado))
        FContexto.ComponentePLX().Excluir(identificador);
    // Relists after every load that reached the task; a 999 from the component then closes the
    // dialog.
    Atualizar();
}

void TfrmArquivosDisponiveis::Atualizar()
{
    if (!ListarArquivos())
        close();
}

void TfrmArquivosDisponiveis::Excluir()
{
    // A local file has no remote message to delete.
    if (FModelo->rowCount() == 0 || Local())
        return;
    // The question defaults to Não, and any answer other than Sim keeps the file.
    if (TUtilitarios::MostrarMensagem(QStringLiteral("CT0036"), TTipoMensagem::Confirmacao, BotoesSimNao,
                                      TBotaoMensagem::Nao)
        != TResultadoMensagem::Sim)
        return;
    try {
        // Deletes by the hidden identifier of the current row, then relists.
        FContexto.ComponentePLX().Excluir(FModelo->Linha(LinhaEscolhida()).Identificador.toLongLong());
        Atualizar();
    } catch (const std::exception& e) {
        TUtilitarios::TratarExcecao(objectName(), e);
    }
}
