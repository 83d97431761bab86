// The module's one exported entry: runs the whole application as a sequence of
// modal windows and returns when the user leaves it.
#include "app/TContexto.h"
#include "app/TInicializacao.h"
#include "ui/TExecutorTarefa.h"
#include "ui/TInterfaceQt.h"
#include "ui/TfrmEntrada.h"
#include "ui/TfrmPrincipal.h"
#include "ui/TraducoesQt.h"
#include "ui/modulo/TAplicacao.h"
#include "ui/modulo/TEncerramentoSinal.h"
#include "util/FormatosRegionais.h"
#include "util/TUtilitarios.h"

#include <memory>

namespace {

TInterfaceQt InterfaceQt;

std::unique_ptr<TAplicacao> GarantirAplicacao()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char nome[] = "drav";
    static char* argv[] = {nome, nullptr};
    return std::make_unique<TAplicacao>(argc, argv);
}

// Opening the database brings an older one up to date, which may take a
// while: it runs as a job of its own like every long job of the windows.
bool AbrirBanco(TContexto& contexto)
{
    TControleTarefa controle;
    TExecutorTarefa executor;
    bool aberto = false;
    executor.Executar(controle, [&](TControleTarefa&) { aberto = TInicializacao::IniciarConexao(contexto); });
    executor.RelancarExcecao();
    return aberto;
}

// One run of the application on a context of its own: everything the run
// made is gone when it returns, so a later call starts afresh.
void Executar()
{
    TContexto contexto;
    if (!AbrirBanco(contexto)) {
        InterfaceUsuario().CaixaErro(TInicializacao::TextoSemConfiguracao, TInicializacao::TituloSemConfiguracao);
        return;
    }
    // After the engine started, so a logout's SIGTERM reaches us, not it.
    TEncerramentoSinal sinal;
    TInicializacao::PrepararPastaTemporaria();
    if (!TInicializacao::ExisteEmpresa(contexto)) {
        TfrmEntrada assistente(contexto);
        assistente.exec();
    }
    if (sinal.Recebido()) {
        TInicializacao::Encerrar(contexto);
        return;
    }
    if (!TInicializacao::ExisteEmpresa(contexto))
        return;
    TfrmPrincipal principal(contexto);
    sinal.Fechar = [&principal] { principal.Sair(); };
    principal.Inicializar();
    if (!sinal.Recebido())
        principal.Exibir();
    sinal.Fechar = nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void CallMainForm()
{
    auto aplicacao = GarantirAplicacao();
    AplicarFormatosRegionais();
    CarregarTraducoesQt();
    DefinirInterfaceUsuario(&InterfaceQt);
    try {
        Executar();
    } catch (const std::exception& e) {
        TUtilitarios::TratarExcecao(QStringLiteral("CallMainForm"), e, true);
    }
    DefinirInterfaceUsuario(nullptr);
}
