#pragma once

#include "backup/OperacoesBackup.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TContexto;

// The window of the backup ("Backup do Sistema") and, built with a restore
// mode, of the restore ("Restaurar Backup"): two lines of text, a message line
// and the buttons "&Cancelar" and "&Avançar". The work is the same as
// drav-cli's backup and restore commands.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    // A backup window.
    TfrmBackup(TContexto& contexto, QWidget* parent = nullptr);
    // A restore window of the given mode.
    TfrmBackup(TContexto& contexto, OperacoesBackup::TModoRestauracao modo, QWidget* parent = nullptr);

    // Asked for the archive's path: the save dialog for a backup, the open
    // dialog for a restore; empty when cancelled. Tests replace it.
    std::function<QString(const QString& proposto)> EscolherArquivo;
    // Called after a restore, with the tree to be rebuilt and, when the user
    // asks for it, the closing inconsistency report to be shown (the preview
    // unless replaced).
    std::function<void()> AoRestaurar;
    std::function<void()> MostrarRelatorioFechamento;

    void Avancar();
    QPushButton* BotaoAvancar() const { return FAvancar; }
    QLabel* LinhaMensagem() const { return FMensagem; }

private:
    TfrmBackup(TContexto& contexto, bool restauracao, OperacoesBackup::TModoRestauracao modo, QWidget* parent);
    void FazerBackup();
    void Restaurar();
    void Informar(const QString& texto);
    void Ocupado(bool ocupado);
    QString EscolherNoDialogo(const QString& proposto) const;

    TContexto& FContexto;
    const bool FRestauracao;
    const OperacoesBackup::TModoRestauracao FModo;
    QLabel* FMensagem;
    QPushButton* FAvancar;
    QPushButton* FCancelar;
};
