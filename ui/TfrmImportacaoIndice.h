#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TContexto;
class TExecutorTarefa;

// The small window that stays on the screen while the index archive is
// imported; the import runs on a thread of its own and the window shows its
// steps. "&Cancelar" stops it before the next table, leaving the tables as
// they were.
class TfrmImportacaoIndice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportacaoIndice(QWidget* pai = nullptr);
    ~TfrmImportacaoIndice() override;

    // "&Índices do FGTS": picks the archive ("IND_DRAV.ZIP" in any case, or
    // "IndicesDRAV.zip"), imports it and tells TI0074. False when cancelled
    // or not imported; a failure is raised to the caller's top level.
    static bool Importar(TContexto& contexto, QWidget* pai);
    // Imports `arquivo` with this window shown modally until the job ends.
    // False when cancelled or not imported (its warnings told); a failure is
    // raised once the window has closed.
    bool ImportarArquivo(TContexto& contexto, const QString& arquivo);

    QLabel* LinhaEtapa() const { return FEtapa; }
    QPushButton* BotaoCancelar() const { return FCancelar; }
    TExecutorTarefa* Executor() const { return FExecutor; }

private:
    QLabel* FEtapa;
    QPushButton* FCancelar;
    TExecutorTarefa* FExecutor;
};
