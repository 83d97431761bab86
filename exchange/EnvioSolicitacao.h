#pragma once

#include "util/Avisos.h"
#include "util/Datas.h"

#include <QString>
#include <functional>

class TComponentePLX;

// The steps every request file shares once written: its send through the
// component (or simulated in local mode), the reading of what the component
// returned and the registration of the protocol.
namespace EnvioSolicitacao {

struct TResultado {
    int Resultado = 0;
    QString DataHora;  // as the component returned it
    QString Protocolo; // digits only once Conferir accepted it
    TDateTime Data = DataNula;
};

// Sends the data file as `tipo`; `envioLocal` simulates a taken send.
TResultado Enviar(TComponentePLX& componente, bool envioLocal, const QString& arquivoKVT, const QString& tipo);

// The message number a send's result shows (0 for a taken send or one the
// user cancelled, 10). A taken send whose protocol is empty becomes 352, one
// whose time cannot be read 353; the protocol loses its dots.
int Conferir(TResultado& envio);

// `prefixo` + the number with four digits, told as an error.
TAviso Erro(const QString& prefixo, int mensagem);

// Runs the registration of a sent file: "0005" is told in every case (the
// file reached the operator), and a failed registration is logged and told
// with "0144" too. Whether the registration succeeded.
bool Registrar(const QString& prefixo, const std::function<void()>& registrar, TAvisos& avisos);

// Removes the data and control files of `base` when it goes out of scope.
struct TApagarArquivos {
    QString Base;
    ~TApagarArquivos();
};

} // namespace EnvioSolicitacao
