// The module's one exported entry: runs the whole application as a sequence of
// modal windows and returns when the user leaves it.
#include "app/Globais.h"
#include "app/modulo/TAplicacao.h"
#include "app/TInicializacao.h"
#include "model/TArvore.h"
#include "ui/TInterfaceQt.h"
#include "ui/TfrmEntrada.h"
#include "ui/TfrmPrincipal.h"
#include "util/FormatosRegionais.h"
#include "util/TUtilitarios.h"

#include <memory>

namespace {

TInterfaceQt InterfaceQt;

// Module load and unload: the process-wide utilities object and tree model.
__attribute__((constructor)) void CarregarModulo()
{
    Utilitarios = new TUtilitarios;
}
__attribute__((destructor)) void DescarregarModulo()
{
    delete Utilitarios;
    Utilitarios = nullptr;
}

std::unique_ptr<TAplicacao> GarantirAplicacao()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char nome[] = "drav";
    static char* argv[] = {nome, nullptr};
    return std::make_unique<TAplicacao>(argc, argv);
}

void Executar()
{
    if (!TInicializacao::IniciarConexao())
        return;
    TInicializacao::PrepararPastaTemporaria();
    if (!TInicializacao::ExisteEmpresa()) {
        TfrmEntrada assistente;
        assistente.exec();
    }
    if (!TInicializacao::ExisteEmpresa())
        return;
    std::unique_ptr<TfrmPrincipal> principal(TfrmPrincipal::Instancia());
    if (!principal) {
        principal = std::make_unique<TfrmPrincipal>();
        principal->Inicializar();
    }
    principal->Exibir();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void CallMainForm()
{
    auto aplicacao = GarantirAplicacao();
    AplicarFormatosRegionais();
    DefinirInterfaceUsuario(&InterfaceQt);
    try {
        Executar();
    } catch (const std::exception& e) {
        TUtilitarios::TratarExcecao(QStringLiteral("CallMainForm"), e);
    }
    DefinirInterfaceUsuario(nullptr);
}
