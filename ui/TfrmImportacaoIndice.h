#pragma once

#include <QDialog>

class QLabel;
class TContexto;

// The small window that stays on the screen while the index archive is
// imported; the import runs in this thread and repaints it at each step.
class TfrmImportacaoIndice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportacaoIndice(QWidget* pai = nullptr);

    // "&Índices do FGTS": picks the archive ("IND_DRAV.ZIP" in any case, or
    // "IndicesDRAV.zip"), imports it and tells TI0074. False when cancelled
    // or not imported; a failure is raised to the caller's top level.
    static bool Importar(TContexto& contexto, QWidget* pai);

    void MostrarEtapa(const QString& etapa);

private:
    QLabel* FEtapa;
};
