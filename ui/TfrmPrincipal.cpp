/*
 * Builds the main window: a tab widget whose two pages share one tree view, a stacked panel of
 * forms on the right, and the menus and tool bar made by TComandosPrincipal. A change of the
 * current tree node runs ExibirNoSelecionado, which picks a form by the node's level and the
 * current tab, loads it, and recomputes the command states from SituacaoSelecao. Forms report
 * editing through EdicaoAlterada, which disables everything outside the panel until editing ends.
 * A file-level pointer records the live window for Instancia, and Exibir runs a local event loop
 * that closeEvent quits.
 */
#include "ui/TfrmPrincipal.h"

#include "app/TContexto.h"
#include "app/TInicializacao.h"
#include "db/TAtualizacaoBanco.h"
#include "db/TIbxUtils.h"
#include "model/TArvore.h"
#include "model/TResponsavel.h"
#include "ui/AtualizacaoArvore.h"
#include "ui/CamposEstabelecimento.h"
#include "ui/ImagensArvore.h"
#include "ui/RecarregarArvore.h"
#include "ui/TComandosPrincipal.h"
#include "ui/TDivergenciaNome.h"
#include "ui/TfrmAbreMovimento.h"
#include "ui/TfrmDadosComplementares.h"
#include "ui/TfrmEmpresas.h"
#include "ui/TfrmFuncionarios.h"
#include "ui/TfrmLocalizar.h"
#include "ui/TfrmResponsavel.h"
#include "ui/TfrmSplash.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Set by the constructor and cleared by the destructor, but only if it still points at that
// window.
TfrmPrincipal* Atual = nullptr;
}

TfrmPrincipal::TfrmPrincipal(TContexto& contexto, QWidget* parent) : QMainWindow(parent), FContexto(contexto)
{
    Atual = this;
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("DRAV Eletrônica"));
    resize(1100, 700); // the size when it leaves the maximised state

    FComandos = new TComandosPrincipal(*this);
    CriarArvore();
    CriarPainel();
    auto* divisor = new QSplitter(this);
    divisor->addWidget(FAbas);
    divisor->addWidget(FPainel);
    divisor->setStretchFactor(1, 1);
    // Room for a 40-character corporate name under the root, with its picture.
    const int arvore = FArvore->fontMetrics().horizontalAdvance(QString(40, u'M')) * 3 / 4 + 3 * FArvore->indentation()
        + 40;
    // For example, with an "M" 10 pixels wide and an indentation of 20, the tree gets 400*3/4 + 60
    // + 40 = 400 pixels, and the panel gets 700 of the 1100.
    divisor->setSizes({arvore, 1100 - arvore});
    divisor->setChildrenCollapsible(false);
    setCentralWidget(divisor);

    FComandos->CriarMenus(menuBar());
    FBarra = addToolBar(QStringLiteral("Barra de ferramentas"));
    FBarra->setObjectName(QStringLiteral("tbPrincipal"));
    FBarra->setMovable(false);
    FComandos->CriarBarra(FBarra);
    connect(FAbas, &QTabWidget::currentChanged, this, &TfrmPrincipal::TrocarAba);
    InstalarAtualizacaoArvore(*this);
    // Goes last because SituacaoSelecao reads the tree, the complements form and FComandos, all of
    // which are created above.
    AtualizarComandos();
}

TfrmPrincipal::~TfrmPrincipal()
{
    if (Atual == this)
        Atual = nullptr;
}

TfrmPrincipal* TfrmPrincipal::Instancia() { return Atual; }

void TfrmPrincipal::CriarArvore()
{
    FAbas = new QTabWidget(this);
    FAbas->setObjectName(QStringLiteral("pgcPrincipal"));
    // Index 0 is the registration page and index 1 the movement page; NaAbaMovimento relies on
    // that order.
    for (const auto& [nome, legenda] : {std::pair{QStringLiteral("tsCadastro"), QStringLiteral("&Cadastro")},
                                        std::pair{QStringLiteral("tsMovimento"), QStringLiteral("&Movimento")}}) {
        auto* pagina = new QWidget(FAbas);
        pagina->setObjectName(nome);
        // The layout is created only so TrocarAba can find it again and move the single tree view
        // into the page being shown.
        new QVBoxLayout(pagina);
        FAbas->addTab(pagina, legenda);
    }
    // One tree serves both tabs; it starts on the registration page.
    FArvore = new QTreeView(FAbas->widget(0));
    FArvore->setObjectName(QStringLiteral("tvCadastro"));
    FArvore->setHeaderHidden(true);
    FArvore->setUniformRowHeights(true);
    FArvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FArvore->setSelectionMode(QAbstractItemView::SingleSelection);
    FArvore->setContextMenuPolicy(Qt::CustomContextMenu);
    // The column is as wide as the longest name shown: the pane scrolls
    // sideways instead of cutting names that differ only at their end.
    FArvore->header()->setStretchLastSection(false);
    FArvore->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FArvore->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FArvore->setTextElideMode(Qt::ElideNone);
    FAbas->widget(0)->layout()->addWidget(FArvore);
    FModelo = new TModeloArvoreImagens(FContexto.Arvore(), this);
    // Opening a company reads its workers; a failure is told like a command's.
    FModelo->AoFalharLeitura = [this](const std::exception& e) {
        TUtilitarios::TratarExcecao(FArvore->objectName(), e);
    };
    FArvore->setModel(FModelo);
    // Any change of the current node, by mouse, keys or SelecionarNo, shows that node's form.
    connect(FArvore->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmPrincipal::ExibirNoSelecionado);
    connect(FArvore, &QTreeView::customContextMenuRequested, this, &TfrmPrincipal::MostrarPopup);
}

void TfrmPrincipal::CriarPainel()
{
    FPainel = new QStackedWidget(this);
    FPainel->setObjectName(QStringLiteral("pnlDireita"));
    FVazio = new QWidget(FPainel);
    FResponsavel = new TfrmResponsavel(FContexto, FPainel);
    FEmpresas = new TfrmEmpresas(FContexto, FPainel);
    FFuncionarios = new TfrmFuncionarios(FContexto, FPainel);
    FComplementos = new TfrmDadosComplementares(FContexto, FPainel);
    FAbertura = new TfrmAbreMovimento(FContexto, FPainel);
    // FVazio is shown when no node is selected.
    for (QWidget* w :
         std::initializer_list<QWidget*>{FVazio, FResponsavel, FEmpresas, FFuncionarios, FComplementos, FAbertura})
        FPainel->addWidget(w);
    // FAbertura is not linked here; its editing and complement signals are connected one by one
    // below.
    for (TFramePadrao* form :
         std::initializer_list<TFramePadrao*>{FResponsavel, FEmpresas, FFuncionarios, FComplementos})
        LigarForm(form);
    connect(FResponsavel, &TfrmResponsavel::NovaEmpresa, this, &TfrmPrincipal::IncluirEmpresa);
    connect(FEmpresas, &TfrmEmpresas::NovoTrabalhador, this, &TfrmPrincipal::IncluirTrabalhador);
    connect(FComplementos, &TfrmDadosComplementares::SimulacaoPedida, FComandos,
            &TComandosPrincipal::SimularSelecionado);
    connect(FAbertura, &TfrmAbreMovimento::EdicaoAlterada, this, &TfrmPrincipal::EdicaoAlterada);
    connect(FAbertura, &TfrmAbreMovimento::IncluirComplemento, this, &TfrmPrincipal::IncluirComplemento);
}

void TfrmPrincipal::LigarForm(TFramePadrao* form)
{
    connect(form, &TFramePadrao::EdicaoAlterada, this, &TfrmPrincipal::EdicaoAlterada);
    // Cancelling an edit reloads the form of the node that is still selected.
    connect(form, &TFramePadrao::EdicaoCancelada, this, &TfrmPrincipal::ExibirNoSelecionado);
    connect(form, &TFramePadrao::ComandosAlterados, this, &TfrmPrincipal::AtualizarComandos);
    // A save or delete changed the tree: the node it names is selected and shown.
    connect(form, &TFramePadrao::ExibirNo, this, [this](const TNoArvore* no) {
        // ExibirNo with the current node or with null just redisplays. Any other node is selected,
        // and currentChanged then shows it.
        if (no && no != NoSelecionado())
            SelecionarNo(no);
        else
            ExibirNoSelecionado();
    });
}

// While a form or the opening panel is edited, nothing outside it may be used.
void TfrmPrincipal::EdicaoAlterada(bool editando)
{
    FEmEdicao = editando;
    // Passing true for painel keeps the right-hand form usable while the rest is off.
    Habilitar(!editando, true);
    // Commands are recomputed only when editing ends; Habilitar(true) has then also returned focus
    // to the tree.
    if (!editando)
        AtualizarComandos();
}

void TfrmPrincipal::Inicializar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restaurar {
        ~Restaurar() { QApplication::restoreOverrideCursor(); }
    } restaurar;
    // The splash lives until this method returns, that is, after the database version is read and
    // the tree is rebuilt.
    TfrmSplash splash;
    splash.show();
    splash.DefinirMensagem(QStringLiteral("Inicializando sistema ..."));
    FVersaoBanco = TAtualizacaoBanco::VersaoSistema(FContexto.Banco(), true);
    RecarregarArvore(FContexto, 0);
}

// Where no window manager maximises, the window still fills the screen.
void TfrmPrincipal::Mostrar()
{
    // screen() can be null, so the geometry is set only when there is a screen.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    showMaximized();
}

void TfrmPrincipal::Exibir()
{
    Mostrar();
    QEventLoop laco;
    // FLaco lets closeEvent end this loop. It is reset once exec returns, so a later close does
    // not reach a finished loop.
    FLaco = &laco;
    laco.exec();
    FLaco = nullptr;
}

void TfrmPrincipal::LiberarObjetos()
{
    FResponsavel->LiberarObjetos();
    FEmpresas->LiberarObjetos();
    FFuncionarios->LiberarObjetos();
}

void TfrmPrincipal::Sair()
{
    // The forms release their objects before TInicializacao::Encerrar runs. close comes last, and
    // it then ends Exibir's loop.
    LiberarObjetos();
    TInicializacao::Encerrar(FContexto);
    close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    QMainWindow::closeEvent(evento);
    // The loop is quit only when the close was accepted and Exibir's loop is running.
    if (evento->isAccepted() && FLaco)
        FLaco->quit();
}

bool TfrmPrincipal::NaAbaMovimento() const { return FAbas->currentIndex() == 1; }

TNoArvore* TfrmPrincipal::NoSelecionado() const { return TModeloArvore::NoDoIndice(FArvore->currentIndex()); }

void TfrmPrincipal::SelecionarNo(const TNoArvore* no)
{
    // A node that has no index in the model is ignored.
    const QModelIndex indice = FModelo->IndiceDoNo(no);
    if (!indice.isValid())
        return;
    FArvore->scrollTo(indice);
    FArvore->setCurrentIndex(indice);
}

void TfrmPrincipal::SelecionarPrimeiroNo()
{
    const QModelIndex primeiro = FModelo->index(0, 0);
    // Setting an index that is already current emits no currentChanged, so in that case the form
    // is shown directly.
    if (FArvore->currentIndex() == primeiro)
        ExibirNoSelecionado();
    else
        FArvore->setCurrentIndex(primeiro);
}

TLugarArvore TfrmPrincipal::Lugar() const { return GuardarLugar(*FArvore, *FModelo); }

void TfrmPrincipal::ReabrirLugar(const TLugarArvore& lugar) { RestaurarLugar(*FArvore, *FModelo, lugar); }

void TfrmPrincipal::ExpandirRaiz() { FArvore->expand(FModelo->index(0, 0)); }

QWidget* TfrmPrincipal::FormAtual() const { return FPainel->currentWidget(); }

void TfrmPrincipal::MostrarForm(QWidget* form) { FPainel->setCurrentWidget(form); }

void TfrmPrincipal::TrocarAba()
{
    // Moves the shared tree to the new page, then shows the selected node's form for that tab.
    FAbas->currentWidget()->layout()->addWidget(FArvore);
    ExibirNoSelecionado();
}

void TfrmPrincipal::ExibirNoSelecionado()
{
    // While ResolverDivergencia runs, its own reselection must neither show a form nor schedule
    // the question again.
    if (FResolvendoDivergencia)
        return;
    ModoCadastro = mcNavegacao;
    TNoArvore* no = NoSelecionado();
    if (!no) {
        MostrarForm(FVazio);
        AtualizarComandos();
        return;
    }
    // The tree's own current node follows the view before any form is loaded.
    FContexto.Arvore().SelecionarNo(no);
    // Level 0 is the root, whose form is the responsible party's, 1 is a company and 2 a worker;
    // deeper levels are change nodes.
    switch (no->Nivel) {
    case 0:
        ExibirRaiz();
        break;
    case 1:
        ExibirEmpresa(no);
        break;
    case 2:
        ExibirTrabalhador(no);
        break;
    default:
        if (!NaAbaMovimento()) {
            // On the registration tab the question is deferred. AgendarDivergencia already updated
            // the commands, which is why this returns early.
            AgendarDivergencia(no);
            return;
        }
        // On the movement tab a divergence shows its worker's complements.
        FContexto.Arvore().SelecionarNo(no->Pai);
        ExibirTrabalhador(no->Pai);
    }
    AtualizarComandos();
}

void TfrmPrincipal::LerResponsavel()
{
    FResponsavel->Carregar();
    TResponsavel* r = FResponsavel->Responsavel();
    // Cached so the opening panel of the movement tab and the accessors can use these values
    // without reloading.
    FTipoResponsavel = r->TipoInscricao;
    FInscricaoResponsavel = r->InscricaoFormatada();
    FNomeResponsavel = r->RazaoSocial;
}

void TfrmPrincipal::ExibirRaiz()
{
    LerResponsavel();
    if (!NaAbaMovimento()) {
        MostrarForm(FResponsavel);
        return;
    }
    FAbertura->DefinirResponsavel(FTipoResponsavel, FInscricaoResponsavel);
    FAbertura->Mostrar();
    MostrarForm(FAbertura);
}

void TfrmPrincipal::ExibirEmpresa(const TNoArvore* no)
{
    // The second argument tells the company form whether the movement tab is showing.
    FEmpresas->Carregar(*no->Registro, NaAbaMovimento());
    MostrarForm(FEmpresas);
}

void TfrmPrincipal::ExibirTrabalhador(const TNoArvore* no)
{
    const TRecArvore& r = *no->Registro;
    // The company line is the formatted inscription, then " - ", then the name of the current
    // company.
    const QString empresa = TextoInscricao(r.TipoInscricao, r.Inscricao) + QStringLiteral(" - ")
        + FContexto.Arvore().NomeEmpresaAtual();
    if (NaAbaMovimento()) {
        FComplementos->Carregar(r, empresa, FContexto.Arvore().NomeTrabalhadorAtual());
        MostrarForm(FComplementos);
    } else {
        FFuncionarios->Carregar(r, empresa);
        MostrarForm(FFuncionarios);
    }
}

// The question is asked while the change node is selected; whatever the
// answer, the worker above it is shown afterwards.
void TfrmPrincipal::ResolverDivergencia(TNoArvore* no)
{
    TNoArvore* trabalhador = no->Pai;
    {
        // The flag is set here and cleared by the local destructor even if the question throws, so
        // ExibirNoSelecionado and the timer stay quiet during it.
        FResolvendoDivergencia = true;
        struct Fim {
            bool& flag;
            ~Fim() { flag = false; }
        } fim{FResolvendoDivergencia};
        ResolverDivergenciaNome(FContexto.Arvore(), no);
        // The worker is selected while the flag still holds, so currentChanged shows no form; the
        // ExibirNoSelecionado after the block shows it.
        SelecionarNo(trabalhador);
    }
    ExibirNoSelecionado();
}

void TfrmPrincipal::AgendarDivergencia(TNoArvore* no)
{
    AtualizarComandos();
    // A persistent index follows changes to the model in the meantime and becomes invalid if the
    // node is removed.
    const QPersistentModelIndex indice(FModelo->IndiceDoNo(no));
    // A zero delay runs the lambda once control is back in the event loop.
    QTimer::singleShot(0, this, [this, indice] {
        // Only if the change node is still the one selected on the registration tab.
        if (!indice.isValid() || FArvore->currentIndex() != indice || NaAbaMovimento() || FResolvendoDivergencia)
            return;
        ResolverDivergencia(TModeloArvore::NoDoIndice(indice));
    });
}

void TfrmPrincipal::IncluirComplemento(TNoArvore* trabalhador)
{
    // Switching to the movement tab first means that selecting the worker shows its complements.
    FAbas->setCurrentIndex(1);
    SelecionarNo(trabalhador);
}

TSituacaoSelecao TfrmPrincipal::SituacaoSelecao() const
{
    TSituacaoSelecao s;
    s.Movimento = NaAbaMovimento();
    const TNoArvore* no = NoSelecionado();
    if (!no)
        return s;
    s.Nivel = no->Nivel;
    // Level and state are filled for any node; the company flags are filled only for level 1.
    s.Estado = no->Registro->Estado;
    if (no->Nivel == 1) {
        s.EmpresaComTrabalhadores = TArvore::TemFilhos(no);
        s.EmpresaComFechados = FContexto.Arvore().ContarTrabalhadoresDaEmpresa(no, {2, 3}) > 0;
    }
    s.AlgumNaoParticipante = FContexto.Arvore().ContarTrabalhadores({0}, true) > 0;
    s.AlgumParticipante = FContexto.Arvore().ContarTrabalhadores({1}, true) > 0;
    s.AlgumFechado = FContexto.Arvore().ContarTrabalhadores({2, 3}, true) > 0;
    s.ComplementoSelecionado = FComplementos->ComplementoSelecionado();
    return s;
}

void TfrmPrincipal::AtualizarComandos() { FComandos->Aplicar(CalcularEstadoComandos(SituacaoSelecao())); }

void TfrmPrincipal::Habilitar(bool ligar, bool painel)
{
    // Disabling each menu-bar action disables its whole menu.
    FAbas->setEnabled(ligar);
    FArvore->setEnabled(ligar);
    for (QAction* menu : menuBar()->actions())
        menu->setEnabled(ligar);
    FBarra->setEnabled(ligar);
    if (ligar) {
        FPainel->setEnabled(true);
        // Focus goes to the tree only when the window is visible.
        if (isVisible())
            FArvore->setFocus();
    } else {
        FPainel->setEnabled(painel);
    }
}

void TfrmPrincipal::MostrarPopup(const QPoint& posicao)
{
    // The menu is shown over a row, or over empty space while some node is current.
    if (!FArvore->indexAt(posicao).isValid() && !FArvore->currentIndex().isValid())
        return;
    if (QMenu* popup = FComandos->PopupAtual())
        popup->exec(FArvore->viewport()->mapToGlobal(posicao));
}

// The form of the registration tab being shown, if it can be edited.
TFramePadrao* TfrmPrincipal::FormCadastroAtual() const
{
    // Only registration forms can be edited; the movement tab never yields one.
    if (NaAbaMovimento())
        return nullptr;
    for (TFramePadrao* form : std::initializer_list<TFramePadrao*>{FResponsavel, FEmpresas, FFuncionarios})
        if (FPainel->currentWidget() == form)
            return form;
    return nullptr;
}

void TfrmPrincipal::Alterar()
{
    TFramePadrao* form = FormCadastroAtual();
    // The guards are checked here as well as through the action's state, so a direct call does
    // nothing while editing or while the action is disabled.
    if (FEmEdicao || !form || !FComandos->actAlterar->isEnabled())
        return;
    ModoCadastro = mcAlteracao;
    form->Alterar();
}

void TfrmPrincipal::Excluir()
{
    const TNoArvore* no = NoSelecionado();
    if (FEmEdicao || !no || !FComandos->actExcluir->isEnabled())
        return;
    // A company is deleted from its own form; any other node goes to the complements form on the
    // movement tab, or else to the workers form.
    if (no->Nivel == 1)
        FEmpresas->Excluir();
    else if (NaAbaMovimento())
        FComplementos->Excluir();
    else
        FFuncionarios->Excluir();
}

void TfrmPrincipal::Localizar() { IrParaResultado(AbrirLocalizar(FContexto.Banco(), this)); }

bool TfrmPrincipal::IrParaResultado(const TRecInscricao& r)
{
    // A result with nothing chosen returns false without touching the tree.
    if (!r.Escolhido())
        return false;
    TArvore& arvore = FContexto.Arvore();
    // Tipo 0 looks up a company by inscription; any other value finds a worker by its full key.
    const bool achado = r.Tipo == 0 ? arvore.LocalizarNoEmpresa(r.Inscricao)
                                    : arvore.LocalizarNoTrabalhador(r.TipoInscricao, r.Categoria, TipoNo::Trabalhador,
                                                                    r.Admissao, r.PIS, r.Inscricao);
    // The search must also leave a current node in the tree, and that node becomes the selection.
    if (!achado || !arvore.Atual().No)
        return false;
    const TNoArvore* no = arvore.Atual().No;
    SelecionarNo(no);
    // Expanded so that a company's workers show at once.
    FArvore->expand(FModelo->IndiceDoNo(no));
    return true;
}

void TfrmPrincipal::IncluirEmpresa()
{
    // The same guards as the menu command, since this also answers the NovaEmpresa signal of the
    // responsible-party form.
    if (!FEmEdicao && FComandos->actIncluirEmpresa->isEnabled())
        FEmpresas->NovaEmpresa();
}

void TfrmPrincipal::IncluirTrabalhador()
{
    if (!FEmEdicao && FComandos->actIncluirTrabalhador->isEnabled())
        FFuncionarios->NovoTrabalhador();
}
