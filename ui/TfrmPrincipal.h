#pragma once

#include "ui/LugarArvore.h"
#include "ui/RegrasComandos.h"

#include <QMainWindow>

class QEventLoop;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QTreeView;
struct TNoArvore;
class TComandosPrincipal;
class TContexto;
class TFramePadrao;
class TModeloArvore;
class TfrmAbreMovimento;
class TfrmDadosComplementares;
class TfrmEmpresas;
class TfrmFuncionarios;
class TfrmResponsavel;
struct TRecInscricao;

// The main window: the tabs "&Cadastro" and "&Movimento" over the navigation
// tree, the form of the selected node on the right, the menus and the tool
// bar. Creating it (Inicializar) shows the splash and builds the tree (the
// start-up already brought the database up to date); Exibir shows it
// modally until it closes.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(TContexto& contexto, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // The window that exists in this process, if any.
    static TfrmPrincipal* Instancia();
    TContexto& Contexto() const { return FContexto; }

    void Inicializar();
    // Shows the window maximised: the tree then has room for long names.
    void Mostrar();
    void Exibir();
    // "&Sair": the orderly exit of the application.
    void Sair();

    QTabWidget* Abas() const { return FAbas; }
    QTreeView* VistaArvore() const { return FArvore; }
    TModeloArvore* Modelo() const { return FModelo; }
    TComandosPrincipal* Comandos() const { return FComandos; }
    QToolBar* BarraFerramentas() const { return FBarra; }
    QWidget* FormAtual() const;
    TfrmResponsavel* FormResponsavel() const { return FResponsavel; }
    TfrmEmpresas* FormEmpresas() const { return FEmpresas; }
    TfrmFuncionarios* FormFuncionarios() const { return FFuncionarios; }
    TfrmDadosComplementares* FormComplementos() const { return FComplementos; }
    TfrmAbreMovimento* PainelAbertura() const { return FAbertura; }

    bool NaAbaMovimento() const;
    TNoArvore* NoSelecionado() const;
    void SelecionarNo(const TNoArvore* no);
    void SelecionarPrimeiroNo();
    // What the clerk had open in the tree, to open again after a rebuild.
    TLugarArvore Lugar() const;
    void ReabrirLugar(const TLugarArvore& lugar);
    void ExpandirRaiz();
    // Shows the form of the selected node for the current tab, and the commands' states.
    void ExibirNoSelecionado();
    void AtualizarComandos();
    TSituacaoSelecao SituacaoSelecao() const;

    // Enables or disables the tabs, the tree, the seven main menus and the tool
    // bar; the right-hand panel takes `painel` while disabled.
    void Habilitar(bool ligar, bool painel);
    // A form or the opening panel is being edited.
    bool EmEdicao() const { return FEmEdicao; }

    // The responsible party as last shown, and the database version.
    int TipoInscricaoResponsavel() const { return FTipoResponsavel; }
    QString InscricaoResponsavel() const { return FInscricaoResponsavel; }
    QString NomeResponsavel() const { return FNomeResponsavel; }
    QString VersaoBanco() const { return FVersaoBanco; }

    // Commands that act on the shown form.
    void Alterar();
    void Excluir();
    void IncluirEmpresa();
    void IncluirTrabalhador();
    // "&Localizar": the general search; its result is selected in the tree.
    void Localizar();
    // Selects and expands the node of a search result; false when the tree has none.
    bool IrParaResultado(const TRecInscricao& resultado);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    TContexto& FContexto;
    QTabWidget* FAbas;
    QTreeView* FArvore;
    TModeloArvore* FModelo;
    QStackedWidget* FPainel;
    QToolBar* FBarra;
    TComandosPrincipal* FComandos;
    TfrmResponsavel* FResponsavel;
    TfrmEmpresas* FEmpresas;
    TfrmFuncionarios* FFuncionarios;
    TfrmDadosComplementares* FComplementos;
    TfrmAbreMovimento* FAbertura;
    QWidget* FVazio;
    QEventLoop* FLaco = nullptr;
    bool FResolvendoDivergencia = false;
    bool FEmEdicao = false;
    int FTipoResponsavel = 0;
    QString FInscricaoResponsavel;
    QString FNomeResponsavel;
    QString FVersaoBanco;

    void CriarArvore();
    void CriarPainel();
    void LigarForm(TFramePadrao* form);
    void EdicaoAlterada(bool editando);
    void TrocarAba();
    void MostrarForm(QWidget* form);
    void ExibirRaiz();
    void ExibirEmpresa(const TNoArvore* no);
    void ExibirTrabalhador(const TNoArvore* no);
    void ResolverDivergencia(TNoArvore* no);
    // The question waits until the click or key that selected the change node
    // is over; otherwise the view would select that node again afterwards.
    void AgendarDivergencia(TNoArvore* no);
    void LerResponsavel();
    void MostrarPopup(const QPoint& posicao);
    void IncluirComplemento(TNoArvore* trabalhador);
    TFramePadrao* FormCadastroAtual() const;
    void LiberarObjetos();
};
