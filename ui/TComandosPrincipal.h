#pragma once

#include "backup/OperacoesBackup.h"
#include "exchange/TTarefa.h"
#include "ui/ImportacaoFolha.h"
#include "ui/RegrasComandos.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStyle>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class TContexto;
class TListagem;
class TfrmPrincipal;

// The commands of the main window: the shared actions, the main menu, the
// tool bar and the tree's pop-up menus, with their enabled and visible
// states.
class TComandosPrincipal : public QObject {
    Q_OBJECT
public:
    explicit TComandosPrincipal(TfrmPrincipal& janela);

    void CriarMenus(QMenuBar* barra);
    void CriarBarra(QToolBar* barra);
    void Aplicar(const TEstadoComandos& estado);
    QMenu* PopupAtual() const;
    // The "Simulação" command on the selected node.
    void SimularSelecionado();
    TPopup Popup() const { return FPopup; }

    QAction* actIncluirEmpresa;
    QAction* actIncluirTrabalhador;
    QAction* actAlterar;
    QAction* actExcluir;
    QAction* actLocalizar;
    QAction* actRetirarParticipaodeMovimento;

    // What the payroll import offers when it ends; set by the window that
    // provides the balance request and the inconsistency report.
    TGanchosFolha GanchosFolha;

private:
    TfrmPrincipal& FJanela;
    TPopup FPopup = TPopup::Nenhum;
    TEstadoComandos FEstado;

    QMenu* FMenuNovo = nullptr;
    QMenu* FMenuEditar = nullptr;
    QMenu* FMenuRelatorios = nullptr;
    QAction* FEditarMarcar = nullptr;
    QAction* FEditarDesmarcar = nullptr;
    QAction* FEditarRetirar = nullptr;
    QToolButton* FBotaoNovo = nullptr;
    QAction* FConsultaEnviados = nullptr;
    QAction* FConsultaSaldos = nullptr;
    QAction* FImportarFolha = nullptr;
    QAction* FAjuda = nullptr;
    QAction* FSair = nullptr;

    QMenu* FPopupResponsavel = nullptr;
    QMenu* FPopupEmpresa = nullptr;
    QMenu* FPopupTrabalhador = nullptr;
    QMenu* FPopupDesmarcar = nullptr;
    QMenu* FPopupMarcar = nullptr;
    QAction* FMarcarNo = nullptr;
    QAction* FMarcarTodos = nullptr;
    QAction* FDesmarcarNo = nullptr;
    QAction* FDesmarcarTodosDesmarcar = nullptr;
    QAction* FDesmarcarTodosMarcar = nullptr;
    QAction* FSimulacaoDesmarcar = nullptr;
    QAction* FSimulacaoMarcar = nullptr;
    QAction* FImprimirGuia = nullptr;

    QAction* Acao(const QString& nome, const QString& legenda, std::function<void()> comando);
    // A participation command: the window disabled while it runs, its failure told here.
    QAction* AcaoParticipacao(const QString& nome, const QString& legenda, std::function<void()> comando);
    // An item of a pop-up with its own caption that runs and follows a shared action.
    QAction* Espelho(QMenu* menu, const QString& legenda, QAction* alvo);
    QMenu* Submenu(QMenu* pai, const QString& nome, const QString& legenda);
    QMenu* NovoMenu(const QString& nome);
    QToolButton* BotaoComMenu(QToolBar* barra, const QString& nome, const QString& legenda,
                              QStyle::StandardPixmap icone, QMenu* menu);
    void CriarPopups();
    void AtualizarEditar();
    // Runs a command with the main window disabled; enables it again afterwards.
    void Executar(const std::function<void()>& comando);
    void RestaurarBackup(OperacoesBackup::TModoRestauracao modo);
    void ImportarFolha();
    // "Rece&ber Arquivos": the operator's new files into the mailbox.
    void ReceberArquivos();
    void ImportarIndices();
    // An item of "&Carga": the available-files dialog of a mode.
    QAction* AcaoCarga(const QString& nome, const QString& legenda, TModoTarefa modo);
    // "&Solicitar" → "&Arquivo de Saldo &Rescisório".
    void SolicitarSaldo();
    void SolicitarReenvio();
    void ConsultarSaldos();
    // "Oco&rrência Chave Identificação": the loaded key occurrence files.
    void ConsultarOcorrenciasChave();
    void AbrirSite();
    // "Imprimir Guia Processada" on a worker node.
    void ImprimirGuiaProcessada();
    // The report commands of "&Relatórios".
    void CriarRelatorios();
    // A menu item that builds a report and shows it in the preview.
    QAction* AcaoRelatorio(QMenu* menu, const QString& nome, const QString& legenda,
                           std::function<TListagem(TContexto&)> montar);
};

// Texts of the pop-up items, shared by tests.
namespace LegendaComando {
inline const QString MarcarParticipacao = QStringLiteral("Marcar Participação");
inline const QString DesmarcarParticipacao = QStringLiteral("Desmarcar Participação");
inline const QString Simulacao = QStringLiteral("Simulação");
inline const QString ImprimirGuia = QStringLiteral("Imprimir Guia Processada");
} // namespace LegendaComando
