/*
 * Implements the movement-opening panel: a tabbed frame with the payment-date editor and five
 * buttons. NovaAbertura toggles FEditando and swaps the visible buttons between the normal three
 * and the Salvar/Cancelar pair. Salvar validates and stores the date through TResponsavel, updates
 * the context, leaves editing and may offer balance complements. The Simulação and Fechamento
 * buttons run through Comando, so their exceptions reach the application handler. Fechar checks
 * the certificate and the participants, asks for confirmation, then runs Gerar, which hands a
 * rescisório loader to a TTarefa under the progress window. Showing the report and the simulation
 * goes through replaceable std::function members, which get their defaults in the constructor.
 */
#include "ui/TfrmAbreMovimento.h"

#include "app/FechamentoMovimento.h"
#include "app/GeracaoRescisorio.h"
#include "app/TContexto.h"
#include "exchange/TArqRescisorio.h"
#include "exchange/TSimulacao.h"
#include "model/TAberturaRecolhimento.h"
#include "model/TArvore.h"
#include "model/TInconsistencia.h"
#include "model/TParticipacao.h"
#include "model/TResponsavel.h"
#include "reports/TRelInconsistencia.h"
#include "ui/ConcluirTarefa.h"
#include "ui/TEditData.h"
#include "ui/TVisualizacaoRelatorio.h"
#include "ui/TfrmProgImporta.h"
#include "ui/TfrmSimulaMovimento.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

#include <QApplication>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using U = TUtilitarios;

// RAII wait cursor: the destructor restores it even when an exception leaves the scope. Each use
// is kept in braces so that messages appear with the normal cursor.
struct TAmpulheta {
    TAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TAmpulheta() { QApplication::restoreOverrideCursor(); }
};

QPushButton* Botao(QWidget* pai, const QString& nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

TfrmAbreMovimento::TfrmAbreMovimento(TContexto& contexto, QWidget* parent)
    : QFrame(parent), FContexto(contexto), FResponsavel(std::make_unique<TResponsavel>(contexto.Banco()))
{
    setObjectName(QStringLiteral("frmAbreMovimento"));
    auto* titulo = new QLabel(QStringLiteral("Abertura de Movimento"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    // The title gets 1.3 times the default point size, so 9 pt becomes 11.7 pt.
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    titulo->setFont(fonte);

    FAbas = new QTabWidget(this);
    auto* abas = FAbas;
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Informações Gerais"));
    FData = new TEditData(pagina);
    FData->setObjectName(QStringLiteral("dteDataRecolhimento"));
    // The editor stays disabled until NovaAbertura turns editing on.
    FData->setEnabled(false);
    auto* rotulo = new QLabel(QStringLiteral("Data de Recolhimento :"), pagina);
    rotulo->setBuddy(FData);
    auto* campos = new QFormLayout;
    campos->addRow(rotulo, FData);

    FNovaAbertura = Botao(pagina, QStringLiteral("btnNovaAbertura"), QStringLiteral("&Nova Abertura"));
    FSimulacao = Botao(pagina, QStringLiteral("btnSimulacao"), QStringLiteral("&Simulação"));
    FFechamento = Botao(pagina, QStringLiteral("btnFechamento"), QStringLiteral("Fec&hamento"));
    FSalvar = Botao(pagina, QStringLiteral("btnSalvar"), QStringLiteral("&Salvar"));
    FCancelar = Botao(pagina, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    // Both buttons start off; Mostrar enables them once a payment date exists.
    FSimulacao->setEnabled(false);
    FFechamento->setEnabled(false);
    FSalvar->hide();
    FCancelar->hide();
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {FNovaAbertura, FSimulacao, FFechamento, FSalvar, FCancelar})
        botoes->addWidget(b);
    botoes->addStretch();

    auto* layoutPagina = new QVBoxLayout(pagina);
    layoutPagina->addLayout(campos);
    layoutPagina->addLayout(botoes);
    layoutPagina->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(abas, 1);

    // These three slots are connected directly, not through Comando, so their exceptions are not
    // caught here.
    connect(FNovaAbertura, &QPushButton::clicked, this, &TfrmAbreMovimento::NovaAbertura);
    connect(FSalvar, &QPushButton::clicked, this, &TfrmAbreMovimento::Salvar);
    connect(FCancelar, &QPushButton::clicked, this, &TfrmAbreMovimento::Cancelar);
    // The default-constructed key is the empty scope, which is every participant.
    connect(FSimulacao, &QPushButton::clicked, this, [this] { Comando([this] { Simular(TChaveVinculo{}); }); });
    connect(FFechamento, &QPushButton::clicked, this, [this] { Comando([this] { Fechar(); }); });

    // The default builds the inconsistency report of kind InconsistenciaMovimento with the
    // context's prorata edital date and shows it in the preview; DefinirRelatorio replaces it.
    FMostrarRelatorio = [this] {
        TVisualizacaoRelatorio::Mostrar(
            TRelInconsistencia(FContexto.Banco(), FContexto.DataEditalProrata).Montar(InconsistenciaMovimento), this);
    };
    // The simulation is moved into the window, so the caller's TSimulacao is left moved-from.
    FExibirSimulacao = [this](TSimulacao& simulacao) {
        TfrmSimulaMovimento janela(FContexto, std::move(simulacao), this);
        janela.exec();
    };
}

// Defined here, where TResponsavel is a complete type, as std::unique_ptr's destructor requires.
TfrmAbreMovimento::~TfrmAbreMovimento() = default;

void TfrmAbreMovimento::DefinirResponsavel(int tipo, const QString& inscricao)
{
    FResponsavel->TipoInscricao = tipo;
    FResponsavel->Inscricao = inscricao;
}

void TfrmAbreMovimento::HabilitarMovimento(bool habilitar)
{
    FSimulacao->setEnabled(habilitar);
    FFechamento->setEnabled(habilitar);
}

void TfrmAbreMovimento::Mostrar()
{
    FData->DefinirData(FContexto.DataPagamento);
    // A positive date counts as an open movement; zero or the null date leaves both buttons
    // disabled.
    HabilitarMovimento(FContexto.DataPagamento > 0);
}

void TfrmAbreMovimento::NovaAbertura()
{
    // This method is a toggle: called once to start editing, and again by Salvar and Cancelar to
    // leave it. The date read now is the one Cancelar restores later.
    FDataLembrada = FData->Data();
    FEditando = !FEditando;
    for (QPushButton* b : {FNovaAbertura, FSimulacao, FFechamento})
        b->setVisible(!FEditando);
    for (QPushButton* b : {FSalvar, FCancelar})
        b->setVisible(FEditando);
    FData->setEnabled(FEditando);
    // On leaving after Salvar this is the date just stored, and after Cancelar it is the restored
    // one; with no date, Simulação and Fechamento are disabled.
    if (FDataLembrada > 0)
        FContexto.DataPagamento = FDataLembrada;
    else
        HabilitarMovimento(false);
    // The editor is enabled only when entering editing, so focus moves only then.
    if (FData->isEnabled())
        FData->setFocus();
    // Emitted on both transitions, carrying the new state.
    emit EdicaoAlterada(FEditando);
}

void TfrmAbreMovimento::Salvar()
{
    const TDateTime data = FData->Data();
    QString parametro;
    // An empty code means the date is valid; otherwise the code, and the parameter it may fill,
    // describe the refusal.
    const QString codigo = ValidarDataPagamento(FContexto.Banco(), FContexto.DataEditalProrata, data, parametro);
    if (!codigo.isEmpty()) {
        // A displayed refusal uses the returned code prefixed with "FE" as the message code.
        if (!RecusadaSemMensagem(codigo))
            TUtilitarios::MostrarMensagem(QStringLiteral("FE") + codigo, TTipoMensagem::Erro, BotoesOK,
                                          TBotaoMensagem::OK, parametro);
        // A refused date keeps the panel in editing, with focus back on the date.
        FData->setFocus();
        return;
    }
    // Stored first: a failure leaves the panel as it was, in editing.
    FResponsavel->DataRecolhimento = data;
    FResponsavel->GravarDataPagamento();
    HabilitarMovimento(true);
    FContexto.DataPagamento = data;
    // This leaves editing; it must come after the context update so the remembered date is the new
    // one.
    NovaAbertura();
    OferecerComplemento();
}

void TfrmAbreMovimento::Cancelar()
{
    // Puts back the date remembered when editing started, then toggles out of editing.
    FData->DefinirData(FDataLembrada);
    NovaAbertura();
}

// Closed and processed bonds take no complements, so only an open worker is offered.
void TfrmAbreMovimento::OferecerComplemento()
{
    TArvore& arvore = FContexto.Arvore();
    // A tree of at most one node is skipped without searching.
    if (arvore.Quantidade() <= 1)
        return;
    TNoArvore* trabalhador = arvore.PrimeiroTrabalhador({0, 1});
    if (!trabalhador)
        return;
    // Only a Sim answer emits the signal, with the node that was found.
    if (TUtilitarios::MostrarMensagem(QStringLiteral("0000"), TTipoMensagem::Confirmacao, BotoesSimNao,
                                      TBotaoMensagem::Sim, QStringList(),
                                      QStringLiteral("Deseja Incluir Complemento Saldo?"))
        == TResultadoMensagem::Sim)
        emit IncluirComplemento(trabalhador);
}

// The buttons are window commands: what they raise is told here, as the
// application tells every command's failure.
void TfrmAbreMovimento::Comando(const std::function<void()>& comando)
{
    try {
        comando();
    } catch (const std::exception& e) {
        // The panel's object name, "frmAbreMovimento", is reported as the command.
        U::TratarExcecao(objectName(), e);
    }
}

void TfrmAbreMovimento::OferecerRelatorio(const QString& pergunta)
{
    // The question code doubles as the message code. On any answer other than Sim, "FE0224" leads
    // to "FE0400", and every other question leads to "990476".
    if (U::MostrarMensagem(pergunta, TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim)
        == TResultadoMensagem::Sim)
        FMostrarRelatorio();
    else
        U::MostrarMensagem(pergunta == QLatin1String("FE0224") ? QStringLiteral("FE0400") : QStringLiteral("990476"),
                           TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
}

// A failed generation offers the closing findings only when there are some.
void TfrmAbreMovimento::OferecerRelatorioFalha()
{
    // The filter is the InconsistenciaMovimento kind passed as text.
    if (TInconsistencia(FContexto.Banco()).Listar(QString::number(InconsistenciaMovimento)))
        OferecerRelatorio(QStringLiteral("FE0367"));
}

// While the file is generated nothing else may change the movement.
void TfrmAbreMovimento::Ocupar(bool ocupado)
{
    FAbas->setEnabled(!ocupado);
    for (QPushButton* b : {FFechamento, FSimulacao, FNovaAbertura})
        b->setEnabled(!ocupado);
    // The signal reuses EdicaoAlterada, so it reports true during generation just as it does while
    // editing.
    emit EdicaoAlterada(ocupado);
}

void TfrmAbreMovimento::Fechar()
{
    int falhas = 0;
    std::optional<TAviso> recusa;
    {
        // Each cursor scope closes before any message is shown.
        const TAmpulheta ampulheta;
        recusa = FechamentoMovimento::RecusaCertificado(FContexto);
    }
    if (recusa) {
        U::MostrarAvisos({*recusa});
        return;
    }
    {
        const TAmpulheta ampulheta;
        falhas = FechamentoMovimento::VerificarParticipantes(FContexto);
        if (falhas > 0)
            FContexto.Arvore().RelerEstados();
    }
    if (falhas > 0) {
        U::MostrarMensagem(QStringLiteral("FE0368"), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        OferecerRelatorio(QStringLiteral("FE0224"));
        return;
    }
    // Any answer other than Sim stops before anything is generated.
    if (U::MostrarMensagem(QStringLiteral("990404"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim)
        != TResultadoMensagem::Sim)
        return;
    Ocupar(true);
    // Liberar's destructor runs on every exit from this point on, including an exception from
    // Gerar that Comando later catches. It shows the context's date, which Gerar's completion
    // rereads, and frees the panel.
    struct Liberar {
        TfrmAbreMovimento& painel;
        ~Liberar()
        {
            painel.FData->DefinirData(painel.FContexto.DataPagamento);
            painel.Ocupar(false);
        }
    } liberar{*this};
    // The tree is reread only after a successful generation.
    if (Gerar()) {
        const TAmpulheta ampulheta;
        FContexto.Arvore().RelerEstados();
    }
}

// The generation as a job of mode 6 under the progress window; the bonds'
// state 2 and the end of the opening are stored in its transaction.
bool TfrmAbreMovimento::Gerar()
{
    QString motivo;
    auto carregador = CriarGeracaoRescisorio(FContexto, motivo);
    // A null loader comes with its reason, which is thrown so that Comando reports it.
    if (!carregador)
        throw ENegocio(motivo);
    const TCarregadorRescisorio* geracao = carregador.get(); // the job keeps it to the completion
    TfrmProgImporta janela(this);
    janela.ConfigurarTarefa(TModoTarefa::Rescisorio, QStringLiteral("Geração de arquivo DRAV"),
                            {QStringLiteral("Calculando DRAV"), QStringLiteral("Acessando Nexilo"),
                             QStringLiteral("Enviando Informações")});
    // Ownership passes from the loader to the task, and from the task to the progress window.
    auto tarefa = std::make_unique<TTarefa>(FContexto.Banco(), TModoTarefa::Rescisorio, std::move(carregador));
    const TResultadoTarefa r = janela.Executar(std::move(tarefa), [this, geracao](const TResultadoTarefa& resultado) {
        // The completion first rereads the payment date and shows the file's warnings. Then a
        // success shows "990245". A failure without an exception that was not cancelled offers the
        // findings report. Any other outcome goes to ConcluirTarefa.
        FContexto.LerDataPagamento();
        U::MostrarAvisos(geracao->Arquivo().Avisos());
        if (resultado.Sucesso())
            U::MostrarMensagem(QStringLiteral("990245"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
        else if (!resultado.Excecao && !resultado.Cancelada())
            OferecerRelatorioFalha();
        else
            ConcluirTarefa(TModoTarefa::Rescisorio, resultado);
    });
    // This result decides whether Fechar rereads the tree.
    return r.Sucesso();
}

void TfrmAbreMovimento::Simular(const TChaveVinculo& escopo)
{
    TSimulacao simulacao;
    {
        const TAmpulheta ampulheta;
        // Sincronizar rereads the tree on leaving the block, even when Simular throws.
        struct Sincronizar {
            TContexto& c;
            ~Sincronizar() { c.Arvore().RelerEstados(); }
        } sincronizar{FContexto};
        simulacao = TSimulacao::Simular(FContexto.Banco(), FContexto.DataPagamento, FContexto.DataEditalProrata,
                                        escopo);
    }
    // Failures are checked first; then an empty list of companies gets "FE0238"; only otherwise is
    // the simulation shown.
    if (simulacao.Falhas > 0) {
        U::MostrarMensagem(QStringLiteral("FE0368"), TTipoMensagem::Erro, BotoesOK, TBotaoMensagem::OK);
        OferecerRelatorio(QStringLiteral("FE0224"));
    } else if (simulacao.Empresas.empty()) {
        U::MostrarMensagem(QStringLiteral("FE0238"), TTipoMensagem::Informacao, BotoesOK, TBotaoMensagem::OK);
    } else {
        // The callback takes a non-const reference, so the default can move the simulation out.
        FExibirSimulacao(simulacao);
    }
}
