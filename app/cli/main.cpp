// drav-cli: the program's work without windows, on the same installation
// folder, configuration and database.
//   drav-cli [--pasta DIR] calcular [--json] [TIPO INSCRICAO PIS CATEGORIA ADMISSAO]
#include "app/TContexto.h"
#include "app/TInicializacao.h"
#include "app/cli/TComandoCalcular.h"
#include "app/TInterrupcao.h"
#include "db/TIbxUtils.h"
#include "util/Caminhos.h"
#include "util/FormatosRegionais.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Messages go to the error stream; questions take their default answer.
class TInterfaceTerminal : public TInterfaceRoteirizada {
public:
    int MostrarDialogo(const TDialogoMensagem& dialogo) override
    {
        QTextStream(stderr) << dialogo.Titulo << ": " << dialogo.Texto << '\n';
        return TInterfaceRoteirizada::MostrarDialogo(dialogo);
    }
    void CaixaErro(const QString& texto, const QString& titulo) override
    {
        QTextStream(stderr) << titulo << ": " << texto << '\n';
    }
};

int Uso()
{
    QTextStream(stderr) << "uso: drav-cli [--pasta DIR] calcular [--json] [TIPO INSCRICAO PIS CATEGORIA ADMISSAO]\n";
    return TComandoCalcular::FalhaUso;
}

int Interrompido(const EInterrompido& e)
{
    TUtilitarios::RegistrarErro(e);
    QTextStream(stderr) << "drav-cli: " << e.Message() << '\n';
    return 128 + e.Sinal();
}

// The one place a command's failure is told: the message, the error log and
// the exit status.
int Falhou(const std::exception& e)
{
    if (TInterrupcao::Sinal())
        return Interrompido(EInterrompido(TInterrupcao::Sinal()));
    TUtilitarios::TratarExcecao(QStringLiteral("drav-cli"), e);
    QTextStream(stderr) << "Detalhe: " << MensagemExcecao(e) << '\n';
    return TComandoCalcular::FalhaUso;
}

int Executar(QStringList argumentos)
{
    const qsizetype pasta = argumentos.indexOf(QStringLiteral("--pasta"));
    if (pasta >= 0) {
        if (pasta + 1 >= argumentos.size() || argumentos[pasta + 1].trimmed().isEmpty())
            return Uso();
        DefinirPastaInstalacao(argumentos[pasta + 1]);
        argumentos.remove(pasta, 2);
    }
    if (argumentos.isEmpty() || argumentos[0] != QLatin1String("calcular"))
        return Uso();

    // Failures are told while the context (and its message catalogue) lives.
    TContexto contexto;
    try {
        if (!TInicializacao::IniciarConexao(contexto))
            return TComandoCalcular::FalhaUso;
        TInterrupcao::Vigiar(&contexto.Banco());
        struct Esquecer {
            ~Esquecer() { TInterrupcao::Vigiar(nullptr); }
        } esquecer;
        QTextStream saida(stdout), erros(stderr);
        const int resultado =
            TComandoCalcular().Executar(contexto.Banco(), argumentos.mid(1), saida, erros, &TInterrupcao::Verificar);
        saida.flush();
        erros.flush();
        TInterrupcao::Verificar();
        return resultado;
    } catch (const EInterrompido& e) {
        return Interrompido(e);
    } catch (const std::exception& e) {
        return Falhou(e);
    }
}

} // namespace

int main(int argc, char** argv)
{
    TInterrupcao::Instalar();
    QCoreApplication app(argc, argv);
    AplicarFormatosRegionais();
    TInterfaceTerminal terminal;
    DefinirInterfaceUsuario(&terminal);
    try {
        return Executar(app.arguments().mid(1));
    } catch (const EInterrompido& e) {
        return Interrompido(e);
    } catch (const std::exception& e) {
        return Falhou(e);
    }
}
