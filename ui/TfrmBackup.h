#pragma once

#include "backup/OperacoesBackup.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class TContexto;
class TControleTarefa;
class TExecutorTarefa;

// The window of the backup ("Backup do Sistema") and, built with a restore
// mode, of the restore ("Restaurar Backup"): two lines of text, a message line
// and the buttons "&Cancelar" and "&Avançar". The work is the same as
// drav-cli's backup and restore commands; it runs on a thread of its own while
// the window waits. During a backup "&Cancelar" stops it before the next
// table; a restore, once started, goes to its end.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    // A backup window.
    TfrmBackup(TContexto& contexto, QWidget* parent = nullptr);
    // A restore window of the given mode.
    TfrmBackup(TContexto& contexto, OperacoesBackup::TModoRestauracao modo, QWidget* parent = nullptr);
    ~TfrmBackup() override;

    // Asked for the archive's path: the save dialog for a backup, the open
    // dialog for a restore; empty when cancelled. Tests replace it.
    std::function<QString(const QString& proposto)> EscolherArquivo;
    // Called after a restore, with the tree to be rebuilt and, when the user
    // asks for it, the closing inconsistency report to be shown (the preview
    // unless replaced).
    std::function<void()> AoRestaurar;
    std::function<void()> MostrarRelatorioFechamento;

    // Runs the backup or the restore; returns once it has ended and its
    // messages were told.
    void Avancar();
    QPushButton* BotaoAvancar() const { return FAvancar; }
    QPushButton* BotaoCancelar() const { return FCancelar; }
    QLabel* LinhaMensagem() const { return FMensagem; }
    TExecutorTarefa* Executor() const { return FExecutor; }

private:
    TfrmBackup(TContexto& contexto, bool restauracao, OperacoesBackup::TModoRestauracao modo, QWidget* parent);
    void FazerBackup();
    void Restaurar();
    void Informar(const QString& etapa);
    void Ocupado(bool ocupado);
    // Runs `trabalho` on the job's thread and waits; raises here what it raised.
    bool Executar(const std::function<void(TControleTarefa&)>& trabalho);
    QString EscolherNoDialogo(const QString& proposto) const;

    TContexto& FContexto;
    const bool FRestauracao;
    const OperacoesBackup::TModoRestauracao FModo;
    QLabel* FMensagem;
    QPushButton* FAvancar;
    QPushButton* FCancelar;
    TExecutorTarefa* FExecutor;
    std::unique_ptr<TControleTarefa> FControle;
};
