/*
 * Builds the window for both the backup and the restore. Every constructor goes through one
 * private constructor, which lays out the texts, the message line and the buttons and wires
 * "&Avançar" to Avancar. Avancar creates the backup folder and then runs FazerBackup or Restaurar.
 * Each of these asks for the archive through the replaceable EscolherArquivo, marks the window
 * busy and hands the work to Executar. Executar runs the job through the TExecutorTarefa, waits
 * for it to end, raises its exception here and reports whether it was cancelled. Step texts from
 * the job reach the message line through a queued connection.
 */
#include "ui/TfrmBackup.h"

#include "ui/DialogosArquivo.h"

#include "app/RestauracaoBackup.h"
#include "app/TContexto.h"
#include "model/TInconsistencia.h"
#include "reports/TRelInconsistencia.h"
#include "ui/TExecutorTarefa.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hourglass while the work runs, put back on any way out.
struct TCursorEspera {
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

// Yes/No confirmation with No as the default button; true only when the user answers Yes.
bool Sim(const QString& codigo)
{
    return TUtilitarios::MostrarMensagem(codigo, TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Nao)
        == TResultadoMensagem::Sim;
}

void Informacao(const QString& codigo)
{
    TUtilitarios::MostrarMensagem(codigo, TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

} // namespace

// A backup window: the restore mode passed along only fills FModo, which FazerBackup never reads.
TfrmBackup::TfrmBackup(TContexto& contexto, QWidget* parent)
    : TfrmBackup(contexto, false, OperacoesBackup::TModoRestauracao::Atual, parent)
{
}

TfrmBackup::TfrmBackup(TContexto& contexto, OperacoesBackup::TModoRestauracao modo, QWidget* parent)
    : TfrmBackup(contexto, true, modo, parent)
{
}

// `restauracao` picks the object name, the title and which pair of texts is shown; FRestauracao
// then picks the branch in Avancar and the file dialog.
TfrmBackup::TfrmBackup(TContexto& contexto, bool restauracao, OperacoesBackup::TModoRestauracao modo, QWidget* parent)
    : QDialog(parent), FContexto(contexto), FRestauracao(restauracao), FModo(modo)
{
    // The default report builder reads the edital date again on each print, so the report uses the
    // value in the database at that moment rather than one read earlier.
    MostrarRelatorioFechamento = [this] {
        TVisualizacaoRelatorio::Imprimir(
            [this] {
                FContexto.LerDataEditalProrata();
                return TRelInconsistencia(FContexto.Banco(), FContexto.DataEditalProrata)
                    .Montar(InconsistenciaMovimento);
            },
            this, objectName());
    };
    setObjectName(restauracao ? QStringLiteral("frmRestaurarBackup") : QStringLiteral("frmBackup"));
    setWindowTitle(restauracao ? QStringLiteral("Restaurar Backup") : QStringLiteral("Backup do Sistema"));
    auto* layout = new QVBoxLayout(this);
    // Row 0 holds the backup texts and row 1 the restore texts.
    const QString textos[2][2] = {
        {QStringLiteral("O Backup permite a geração de uma cópia de segurança\ndos dados cadastrais do sistema."),
         QStringLiteral("Serão armazenados os dados do responsável, empresas \ne empregados.")},
        {QStringLiteral("Ao restaurar o backup do sistema, todos os dados\nexistentes serão substituídos."),
         QStringLiteral("Clique em Avançar e selecione o local onde se encontra \no arquivo do backup.")}};
    for (const QString& texto : textos[restauracao ? 1 : 0])
        layout->addWidget(new QLabel(texto, this));
    FMensagem = new QLabel(this);
    FMensagem->setObjectName(QStringLiteral("lblMensagem"));
    // Reserves two text lines so a two-line step message does not resize the window.
    FMensagem->setMinimumHeight(FMensagem->fontMetrics().height() * 2);
    layout->addWidget(FMensagem);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    FCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    FAvancar = new QPushButton(QStringLiteral("&Avançar"), this);
    FAvancar->setDefault(true);
    botoes->addWidget(FCancelar);
    botoes->addWidget(FAvancar);
    layout->addLayout(botoes);
    FExecutor = new TExecutorTarefa(this);
    FExecutor->ProtegerFechamento(this);
    // Queued: the label is set from this window's event loop, whichever thread emits the progress;
    // the two counts are ignored.
    connect(FExecutor, &TExecutorTarefa::Progresso, this,
            [this](const QString& etapa, int, int) { Informar(etapa); }, Qt::QueuedConnection);
    // With no job running, Cancel closes the window. During a job it disables itself, so a second
    // click cannot repeat the request, and asks the executor to cancel.
    connect(FCancelar, &QPushButton::clicked, this, [this] {
        if (!FExecutor->Rodando()) {
            reject();
            return;
        }
        FCancelar->setEnabled(false);
        FExecutor->Cancelar();
    });
    // Errors from Avancar, including the job's error raised again by Executar, are shown here
    // instead of leaving the slot.
    connect(FAvancar, &QPushButton::clicked, this, [this] {
        try {
            Avancar();
        } catch (const std::exception& e) {
            TUtilitarios::TratarExcecao(objectName(), e);
        }
    });
    // The default chooser; tests assign their own function to EscolherArquivo.
    EscolherArquivo = [this](const QString& proposto) { return EscolherNoDialogo(proposto); };
}

// The executor waits for a job still running before the job's controle goes.
TfrmBackup::~TfrmBackup() { delete FExecutor; }

QString TfrmBackup::EscolherNoDialogo(const QString& proposto) const
{
    // The cast only lets this window be the file dialogs' parent.
    auto* pai = const_cast<TfrmBackup*>(this);
    const QString filtro = QStringLiteral("Arquivos Zip (*.zip)");
    if (!FRestauracao) {
        QString escolhido = ArquivoParaGravar(pai, QStringLiteral("Salvar Backup da Base de Dados"), proposto, filtro);
        // Adds the extension when it is missing: "dados" becomes "dados.zip", while "DADOS.ZIP" is
        // kept as it is; an empty, cancelled choice stays empty.
        if (!escolhido.isEmpty() && !escolhido.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            escolhido += QStringLiteral(".zip");
        return escolhido;
    }
    return ArquivoParaLer(pai, QStringLiteral("Escolha o Arquivo de Backup"), proposto, filtro);
}

void TfrmBackup::Informar(const QString& etapa) { FMensagem->setText(etapa); }

// Each run gets a new control object, and the previous one is destroyed here. The call returns
// only after the job has ended; a cancelled job returns false rather than raising.
bool TfrmBackup::Executar(const std::function<void(TControleTarefa&)>& trabalho)
{
    FControle = std::make_unique<TControleTarefa>();
    FExecutor->Executar(*FControle, trabalho);
    FExecutor->RelancarExcecao();
    return !FExecutor->Cancelada();
}

// While busy both buttons are off; FazerBackup turns Cancel back on for its own job, and Restaurar
// leaves it off.
void TfrmBackup::Ocupado(bool ocupado)
{
    FAvancar->setEnabled(!ocupado);
    FCancelar->setEnabled(!ocupado);
    if (!ocupado)
        FMensagem->clear();
}

void TfrmBackup::Avancar()
{
    // Runs before either branch, so the folder proposed to the file dialog exists.
    OperacoesBackup::CriarPastaBackup();
    if (FRestauracao)
        Restaurar();
    else
        FazerBackup();
}

void TfrmBackup::FazerBackup()
{
    const QString arquivo = EscolherArquivo(OperacoesBackup::ArquivoProposto(FContexto.Banco()));
    if (arquivo.isEmpty())
        return;
    Ocupado(true);
    // TFim gives the buttons back and clears the message on every way out, including a cancel or
    // an error raised by Executar.
    struct TFim {
        TfrmBackup* Janela;
        ~TFim() { Janela->Ocupado(false); }
    } fim{this};
    // The archive is written under a temporary name: a cancel leaves none.
    FCancelar->setEnabled(true);
    TIbxUtils& banco = FContexto.Banco();
    const bool feito = Executar([&banco, arquivo](TControleTarefa& controle) {
        OperacoesBackup::FazerBackup(
            banco, arquivo, [&controle](const QString& t) { controle.Etapa(t); }, &controle);
    });
    // After a cancel the window stays open with its buttons enabled and no message.
    if (!feito)
        return;
    Informacao(QStringLiteral("990252"));
    accept();
}

void TfrmBackup::Restaurar()
{
    const QString arquivo = EscolherArquivo(OperacoesBackup::PastaBackup());
    if (arquivo.isEmpty())
        return;
    Ocupado(true);
    struct TFim {
        TfrmBackup* Janela;
        ~TFim() { Janela->Ocupado(false); }
    } fim{this};
    // The tables and the dates are replaced on the job's thread; the tree,
    // which the window shows, is rebuilt here once the job has ended.
    OperacoesBackup::TResultadoRestauracao resultado;
    TContexto& contexto = FContexto;
    // Local copies of the members, so the job's lambda uses them without going through this
    // window.
    TExecutorTarefa* executor = FExecutor;
    const auto modo = FModo;
    Executar([&](TControleTarefa& controle) {
        resultado = RestaurarBackup(
            contexto, arquivo, modo,
            [executor] { return executor->PerguntarNaJanela([] { return Sim(QStringLiteral("990477")); }); },
            [&controle](const QString& t) { controle.Etapa(t); });
    });
    {
        TCursorEspera espera;
        Informar(QStringLiteral("Preparando visualização da tela!"));
        // Forces the label to paint now, because AoRestaurar runs at once, before the event loop
        // gets another turn.
        FMensagem->repaint();
        if (AoRestaurar)
            AoRestaurar();
    }
    // With inconsistencies the user is asked about the closing report; otherwise the success
    // message is shown. The window is accepted either way.
    if (resultado.HaInconsistencias) {
        if (Sim(QStringLiteral("990478")) && MostrarRelatorioFechamento)
            MostrarRelatorioFechamento();
    } else {
        Informacao(QStringLiteral("990255"));
    }
    accept();
}
