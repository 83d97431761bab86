#pragma once

#include "util/ENegocio.h"
#include "util/InterfaceUsuario.h"

// A rule whose message is not in the catalogue: the top level shows its text
// as it stands, unlike the plain texts of internal faults.
class ERegraTexto : public ENegocio {
public:
    using ENegocio::ENegocio;
    QString ClassName() const override { return QStringLiteral("ERegraTexto"); }
};

// A box whose text is not in the catalogue, under the program's title.
TResultadoMensagem MostrarTexto(const QString& texto, TTipoMensagem tipo, TBotoesMensagem botoes,
                                TBotaoMensagem botaoPadrao);
