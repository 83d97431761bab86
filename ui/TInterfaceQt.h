/*
 * Qt Widgets side of TInterfaceUsuario, where each of the five declared methods overrides a
 * virtual of that base.
 */
#pragma once

#include "util/InterfaceUsuario.h"

// Message dialogs and window names through Qt Widgets.
class TInterfaceQt : public TInterfaceUsuario {
public:
    TResultadoMensagem MostrarDialogo(const TDialogoMensagem& dialogo) override;
    void CaixaErro(const QString& texto, const QString& titulo) override;
    QString TituloJanelaAtiva() const override;
    QString NomeJanelaAtiva() const override;
    QString NomeControleFocado() const override;
};
