/*
 * Loads an exchange file of a given kind (guias, saldo or chave) through the same TTarefa job the
 * windows use. Executar parses the kind and request, refuses a kind with no loader before fetching
 * anything, and then gets the content from one of three places through Origem: a disk file, the
 * fixed local file, or the transmission component's mailbox. While the job runs, its progress
 * callback watches TInterrupcao to cancel the job and draws stage names and a bar on the error
 * stream. Afterwards the mailbox message may be removed, balance loads go through
 * ConfirmarSaldosPendentes, and a failure lists the stored findings for the mode's kind.
 */
#include "app/cli/TComandoCarregar.h"

#include "app/ConfirmacaoSaldo.h"
#include "app/TContexto.h"
#include "app/TInterrupcao.h"
#include "app/cli/AchadosArquivo.h"
#include "exchange/LinhasTroca.h"
#include "exchange/TArqCargaSaldo.h"
#include "exchange/TComponentePLX.h"
#include "exchange/TTarefa.h"
#include "util/ArquivosSeguros.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

// Printed on any argument error and also after the message asking for an identifier.
const char* const Uso = "uso: drav-cli carregar guias|saldo|chave [ID | --arquivo CAMINHO] [--confirmar]\n";

std::optional<TModoTarefa> ModoDaPalavra(const QString& palavra)
{
    if (palavra == QLatin1String("guias"))
        return TModoTarefa::Guias;
    if (palavra == QLatin1String("saldo"))
        return TModoTarefa::Saldo;
    if (palavra == QLatin1String("chave"))
        return TModoTarefa::Chave;
    return std::nullopt;
}

// The command's arguments after the kind.
struct TPedido {
    QString Arquivo;          // --arquivo
    qint64 Identificador = 0; // ID
};

// Accepts three shapes: no arguments, where Identificador stays 0 to ask for the local file;
// "--arquivo PATH" with a non-blank path; or one positive integer. "12 34" and "0" are refused,
// and "--arquivo" with a blank path falls through to the number check and fails there.
bool LerPedido(const QStringList& a, TPedido& pedido)
{
    if (a.isEmpty())
        return true;
    if (a.size() == 2 && a[0] == QLatin1String("--arquivo") && !a[1].trimmed().isEmpty()) {
        pedido.Arquivo = a[1];
        return true;
    }
    bool numero = false;
    pedido.Identificador = a[0].toLongLong(&numero);
    return a.size() == 1 && numero && pedido.Identificador > 0;
}

// The file's origin; false, with the reason told, when it cannot be had.
// "[##########          ]  50%": the progress of a load on a terminal.
QString BarraProgresso(int posicao, int maximo)
{
    // Requires maximo > 0; the one caller only draws the bar in that case. The clamp keeps an
    // overshooting position within the bar, and qint64 keeps posicao * 100 from overflowing int.
    // Example: 15 of 30 gives 15 '#', 15 spaces and " 50%".
    constexpr int largura = 30;
    const int feito = static_cast<int>(qint64(std::clamp(posicao, 0, maximo)) * largura / maximo);
    return u'[' + QString(feito, u'#') + QString(largura - feito, u' ')
        + QStringLiteral("] %1%").arg(qint64(std::clamp(posicao, 0, maximo)) * 100 / maximo, 3);
}

// The file branch fills Conteudo. The mailbox branch fills Conteudo through the component. The
// local branch sets only Nome and Local, leaving the reading to the loader.
bool Origem(TContexto& contexto, TModoTarefa modo, const TPedido& pedido, TOrigemCarga& origem, QTextStream& erros)
{
    if (!pedido.Arquivo.isEmpty()) {
        ArquivosSeguros::ConferirOrigem(pedido.Arquivo);
        QFile arquivo(pedido.Arquivo);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            erros << "Não foi possível ler o arquivo " << pedido.Arquivo << ".\n";
            return false;
        }
        // Never more than an exchange file may hold, even from a device that never ends.
        const qint64 limite = TLimitesLeitura().TamanhoArquivo;
        // The size check is made twice, against the reported size and against the bytes actually
        // read, because a device can report a small size and still deliver more. Reading limite +
        // 1 bytes is enough to detect that case.
        if (arquivo.size() <= limite)
            origem.Conteudo = arquivo.read(limite + 1);
        if (arquivo.size() > limite || origem.Conteudo.size() > limite) {
            // The limit is shown in whole MB, so a limit below 1 MiB would print 0.
            erros << "O arquivo " << pedido.Arquivo << " passa de " << limite / (1 << 20)
                  << " MB, o tamanho máximo de um arquivo de troca.\n";
            return false;
        }
        origem.Nome = pedido.Arquivo;
        return true;
    }
    if (pedido.Identificador == 0) {
        // Falling back to the fixed local file is allowed only when SelecionaArquivo is exactly
        // "N"; any other setting requires an ID or --arquivo.
        if (contexto.Configuracao.SelecionaArquivo != QLatin1String("N")) {
            erros << "Informe o identificador do arquivo na caixa postal ou --arquivo CAMINHO.\n" << Uso;
            return false;
        }
        origem.Local = true;
        origem.Nome = CarregadoresTarefa::ArquivoLocal(modo);
        ArquivosSeguros::ConferirOrigem(origem.Nome);
        return true;
    }
    TComponentePLX& componente = contexto.ComponentePLX();
    if (!componente.Disponivel(TComponentePLX::TFuncao::ObterArquivo)) {
        erros << componente.Indisponibilidade(TComponentePLX::TFuncao::ObterArquivo) << '\n';
        return false;
    }
    const int resultado = componente.ObterArquivo(pedido.Identificador, origem.Conteudo);
    // Any non-zero return from ObterArquivo counts as a failure and is reported as it is.
    if (resultado != 0) {
        erros << "O componente de transmissão retornou o código " << resultado << " ao obter o arquivo.\n";
        return false;
    }
    origem.Nome = QString::number(pedido.Identificador);
    return true;
}

// Balances of bonds taking part in the movement or closed wait for a
// confirmation: listed, and stored with --confirmar as the window stores the
// rows the user checks; without it they are declined, as the window's
// "&Cancelar" does. False when a stored account did not agree.
bool ConfirmarSaldosPendentes(TContexto& contexto, const TArqCargaSaldo& carga, bool confirmar, QTextStream& saida)
{
    // With no pending balances nothing is printed, and the load counts as agreeing.
    if (carga.Pendentes().isEmpty())
        return true;
    saida << (confirmar ? "Saldos confirmados" : "Saldos aguardando confirmação (use --confirmar)")
          << " de trabalhadores com movimento Fechado ou Participando:\n";
    for (const TContaCarregada& c : carga.Pendentes())
        saida << "  " << c.Chave().TipoInscricao << ' ' << c.Chave().Inscricao << ' ' << c.Chave().PIS << ' '
              << c.Chave().Categoria << ' ' << FormatDateTime(QStringLiteral("dd/mm/yyyy"), c.Chave().DataAdmissao)
              << ' ' << c.NomeCadastrado << '\n';
    // Without --confirmar an empty list is passed, so every pending balance is declined. Only the
    // SalvoComRessalva outcome makes this return false.
    return ConfirmarSaldos(contexto.Banco(), RetornoPendente(carga),
                           confirmar ? carga.Pendentes() : QList<TContaCarregada>())
        != TDesfechoConfirmacao::SalvoComRessalva;
}

// The kind under which a mode's loader stores its findings.
TTipoArquivoInconsistencia TipoAchados(TModoTarefa modo)
{
    switch (modo) {
    case TModoTarefa::Saldo:
        return InconsistenciaSaldo;
    case TModoTarefa::Chave:
        return InconsistenciaChave;
    case TModoTarefa::Guias:
        return InconsistenciaGuiaProcessada;
    default:
        // Any mode not listed above stores its findings as payroll findings.
        return InconsistenciaFolha;
    }
}

} // namespace

int TComandoCarregar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                               QTextStream& erros)
{
    QStringList a = argumentos;
    const bool confirmar = a.removeAll(QStringLiteral("--confirmar")) > 0;
    const std::optional<TModoTarefa> modo = a.isEmpty() ? std::nullopt : ModoDaPalavra(a[0]);
    TPedido pedido;
    // --confirmar is a usage error for any kind other than saldo, even when the rest of the
    // request is valid.
    if (!modo || !LerPedido(a.mid(1), pedido) || (confirmar && *modo != TModoTarefa::Saldo)) {
        erros << Uso;
        return Falha;
    }
    // Nothing is fetched for a kind whose loader does not exist yet.
    if (!CarregadoresTarefa::Existe(*modo)) {
        erros << CarregadoresTarefa::TextoIndisponivel(*modo) << '\n';
        return Falha;
    }
    TOrigemCarga origem;
    if (!Origem(contexto, *modo, pedido, origem, erros))
        return Falha;

    // A key occurrence load stores its receipt date; without the listing's generation date it is today.
    if (*modo == TModoTarefa::Chave && origem.DataGeracao.isEmpty())
        origem.DataGeracao = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    std::unique_ptr<TCarregador> carregador = CarregadoresTarefa::Criar(*modo, contexto.Banco(), origem);
    // The cast is taken before the unique_ptr is moved into the job, which leaves carregador
    // empty. The pointer is null for every mode except saldo.
    auto* saldo = dynamic_cast<TCarregadorSaldo*>(carregador.get());
    TTarefa tarefa(contexto.Banco(), *modo, std::move(carregador));
    QString etapa;
    const bool terminal = isatty(STDERR_FILENO) != 0;
    // The callback runs on this same thread, so writing to erros and changing etapa needs no
    // locking.
    tarefa.AoProgredir = [&](const QString& texto, int posicao, int maximo) {
        if (TInterrupcao::Sinal())
            tarefa.Cancelar(); // the job rolls back at its next check
        if (texto != etapa && !texto.isEmpty())
            erros << (terminal && !etapa.isEmpty() ? "\n" : "") << (etapa = texto) << "...\n" << Qt::flush;
        if (terminal && maximo > 0)
            erros << '\r' << BarraProgresso(posicao, maximo) << Qt::flush;
    };
    const TResultadoTarefa resultado = tarefa.Executar();
    if (terminal && !etapa.isEmpty())
        erros << '\n';
    // A cancelled job's exception is swallowed here and reported below as an interruption instead.
    if (resultado.Excecao && !resultado.Cancelada())
        std::rethrow_exception(resultado.Excecao);
    // Removal from the mailbox is decided before the cancel check, so RemoverDaCaixa also sees
    // interrupted runs. It applies only when the file came from an ID.
    if (pedido.Identificador && CarregadoresTarefa::RemoverDaCaixa(*modo, resultado))
        contexto.ComponentePLX().Excluir(pedido.Identificador);
    if (resultado.Cancelada()) {
        erros << "Carga interrompida; nada foi gravado.\n";
        return Falha;
    }
    // Non-saldo loads skip confirmation. The pending balances are still handled after a failed
    // load, since confere is computed before the success test.
    const bool confere = !saldo || ConfirmarSaldosPendentes(contexto, saldo->Arquivo(), confirmar, saida);
    if (!resultado.Sucesso() || !confere) {
        // When the load itself succeeded but a confirmed account did not agree, the fixed code is
        // printed in place of the job's code.
        erros << "A carga falhou com o código " << (confere ? resultado.Codigo : QStringLiteral("0253")) << ".\n";
        ListarAchados(contexto.Banco(), contexto.DataEditalProrata, TipoAchados(*modo), erros);
        return Falha;
    }
    saida << "Carga concluída.\n";
    return Sucesso;
}
