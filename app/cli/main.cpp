// drav-cli: the program's work without windows, on the same installation
// folder, configuration and database.
//   drav-cli [--pasta DIR] calcular [--json] [TIPO INSCRICAO PIS CATEGORIA ADMISSAO]
//   drav-cli [--pasta DIR] receber
//   drav-cli [--pasta DIR] arquivos QRP|QRS|QRR [--json]
//   drav-cli [--pasta DIR] carregar guias|saldo|chave [ID | --arquivo CAMINHO]
//   drav-cli [--pasta DIR] backup [ARQUIVO.zip]
//   drav-cli [--pasta DIR] restaurar ARQUIVO.zip [--conferir]
//   drav-cli [--pasta DIR] restaurar-1.3.3 ARQUIVO.zip
//   drav-cli [--pasta DIR] gerar-arquivo
//   drav-cli [--pasta DIR] importar-folha ARQUIVO [--sobre]
//   drav-cli [--pasta DIR] indices ARQUIVO.ZIP
//   drav-cli [--pasta DIR] guias [--empresa INSCRICAO | --vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO] --pdf ...
//   drav-cli [--pasta DIR] relatorio NOME [ARGUMENTOS] --pdf ARQUIVO
//   drav-cli [--pasta DIR] carregar guias|saldo|chave [ID | --arquivo CAMINHO] [--confirmar]
//   drav-cli [--pasta DIR] abrir DD/MM/AAAA
//   drav-cli [--pasta DIR] marcar|desmarcar todos | empresa INSCRICAO | vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO
//   drav-cli [--pasta DIR] retirar [ESCOPO] --sim
//   drav-cli [--pasta DIR] fechar
//   drav-cli [--pasta DIR] simular [--json] [--empresa INSCRICAO | --vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO]
//   drav-cli [--pasta DIR] excluir-saldos empresa INSCRICAO | conta TIPO INSCRICAO PIS CATEGORIA ADMISSAO CONTA
//   drav-cli [--pasta DIR] excluir-guia LINHA...
//   drav-cli [--pasta DIR] saldo-base TIPO INSCRICAO PIS CATEGORIA ADMISSAO [CONTA...]
//   drav-cli [--pasta DIR] chaves [ARQUIVO] [--json]
//   drav-cli [--pasta DIR] excluir-chave ARQUIVO... | ARQUIVO --empresa LINHA...
//   drav-cli [--pasta DIR] solicitar-saldo todos | empresa INSCRICAO... | vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO...
//   drav-cli [--pasta DIR] reenvio TIPO INSCRICAO PAGAMENTO LINHA_DIGITAVEL...
//   drav-cli [--pasta DIR] enviados [--json] | enviado PROTOCOLO [--json]
//   drav-cli [--pasta DIR] excluir-protocolo PROTOCOLO | retransmitir PROTOCOLO
//   drav-cli [--pasta DIR] responsavel|empresa|trabalhador|complemento incluir|alterar|excluir --CAMPO VALOR...
#include "app/TContexto.h"
#include "app/TInicializacao.h"
#include "app/TInterrupcao.h"
#include "app/cli/TComandoCalcular.h"
#include "app/cli/TComandoCarregar.h"
#include "app/cli/TComandoGerarArquivo.h"
#include "app/cli/TComandoImportarFolha.h"
#include "app/cli/TComandoIndices.h"
#include "app/cli/TComandoLocalizar.h"
#include "app/cli/TComandoReenvio.h"
#include "app/cli/TComandoRelatorio.h"
#include "app/cli/TComandoSaldoBase.h"
#include "app/cli/TComandoSolicitarSaldo.h"
#include "app/cli/TComandosBackup.h"
#include "app/cli/TComandosCadastro.h"
#include "app/cli/TComandosChave.h"
#include "app/cli/TComandosConsulta.h"
#include "app/cli/TComandosEnviados.h"
#include "app/cli/TComandosMovimento.h"
#include "app/cli/TComandosPLX.h"
#include "db/AmbienteFirebird.h"
#include "db/TIbxUtils.h"
#include "util/Caminhos.h"
#include "util/FormatosRegionais.h"
#include "util/InterfaceUsuario.h"
#include "util/TUtilitarios.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <deque>
#include <functional>
#include <memory>

namespace {

constexpr int FalhaUso = 2;

// Messages go to the error stream; questions take their default answer.
class TInterfaceTerminal : public TInterfaceRoteirizada {
public:
    TResultadoMensagem MostrarDialogo(const TDialogoMensagem& dialogo) override
    {
        QTextStream(stderr) << dialogo.Titulo << ": " << dialogo.Texto << '\n';
        return TInterfaceRoteirizada::MostrarDialogo(dialogo);
    }
    void CaixaErro(const QString& texto, const QString& titulo) override
    {
        QTextStream(stderr) << titulo << ": " << texto << '\n';
    }
};

// A command: its name, its arguments for the usage text and how it runs on
// the run's context.
struct TComando {
    const char* Nome;
    const char* Argumentos;
    std::function<int(TContexto&, const QStringList&, QTextStream&, QTextStream&)> Executar;
};

// The registration forms' commands: one entry per record.
TComando Cadastro(const char* nome, TComandoCadastro::TEntidade entidade)
{
    static std::deque<QByteArray> argumentos; // the usage texts live as long as the table
    argumentos.push_back(TComandoCadastro::Argumentos(entidade).toUtf8());
    return {nome, argumentos.back().constData(),
            [entidade](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
                return TComandoCadastro(entidade).Executar(c, a, saida, erros);
            }};
}

const TComando Comandos[] = {
    Cadastro("responsavel", TComandoCadastro::TEntidade::Responsavel),
    Cadastro("empresa", TComandoCadastro::TEntidade::Empresa),
    Cadastro("trabalhador", TComandoCadastro::TEntidade::Trabalhador),
    Cadastro("complemento", TComandoCadastro::TEntidade::Complemento),
    {"calcular", "[--json] [TIPO INSCRICAO PIS CATEGORIA ADMISSAO]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoCalcular().Executar(c.Banco(), a, saida, erros, &TInterrupcao::Verificar);
     }},
    {"receber", "",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoReceber().Executar(c.ComponentePLX(), a, saida, erros);
     }},
    {"arquivos", "QRP|QRS|QRR [--json]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoArquivos().Executar(c.ComponentePLX(), a, saida, erros);
     }},
    {"carregar", "guias|saldo|chave [ID | --arquivo CAMINHO] [--confirmar]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoCarregar().Executar(c, a, saida, erros);
     }},
    {"localizar", "empresa|trabalhador nome|cnpj|cei|pis CONTEUDO",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoLocalizar().Executar(c.Banco(), a, saida, erros);
     }},
    {"backup", "[ARQUIVO.zip]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoBackup().Executar(c, a, saida, erros);
     }},
    {"restaurar", "ARQUIVO.zip [--conferir]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoRestaurar(OperacoesBackup::TModoRestauracao::Atual).Executar(c, a, saida, erros);
     }},
    {"restaurar-1.3.3", "ARQUIVO.zip",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoRestaurar(OperacoesBackup::TModoRestauracao::Versao133).Executar(c, a, saida, erros);
     }},
    {"gerar-arquivo", "",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoGerarArquivo().Executar(c, a, saida, erros);
     }},
    {"importar-folha", "ARQUIVO [--sobre]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoImportarFolha().Executar(c, a, saida, erros);
     }},
    {"indices", "ARQUIVO.ZIP",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoIndices().Executar(c, a, saida, erros);
     }},
    {"guias", "[--empresa INSCRICAO | --vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO] --pdf ARQUIVO|PASTA",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoRelatorio().Guias(c, a, saida, erros);
     }},
    {"relatorio", "NOME [ARGUMENTOS] --pdf ARQUIVO",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoRelatorio().Relatorio(c, a, saida, erros);
     }},
    {"solicitar-saldo", "todos | empresa INSCRICAO... | vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO...",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoSolicitarSaldo().Executar(c, a, saida, erros);
     }},
    {"reenvio", "TIPO INSCRICAO PAGAMENTO LINHA_DIGITAVEL...",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoReenvio().Executar(c, a, saida, erros);
     }},
    {"abrir", "DD/MM/AAAA",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoAbrir().Executar(c, a, saida, erros);
     }},
    {"marcar",
     "todos | empresa INSCRICAO | vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO [--sim: responde Sim à pergunta "
     "da situação da conta; sem ele, Não]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoMarcar().Executar(c, a, saida, erros);
     }},
    {"desmarcar", "todos | empresa INSCRICAO | vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoDesmarcar().Executar(c, a, saida, erros);
     }},
    {"retirar", "[todos | empresa INSCRICAO | vinculo ...] --sim (confirma a retirada; sem ele nada muda)",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoRetirar().Executar(c, a, saida, erros);
     }},
    {"fechar", "(verifica os participantes, gera e envia o arquivo; executar é a confirmação)",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoFechar().Executar(c, a, saida, erros);
     }},
    {"simular", "[--json] [--empresa INSCRICAO | --vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoSimular().Executar(c, a, saida, erros);
     }},
    {"excluir-saldos", "empresa INSCRICAO | conta TIPO INSCRICAO PIS CATEGORIA ADMISSAO CONTA",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoExcluirSaldos().Executar(c, a, saida, erros);
     }},
    {"excluir-guia", "LINHA...",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoExcluirGuia().Executar(c, a, saida, erros);
     }},
    {"saldo-base", "TIPO INSCRICAO PIS CATEGORIA ADMISSAO [CONTA...]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoSaldoBase().Executar(c, a, saida, erros);
     }},
    {"enviados", "[--json]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoEnviados().Executar(c, a, saida, erros);
     }},
    {"enviado", "PROTOCOLO [--json]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoEnviado().Executar(c, a, saida, erros);
     }},
    {"excluir-protocolo", "PROTOCOLO",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoExcluirProtocolo().Executar(c, a, saida, erros);
     }},
    {"retransmitir", "PROTOCOLO",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoRetransmitir().Executar(c, a, saida, erros);
     }},
    {"chaves", "[ARQUIVO] [--json]",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoChaves().Executar(c, a, saida, erros);
     }},
    {"excluir-chave", "ARQUIVO... | ARQUIVO --empresa LINHA...",
     [](TContexto& c, const QStringList& a, QTextStream& saida, QTextStream& erros) {
         return TComandoExcluirChave().Executar(c, a, saida, erros);
     }},
};

const TComando* Procurar(const QString& nome)
{
    for (const TComando& c : Comandos)
        if (nome == QLatin1String(c.Nome))
            return &c;
    return nullptr;
}

int Uso()
{
    QTextStream erros(stderr);
    erros << "uso: drav-cli [--pasta DIR] COMANDO\n";
    for (const TComando& c : Comandos)
        erros << "  drav-cli [--pasta DIR] " << c.Nome << (*c.Argumentos ? " " : "") << c.Argumentos << '\n';
    return FalhaUso;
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
    if (const int sinal = TInterrupcao::Sinal())
        return Interrompido(EInterrompido(
            sinal, TInterrupcao::Gravado() ? TMomentoInterrupcao::DepoisDeGravar : TMomentoInterrupcao::Durante));
    // A message of the catalogue or a rule says it all; only the general
    // failure is followed by the engine's own words.
    TUtilitarios::TratarExcecao(QStringLiteral("drav-cli"), e, true);
    return FalhaUso;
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
    const TComando* comando = argumentos.isEmpty() ? nullptr : Procurar(argumentos[0]);
    if (!comando)
        return Uso();

    // Failures are told while the context (and its message catalogue) lives.
    TContexto contexto;
    try {
        if (!TInicializacao::IniciarConexao(contexto)) {
            InterfaceUsuario().CaixaErro(TInicializacao::TextoSemConfiguracao, TInicializacao::TituloSemConfiguracao);
            return FalhaUso;
        }
        TInterrupcao::Vigiar(&contexto.Banco());
        struct Esquecer {
            ~Esquecer() { TInterrupcao::Vigiar(nullptr); }
        } esquecer;
        QTextStream saida(stdout), erros(stderr);
        const int resultado = comando->Executar(contexto, argumentos.mid(1), saida, erros);
        saida.flush();
        erros.flush();
        // A signal now came too late to stop anything: say so.
        if (const int sinal = TInterrupcao::Sinal())
            return Interrompido(EInterrompido(sinal,
                                              TInterrupcao::Gravado() ? TMomentoInterrupcao::DepoisDeGravar
                                                                      : TMomentoInterrupcao::DepoisDeTerminar));
        return resultado;
    } catch (const EInterrompido& e) {
        return Interrompido(e);
    } catch (const std::exception& e) {
        return Falhou(e);
    }
}

// The printing commands draw pages, which needs a GUI application; drav-cli
// never shows a window, so it draws off screen and with the fonts installed
// with it, whatever display the session has.
bool Desenha(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--pasta") {
            ++i;
            continue;
        }
        return a == "guias" || a == "relatorio";
    }
    return false;
}

std::unique_ptr<QCoreApplication> Aplicacao(int& argc, char** argv)
{
    if (!Desenha(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    TInterrupcao::Instalar();
    const std::unique_ptr<QCoreApplication> aplicacao = Aplicacao(argc, argv);
    QCoreApplication& app = *aplicacao;
    AplicarFormatosRegionais();
    TInterfaceTerminal terminal;
    DefinirInterfaceUsuario(&terminal);
    const int codigo = [&] {
        try {
            return Executar(app.arguments().mid(1));
        } catch (const EInterrompido& e) {
            return Interrompido(e);
        } catch (const std::exception& e) {
            return Falhou(e);
        }
    }();
    EncerrarMotorFirebird();
    return codigo;
}
