// drav-operadora: plays the fund operator on the transmission component's
// mailbox, for rehearsals and tests.
//   drav-operadora [--pasta DIR] depositar TIPO ARQUIVO [--nome NOME] [--data dd/mm/aaaa]
//   drav-operadora [--pasta DIR] caixa
//   drav-operadora [--pasta DIR] processar [--pagamento dd/mm/aaaa] [--processamento dd/mm/aaaa]
//                  [--banco N] [--agencia N] [--empresas LISTA|todas] [--saldos ARQUIVO]
//   drav-operadora indices ARQUIVO.ZIP [--edital dd/mm/aaaa]
//   drav-operadora [--pasta DIR] certificado CNPJ|CEI [--senha SENHA]
// DIR is the installation folder (by default the program's own), whose PLX.ini
// names the working folder.
#include "plx/caixa/ArquivosCaixa.h"
#include "plx/caixa/EFalhaCaixa.h"
#include "plx/caixa/TCaixaPostal.h"
#include "plx/operadora/CertificadoEnsaio.h"
#include "plx/operadora/ArquivoIndices.h"
#include "plx/operadora/Processar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

using namespace plx;

namespace {

// Exit code for usage errors and every failure; success returns 0.
constexpr int Falha = 2;

int Uso()
{
    QTextStream(stderr)
        << "uso: drav-operadora [--pasta DIR] depositar TIPO ARQUIVO [--nome NOME] [--data dd/mm/aaaa]\n"
           "     drav-operadora [--pasta DIR] caixa\n"
           "     drav-operadora [--pasta DIR] processar [--pagamento dd/mm/aaaa] [--processamento dd/mm/aaaa]\n"
           "                    [--banco N] [--agencia N] [--empresas LISTA|todas] [--saldos ARQUIVO]\n"
           "     drav-operadora indices ARQUIVO.ZIP [--edital dd/mm/aaaa]\n"
           "     drav-operadora [--pasta DIR] certificado CNPJ|CEI [--senha SENHA]\n"
           "TIPO: QRP (guias processadas), QRS (saldo rescisório), QRR (ocorrência de chave de identificação)\n";
    return Falha;
}

// Takes "--opcao VALOR" out of the arguments; false when the value is missing.
bool RetirarOpcao(QStringList& argumentos, const QString& opcao, QString& valor)
{
    // Only the first occurrence is taken. When the option is absent, valor keeps its prior
    // content, which Certificado uses for the default password.
    const qsizetype i = argumentos.indexOf(opcao);
    if (i < 0)
        return true;
    // A missing or blank value returns false, and every caller then prints the usage.
    if (i + 1 >= argumentos.size() || argumentos[i + 1].trimmed().isEmpty())
        return false;
    valor = argumentos[i + 1];
    argumentos.remove(i, 2);
    return true;
}

// "--data dd/mm/aaaa", today when absent; invalid (told) when it does not read.
QDate LerData(const QString& data)
{
    // No date means today. Otherwise only the dd/MM/yyyy form is accepted.
    const QDate lida = data.isEmpty() ? QDate::currentDate() : QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    if (!lida.isValid())
        QTextStream(stderr) << "drav-operadora: data inválida: " << data << " (use dd/mm/aaaa)\n";
    return lida;
}

int Depositar(const TCaixaPostal& caixa, QStringList argumentos)
{
    QString nome, data;
    // Both options are removed first so that exactly TIPO and ARQUIVO remain, in any order
    // relative to the options.
    if (!RetirarOpcao(argumentos, QStringLiteral("--nome"), nome)
        || !RetirarOpcao(argumentos, QStringLiteral("--data"), data) || argumentos.size() != 2)
        return Uso();
    // The type is uppercased, so "qrp" deposits as QRP.
    const QString tipo = argumentos[0].toUpper();
    const QString arquivo = argumentos[1];
    const QDate geracao = LerData(data);
    if (!geracao.isValid())
        return Falha;
    if (nome.isEmpty())
        nome = QFileInfo(arquivo).fileName();
    const QString destino = caixa.Depositar(tipo, nome, geracao, LerArquivo(arquivo));
    QTextStream(stdout) << "Depositado " << tipo << ' ' << nome << " de "
                        << geracao.toString(QStringLiteral("dd/MM/yyyy")) << ": " << destino << '\n';
    return 0;
}

// An index archive for a rehearsal: the edital of the date given (today's by
// default), with its payment window told so the movement can be opened.
int Indices(QStringList argumentos)
{
    QString data;
    if (!RetirarOpcao(argumentos, QStringLiteral("--edital"), data) || argumentos.size() != 1)
        return Uso();
    const QDate dia = LerData(data);
    if (!dia.isValid())
        return Falha;
    // With --edital the date's month is used from its first day. Without it, EditalDoDia picks the
    // edital for today.
    const QDate edital = data.isEmpty() ? EditalDoDia(dia) : QDate(dia.year(), dia.month(), 1);
    const QString destino = argumentos[0];
    const TResumoIndices r = GravarArquivoIndicesEnsaio(destino, edital);
    QTextStream saida(stdout);
    saida << "Índices de ensaio do edital " << edital.toString(QStringLiteral("MM/yyyy")) << ": " << destino << '\n'
          << "  " << r.DiasUteis << " dias úteis, " << r.Guia << " índices de guia rescisória, " << r.Simplificado
          << " índices simplificados, " << r.Prorata << " datas de pagamento\n"
          << "  pagamento de " << r.PrimeiroPagamento.toString(QStringLiteral("dd/MM/yyyy")) << " a "
          << r.UltimoPagamento.toString(QStringLiteral("dd/MM/yyyy")) << " (dias úteis)\n";
    const QString nome = QFileInfo(destino).fileName();
    // Accepts IND_DRAV.ZIP in any case, or IndicesDRAV.zip exactly. Other names only get a warning
    // and still exit 0.
    if (nome.toUpper() != QLatin1String("IND_DRAV.ZIP") && nome != QLatin1String("IndicesDRAV.zip"))
        saida << "  atenção: o programa só importa o arquivo com o nome IND_DRAV.ZIP\n";
    return 0;
}

// A rehearsal certificate for the responsible party, named in PLX.ini of
// the installation folder, so the closing can sign and send.
int Certificado(const QString& pasta, QStringList argumentos)
{
    QString senha = QStringLiteral("ensaio");
    if (!RetirarOpcao(argumentos, QStringLiteral("--senha"), senha) || argumentos.size() != 1)
        return Uso();
    QString inscricao = argumentos[0];
    // Dots, slashes, spaces and hyphens are removed before the digit check, so a formatted
    // inscription is accepted.
    inscricao.remove(QRegularExpression(QStringLiteral("[./ -]")));
    // Exactly 12 digits are taken as CEI and 14 as CNPJ; any other count is refused.
    if (!QRegularExpression(QStringLiteral("^([0-9]{12}|[0-9]{14})$")).match(inscricao).hasMatch()) {
        QTextStream(stderr) << "drav-operadora: inscrição inválida: " << argumentos[0]
                            << " (CNPJ de 14 dígitos ou CEI de 12)\n";
        return Falha;
    }
    const TCertificadoEnsaio r = GravarCertificadoEnsaio(pasta, inscricao, senha);
    QTextStream(stdout) << "Certificado de ensaio (" << (inscricao.size() == 14 ? "CNPJ " : "CEI ") << inscricao
                        << "): " << r.arquivo << "\n  nomeado em " << r.ini << '\n';
    return 0;
}

QString Tamanho(const TRegistroCaixa& r)
{
    QStringList partes;
    for (const TParteRegistro& p : r.Partes())
        partes << QStringLiteral("%1 (%2 bytes)").arg(p.nome).arg(p.dados.size());
    return partes.join(QStringLiteral(", "));
}

void ListarPasta(QTextStream& saida, const TCaixaPostal& caixa, TPastaCaixa pasta, const QString& titulo, bool enviados)
{
    saida << '\n' << titulo << '\n';
    const QList<TMensagemCaixa> lista = caixa.Listar(pasta);
    if (lista.isEmpty())
        saida << "  (vazia)\n";
    for (const TMensagemCaixa& m : lista) {
        // Messages without a positive identifier are shown by file name.
        const QString id = m.identificador > 0 ? QString::number(m.identificador) : QFileInfo(m.arquivo).fileName();
        const TRegistroCaixa& r = m.registro;
        // A damaged message shows its defect instead of its fields.
        if (!m.defeito.isEmpty())
            saida << "  " << id << "  DANIFICADA: " << m.defeito << '\n';
        else if (enviados)
            saida << "  " << id << "  " << r.Valor(QStringLiteral("tipo")) << "  protocolo "
                  << r.Valor(QStringLiteral("protocolo")) << "  enviado em " << r.Valor(QStringLiteral("envio")) << "  "
                  << Tamanho(r) << '\n';
        else
            saida << "  " << id << "  " << r.Valor(QStringLiteral("tipo")) << "  gerado em "
                  << r.Valor(QStringLiteral("data")) << "  " << Tamanho(r) << '\n';
    }
}

int Caixa(const TCaixaPostal& caixa, const QStringList& argumentos)
{
    if (!argumentos.isEmpty())
        return Uso();
    QTextStream saida(stdout);
    saida << "Caixa postal: " << caixa.Raiz() << '\n';
    ListarPasta(saida, caixa, TPastaCaixa::Saida, QStringLiteral("SAIDA (arquivos enviados pelo programa)"), true);
    ListarPasta(saida, caixa, TPastaCaixa::Entrada, QStringLiteral("INBOX (mensagens recebidas)"), false);
    ListarPasta(saida, caixa, TPastaCaixa::Deposito, QStringLiteral("DEPOSITO (aguardando recebimento)"), false);
    ListarPasta(saida, caixa, TPastaCaixa::Rejeitados, QStringLiteral("REJEITADOS (depósitos danificados)"), false);
    return 0;
}

int Executar(QStringList argumentos)
{
    // --pasta defaults to the executable's folder. It is removed before the command is read, so it
    // may stand anywhere among the arguments.
    QString pasta = QCoreApplication::applicationDirPath();
    if (!RetirarOpcao(argumentos, QStringLiteral("--pasta"), pasta) || argumentos.isEmpty())
        return Uso();
    // indices and certificado are dispatched before any mailbox is opened.
    if (argumentos.first() == QLatin1String("indices"))
        return Indices(argumentos.mid(1)); // no mailbox involved
    if (argumentos.first() == QLatin1String("certificado"))
        return Certificado(pasta, argumentos.mid(1));
    // Opening the mailbox can throw EFalhaCaixa, which main reports.
    const TCaixaPostal caixa = TCaixaPostal::DaInstalacao(pasta);
    const QString comando = argumentos.takeFirst();
    if (comando == QLatin1String("depositar"))
        return Depositar(caixa, argumentos);
    if (comando == QLatin1String("caixa"))
        return Caixa(caixa, argumentos);
    if (comando == QLatin1String("processar"))
        return Processar(caixa, argumentos);
    return Uso();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        // The first argument, the program path, is dropped.
        return Executar(app.arguments().mid(1));
    } catch (const EFalhaCaixa& e) {
        QTextStream(stderr) << "drav-operadora: " << e.Mensagem() << '\n';
    } catch (const std::exception& e) {
        QTextStream(stderr) << "drav-operadora: falha inesperada: " << e.what() << '\n';
    }
    // Reached only after an exception was reported.
    return Falha;
}
