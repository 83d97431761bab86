#pragma once

#include "backup/OperacoesBackup.h"

#include <QDialog>

#include <functional>

class QPushButton;
class TfrmBackup;
class QRadioButton;
class QWidget;
class TContexto;
class TfrmResponsavel;

// First-run wizard, shown while no company is registered: import a payroll
// file, register the responsible party, or restore a backup.
class TfrmEntrada : public QDialog {
    Q_OBJECT
public:
    enum Opcao { ImportarFolha = 0, CadastrarResponsavel, RestaurarBackup, RestaurarBackup133 };

    explicit TfrmEntrada(TContexto& contexto, QWidget* parent = nullptr);

    Opcao OpcaoEscolhida() const;
    void EscolherOpcao(Opcao opcao);
    QPushButton* BotaoAvancar() const { return FAvancar; }
    QPushButton* BotaoVoltar() const { return FVoltar; }
    QPushButton* BotaoCancelar() const { return FCancelar; }
    // The embedded responsible-party form, once "Cadastrar Responsável" opened it.
    TfrmResponsavel* FormResponsavel() const { return FResponsavel; }

    void Avancar();

    // The payroll file chosen for the import (a file dialog; empty when
    // cancelled) and how the restore window is shown (modal). Tests replace them.
    std::function<QString()> EscolherArquivoFolha;
    std::function<void(TfrmBackup& janela)> ExibirRestauracao;
    void Voltar();

private:
    void HabilitarControles(bool habilitar);
    void Centralizar();
    // "Cadastrar Responsável": the first press opens the form for a new
    // responsible party, a later one checks and saves it.
    void PassoResponsavel();
    void AbrirFormResponsavel();
    void GravarResponsavel();
    void ImportarArquivoFolha();
    void Restaurar(OperacoesBackup::TModoRestauracao modo);
    void Concluir();

    TContexto& FContexto;
    TfrmResponsavel* FResponsavel = nullptr;

    QRadioButton* FOpcoes[4];
    QPushButton* FVoltar;
    QPushButton* FAvancar;
    QPushButton* FCancelar;
    QWidget* FPainelResponsavel;
};
