/*
 * Runs the operator's "processar" command. It parses the options, then walks the mailbox's Saida
 * messages and answers each one whose tipo has a responder, provided it has no defect and no
 * marker. Each answer is deposited and a marker is then written for its message. Balance requests
 * are answered afterwards in one pass. The exit status is Falha for invalid options or when any
 * responder returns a reason; messages with no chosen company are only reported.
 */
#include "plx/operadora/Processar.h"

#include "plx/caixa/ArquivosCaixa.h"
#include "plx/operadora/RespostaRecolhimento.h"
#include "plx/operadora/RespostaReenvio.h"
#include "plx/operadora/RespostaSaldo.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <map>

namespace plx {

namespace {

// Exit status for invalid options and for messages that could not be answered.
constexpr int Falha = 2;

// The answer of each request type the operator processes.
const std::map<QString, TResponder>& Respostas()
{
    // Only these two types are answered per message; other types are skipped silently. Balance
    // requests are handled separately at the end.
    static const std::map<QString, TResponder> respostas{
        {QStringLiteral("QER"), ResponderRecolhimento},
        {QStringLiteral("QEP"), ResponderReenvio},
    };
    return respostas;
}

// One marker file per answered message, named by its identifier.
QString Marcador(const TCaixaPostal& caixa, qint64 identificador)
{
    return caixa.Raiz() + QStringLiteral("/RESPONDIDAS/") + QString::number(identificador);
}

int Uso()
{
    QTextStream(stderr) << "uso: drav-operadora [--pasta DIR] processar [--pagamento dd/mm/aaaa] "
                           "[--processamento dd/mm/aaaa] [--banco N] [--agencia N] [--empresas LISTA|todas] "
                           "[--saldos ARQUIVO]\n";
    return Falha;
}

bool LerData(const QString& texto, QDate& data)
{
    data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    return data.isValid();
}

// Accepts 1 to maximo only; for example, bank 0 or 1000 is rejected.
bool LerNumero(const QString& texto, int maximo, int& numero)
{
    bool ok = false;
    numero = texto.toInt(&ok);
    return ok && numero > 0 && numero <= maximo;
}

// The options as "--nome valor" pairs; false on anything else.
bool LerOpcoes(const QStringList& a, TOpcoesProcessamento& o)
{
    // Set before parsing so that --processamento, or its alias --data, overrides today's date.
    o.Processamento = QDate::currentDate();
    // An odd count means some option name has no value.
    if (a.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < a.size(); i += 2) {
        const QString& nome = a[i];
        const QString& valor = a[i + 1];
        bool ok;
        if (nome == QLatin1String("--pagamento"))
            ok = LerData(valor, o.Pagamento);
        else if (nome == QLatin1String("--processamento") || nome == QLatin1String("--data"))
            ok = LerData(valor, o.Processamento);
        else if (nome == QLatin1String("--banco"))
            ok = LerNumero(valor, 999, o.Banco);
        else if (nome == QLatin1String("--agencia"))
            ok = LerNumero(valor, 99999, o.Agencia);
        else if (nome == QLatin1String("--empresas")) {
            // Each --empresas replaces the previous list; "todas" leaves it empty, meaning every
            // company. Entries are normalised through toLongLong: "007" becomes "7", and a
            // non-number becomes "0", which rejects the option.
            o.Empresas.clear();
            if (valor != QLatin1String("todas"))
                for (const QString& e : valor.split(u',', Qt::SkipEmptyParts))
                    o.Empresas << QString::number(e.trimmed().toLongLong());
            ok = valor == QLatin1String("todas") || !o.Empresas.contains(QStringLiteral("0"));
        } else if (nome == QLatin1String("--saldos")) {
            o.ArquivoSaldos = valor;
            // The balances file must already exist when the options are read.
            ok = QFileInfo(valor).isFile();
        } else
            ok = false;
        // The first invalid option stops parsing and leads to the usage text.
        if (!ok) {
            QTextStream(stderr) << "drav-operadora: valor inválido para " << nome << ": " << valor << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

int Processar(const TCaixaPostal& caixa, QStringList argumentos)
{
    TOpcoesProcessamento opcoes;
    if (!LerOpcoes(argumentos, opcoes))
        return Uso();
    // Set after parsing because responders receive the options and may need the mailbox.
    opcoes.Caixa = &caixa;
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    int respondidas = 0;
    bool falhou = false;
    for (const TMensagemCaixa& m : caixa.Listar(TPastaCaixa::Saida)) {
        // Skips damaged messages and messages already marked as answered by an earlier run.
        if (!m.defeito.isEmpty() || QFileInfo::exists(Marcador(caixa, m.identificador)))
            continue;
        const auto resposta = Respostas().find(m.registro.Valor(QStringLiteral("tipo")));
        if (resposta == Respostas().end())
            continue;
        QString motivo;
        const std::optional<TResposta> r = resposta->second(m.registro, opcoes, motivo);
        // An empty reason means nothing was chosen rather than a failure. No marker is written, so
        // a later run with other companies can still answer.
        if (!r && motivo.isEmpty()) {
            saida << "Mensagem " << m.identificador << ": nenhuma das empresas escolhidas; não respondida.\n";
            continue;
        }
        if (!r) {
            erros << "drav-operadora: mensagem " << m.identificador << " não respondida: " << motivo << '\n';
            falhou = true;
            continue;
        }
        // The answer is deposited before the marker is written, so a message is marked only after
        // its answer is in the mailbox.
        caixa.Depositar(r->Tipo, r->Nome, opcoes.Processamento, r->Dados);
        GarantirPasta(caixa.Raiz() + QStringLiteral("/RESPONDIDAS"));
        // The marker records the answer's type and name.
        GravarAtomico(Marcador(caixa, m.identificador), r->Tipo.toLatin1() + ' ' + r->Nome.toUtf8() + '\n');
        saida << "Respondida a mensagem " << m.identificador << ": " << r->Tipo << ' ' << r->Nome << " (" << r->Resumo
              << ")\n";
        ++respondidas;
    }
    // Balance requests are answered all at once from the balances given.
    const auto saldos = opcoes.ArquivoSaldos.isEmpty() ? QHash<qint64, TSaldoInformado>()
                                                       : LerSaldosInformados(LerArquivo(opcoes.ArquivoSaldos));
    const int saldo = ResponderSolicitacoesSaldo(caixa, saldos, opcoes.Processamento);
    if (saldo > 0)
        saida << "Solicitações de saldo (QES) respondidas: " << saldo << '\n';
    // Printed only when nothing was answered and nothing failed.
    if (respondidas + saldo == 0 && !falhou)
        saida << "Nenhum arquivo enviado aguarda resposta.\n";
    return falhou ? Falha : 0;
}

} // namespace plx
