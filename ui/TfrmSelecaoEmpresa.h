#pragma once

#include "ui/TfrmModeloSelecaoEmpresaTrabalhador.h"

class TContexto;

// "Selecionar Empresas": the company selection of the workers' listing; "&Imprimir"
// opens the listing's order dialog for all companies or the selected ones.
class TfrmSelecaoEmpresa : public TfrmModeloSelecaoEmpresaTrabalhador {
    Q_OBJECT
public:
    TfrmSelecaoEmpresa(TContexto& contexto, TEmpresa& empresas, QWidget* pai = nullptr);

    QPushButton* BotaoImprimir() const { return FImprimir; }
    void Imprimir();

    // The main menu's command: every company, the window only when there is one.
    static void Abrir(TContexto& contexto, QWidget* pai);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    TContexto& FContexto;
    QPushButton* FImprimir;
};
