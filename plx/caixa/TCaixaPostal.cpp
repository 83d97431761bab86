/*
 * Keeps the mailbox folders below the working folder and moves messages through them. Depositar
 * writes an operator's message into DEPOSITO; Receber moves each deposit into INBOX under a new
 * identifier, or into REJEITADOS when it is damaged; Listar, Obter and Excluir read and remove
 * entries; Enviar writes a sent message into SAIDA. Receber and Enviar take identifiers from
 * ProximoIdentificador while they hold the lock on PLX/.trava, so INBOX and SAIDA share one rising
 * sequence. A message changes box by a rename that refuses to overwrite.
 */
#include "plx/caixa/TCaixaPostal.h"
#include "plx/caixa/ArquivosCaixa.h"
#include "plx/caixa/EFalhaCaixa.h"
#include "plx/caixa/TConfiguracaoPLX.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace plx {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString FormatoDataHora = QStringLiteral("dd/MM/yyyy HH:mm:ss");

bool NomeComIdentificador(TPastaCaixa pasta) { return pasta == TPastaCaixa::Entrada || pasta == TPastaCaixa::Saida; }

// "<identifier>.msg"; 0 for any other name.
qint64 IdentificadorDoNome(const QString& nome)
{
    // The leading digit 1-9 rules out 0 and leading zeros, so each identifier has one spelling,
    // and 18 digits at most keeps toLongLong inside qint64. For example "42.msg" gives 42, while
    // "042.msg" and "42.msg.tmp" give 0.
    static const QRegularExpression padrao(QStringLiteral("^([1-9][0-9]{0,17})\\.msg$"));
    const QRegularExpressionMatch m = padrao.match(nome);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// Temporary files and anything else that is not a finished message are left alone.
QStringList NomesMensagens(const QString& pasta, TPastaCaixa tipo)
{
    const QFileInfo info(pasta);
    // A missing folder is an empty box, not an error, so listing before the first receipt returns
    // nothing.
    if (!info.exists())
        return {};
    if (!info.isDir() || !info.isReadable())
        throw EFalhaCaixa(TFalhaCaixa::Leitura, QStringLiteral("Não foi possível ler a pasta %1").arg(pasta));
    QStringList nomes;
    // Name order is deposit order for DEPOSITO, because those names begin with the timestamp. In
    // INBOX and SAIDA it would put "10.msg" before "9.msg", so those boxes are sorted again by
    // number below.
    for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // The boxes with identifiers take only "<n>.msg"; DEPOSITO and REJEITADOS take any name
        // ending ".msg".
        if (NomeComIdentificador(tipo) ? IdentificadorDoNome(nome) > 0 : nome.endsWith(QStringLiteral(".msg")))
            nomes << nome;
    }
    if (NomeComIdentificador(tipo))
        std::sort(nomes.begin(), nomes.end(),
                  [](const QString& a, const QString& b) { return IdentificadorDoNome(a) < IdentificadorDoNome(b); });
    return nomes;
}

// A deposit the INBOX can take: a known type, a name, a date and one file.
void ValidarDeposito(const TRegistroCaixa& r)
{
    // A failure here is raised as Danificado, which Receber turns into a move to REJEITADOS rather
    // than a stop.
    if (!TCaixaPostal::TipoRecebido(r.Valor(QStringLiteral("tipo"))) || r.Valor(QStringLiteral("nome")).isEmpty()
        || !QDate::fromString(r.Valor(QStringLiteral("data")), FormatoData).isValid() || r.Partes().size() != 1)
        throw EFalhaCaixa(TFalhaCaixa::Danificado, QStringLiteral("tipo, nome, data ou conteúdo ausente"));
}

} // namespace

TCaixaPostal::TCaixaPostal(QString pastaTrabalho) : pastaTrabalho_(std::move(pastaTrabalho)) {}

TCaixaPostal TCaixaPostal::DaInstalacao(const QString& pastaInstalacao)
{
    return TCaixaPostal(TConfiguracaoPLX::Ler(pastaInstalacao).PastaTrabalho());
}

QString TCaixaPostal::Raiz() const { return QDir(pastaTrabalho_).filePath(QStringLiteral("PLX")); }

QString TCaixaPostal::Pasta(TPastaCaixa pasta) const
{
    switch (pasta) {
    case TPastaCaixa::Deposito:
        return Raiz() + QStringLiteral("/DEPOSITO");
    case TPastaCaixa::Entrada:
        return Raiz() + QStringLiteral("/INBOX");
    case TPastaCaixa::Saida:
        return Raiz() + QStringLiteral("/SAIDA");
    case TPastaCaixa::Rejeitados:
        break;
    }
    // Rejeitados falls out of the switch to this return, as does any value outside the enum.
    return Raiz() + QStringLiteral("/REJEITADOS");
}

bool TCaixaPostal::TipoRecebido(const QString& tipo)
{
    return tipo == QStringLiteral("QRS") || tipo == QStringLiteral("QRR") || tipo == QStringLiteral("QRP");
}

bool TCaixaPostal::TipoEnviado(const QString& tipo)
{
    return tipo == QStringLiteral("QER") || tipo == QStringLiteral("QES") || tipo == QStringLiteral("QEP");
}

void TCaixaPostal::ExigirPastaTrabalho() const
{
    // The working folder is configured, never invented: a missing one is a setting to fix.
    if (!QFileInfo(pastaTrabalho_).isDir())
        throw EFalhaCaixa(TFalhaCaixa::PastaTrabalho,
                          QStringLiteral("A pasta de trabalho %1 não existe").arg(pastaTrabalho_));
}

void TCaixaPostal::GarantirPastas(std::initializer_list<TPastaCaixa> pastas) const
{
    // The working folder itself is never created; only PLX and the boxes below it are.
    ExigirPastaTrabalho();
    GarantirPasta(Raiz());
    for (TPastaCaixa pasta : pastas)
        GarantirPasta(Pasta(pasta));
}

QString TCaixaPostal::ArquivoMensagem(TPastaCaixa pasta, qint64 identificador) const
{
    return Pasta(pasta) + u'/' + QString::number(identificador) + QStringLiteral(".msg");
}

qint64 TCaixaPostal::MaiorIdentificador(TPastaCaixa pasta) const
{
    const QStringList nomes = NomesMensagens(Pasta(pasta), pasta);
    // NomesMensagens has already sorted by number, so the last name holds the largest identifier.
    // An empty or missing box gives 0.
    return nomes.isEmpty() ? 0 : IdentificadorDoNome(nomes.last());
}

// Called under the lock. The boxes' own names also bound the next value, so a
// lost counter cannot hand out an identifier still in use.
qint64 TCaixaPostal::ProximoIdentificador() const
{
    const QString arquivo = Raiz() + QStringLiteral("/contador");
    qint64 ultimo = 0;
    // A missing counter counts as 0, so a new mailbox starts at 1.
    if (QFileInfo::exists(arquivo)) {
        bool numero = false;
        try {
            ultimo = QString::fromLatin1(LerArquivo(arquivo)).trimmed().toLongLong(&numero);
        } catch (const EFalhaCaixa&) {
        }
        // A counter that cannot be read leaves numero false, so it is reported as Contador rather
        // than Leitura.
        if (!numero || ultimo < 0)
            throw EFalhaCaixa(
                TFalhaCaixa::Contador,
                QStringLiteral("O contador de identificadores %1 está danificado ou ilegível").arg(arquivo));
    }
    // Example: the counter says 7 but INBOX holds 12.msg, so the next identifier is 13, not 8.
    const qint64 proximo = std::max({ultimo, MaiorIdentificador(TPastaCaixa::Entrada),
                                     MaiorIdentificador(TPastaCaixa::Saida)})
        + 1;
    // The counter is saved before the caller uses the number, so if the later write or rename
    // fails, that identifier is skipped and not issued again.
    GravarAtomico(arquivo, QByteArray::number(proximo) + '\n');
    return proximo;
}

QString TCaixaPostal::Depositar(const QString& tipo, const QString& nome, const QDate& geracao,
                                const QByteArray& dados) const
{
    if (!TipoRecebido(tipo))
        throw EFalhaCaixa(TFalhaCaixa::Argumento,
                          QStringLiteral("Tipo de arquivo desconhecido: %1 (use QRP, QRS ou QRR)").arg(tipo));
    if (nome.trimmed().isEmpty() || nome.contains(u'/'))
        throw EFalhaCaixa(TFalhaCaixa::Argumento, QStringLiteral("Nome de arquivo inválido: %1").arg(nome));
    if (!geracao.isValid())
        throw EFalhaCaixa(TFalhaCaixa::Argumento, QStringLiteral("Data de geração inválida"));
    GarantirPastas({TPastaCaixa::Deposito});
    const QDateTime agora = QDateTime::currentDateTime();
    TRegistroCaixa r;
    r.Definir(QStringLiteral("tipo"), tipo);
    r.Definir(QStringLiteral("nome"), nome);
    r.Definir(QStringLiteral("data"), geracao.toString(FormatoData));
    r.Definir(QStringLiteral("depositado"), agora.toString(FormatoDataHora));
    r.AdicionarParte(nome, dados);
    // The time first, so that the drop folder's name order is the deposit order.
    const QString arquivo = Pasta(TPastaCaixa::Deposito)
        + QStringLiteral("/%1-%2-%3.msg")
              .arg(agora.toString(QStringLiteral("yyyyMMddHHmmsszzz")))
              .arg(QCoreApplication::applicationPid())
              .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    r.Gravar(arquivo);
    return arquivo;
}

TRecebimento TCaixaPostal::Receber() const
{
    GarantirPastas({TPastaCaixa::Deposito, TPastaCaixa::Entrada, TPastaCaixa::Rejeitados});
    // The lock file lives in PLX, so it is opened only after GarantirPastas has made that folder.
    TTravaCaixa trava(Raiz() + QStringLiteral("/.trava"));
    TRecebimento resultado;
    const QString deposito = Pasta(TPastaCaixa::Deposito);
    for (const QString& nome : NomesMensagens(deposito, TPastaCaixa::Deposito)) {
        const QString arquivo = deposito + u'/' + nome;
        try {
            ValidarDeposito(TRegistroCaixa::Ler(arquivo));
        } catch (const EFalhaCaixa& e) {
            // The deposit vanished between the listing and the read, so it is skipped.
            if (e.Tipo() == TFalhaCaixa::Inexistente)
                continue;
            // Any other failure ends the receipt; deposits already moved stay in INBOX.
            if (e.Tipo() != TFalhaCaixa::Danificado)
                throw;
            // The deposit keeps its name in REJEITADOS. If that name is already there, the move
            // raises Gravacao and the receipt stops.
            MoverSemSubstituir(arquivo, Pasta(TPastaCaixa::Rejeitados) + u'/' + nome);
            ++resultado.separadas;
            continue;
        }
        // The identifier is used up before the move, so a failed move leaves the deposit waiting
        // and its number is never issued.
        MoverSemSubstituir(arquivo, ArquivoMensagem(TPastaCaixa::Entrada, ProximoIdentificador()));
        ++resultado.recebidas;
    }
    return resultado;
}

QList<TMensagemCaixa> TCaixaPostal::Listar(TPastaCaixa pasta) const
{
    ExigirPastaTrabalho();
    QList<TMensagemCaixa> lista;
    for (const QString& nome : NomesMensagens(Pasta(pasta), pasta)) {
        TMensagemCaixa m;
        // Names in DEPOSITO and REJEITADOS carry no identifier, so their entries get 0.
        m.identificador = NomeComIdentificador(pasta) ? IdentificadorDoNome(nome) : 0;
        m.arquivo = Pasta(pasta) + u'/' + nome;
        try {
            m.registro = TRegistroCaixa::Ler(m.arquivo);
        } catch (const EFalhaCaixa& e) {
            if (e.Tipo() == TFalhaCaixa::Inexistente)
                continue; // taken away meanwhile
            // Every failure other than Inexistente, a read error included, keeps the entry in the
            // list with its message as the defect.
            m.defeito = e.Mensagem();
        }
        lista << m;
    }
    return lista;
}

TRegistroCaixa TCaixaPostal::Obter(qint64 identificador) const
{
    ExigirPastaTrabalho();
    // A non-positive identifier never names a file, so it is reported as missing without touching
    // the disk.
    if (identificador <= 0)
        throw EFalhaCaixa(TFalhaCaixa::Inexistente, QStringLiteral("Mensagem %1 inexistente").arg(identificador));
    TRegistroCaixa r = TRegistroCaixa::Ler(ArquivoMensagem(TPastaCaixa::Entrada, identificador));
    // A record with no part or with several parts has no single file to hand out, so it counts as
    // damaged.
    if (r.Partes().size() != 1)
        throw EFalhaCaixa(TFalhaCaixa::Danificado,
                          QStringLiteral("A mensagem %1 não tem um arquivo").arg(identificador));
    return r;
}

void TCaixaPostal::Excluir(qint64 identificador) const
{
    ExigirPastaTrabalho();
    const QString arquivo = ArquivoMensagem(TPastaCaixa::Entrada, identificador);
    // Existence is checked first, so a missing message is Inexistente rather than a Gravacao
    // raised by remove.
    if (identificador <= 0 || !QFileInfo::exists(arquivo))
        throw EFalhaCaixa(TFalhaCaixa::Inexistente, QStringLiteral("Mensagem %1 inexistente").arg(identificador));
    QFile f(arquivo);
    if (!f.remove())
        throw EFalhaCaixa(TFalhaCaixa::Gravacao,
                          QStringLiteral("Não foi possível excluir %1: %2").arg(arquivo, f.errorString()));
}

TEnvio TCaixaPostal::Enviar(const QList<TParteRegistro>& arquivos, const QString& tipo, const QString& sistema,
                            const QDateTime& momento) const
{
    GarantirPastas({TPastaCaixa::Saida});
    TTravaCaixa trava(Raiz() + QStringLiteral("/.trava"));
    TEnvio envio;
    // The lock stays held from issuing the identifier until SAIDA/<n>.msg is written.
    envio.identificador = ProximoIdentificador();
    envio.dataHora = momento.toString(FormatoDataHora);
    // Four groups of eight digits: the day, the time, and the identifier.
    const QString numero = QStringLiteral("%1").arg(envio.identificador, 16, 10, QChar(u'0'));
    envio.protocolo = QStringLiteral("%1.%2.%3.%4")
                          .arg(momento.toString(QStringLiteral("yyyyMMdd")),
                               momento.toString(QStringLiteral("HHmmss")) + QStringLiteral("00"), numero.left(8),
                               numero.mid(8));
    TRegistroCaixa r;
    r.Definir(QStringLiteral("tipo"), tipo);
    r.Definir(QStringLiteral("sistema"), sistema);
    r.Definir(QStringLiteral("protocolo"), envio.protocolo);
    r.Definir(QStringLiteral("envio"), envio.dataHora);
    for (const TParteRegistro& parte : arquivos)
        r.AdicionarParte(parte.nome, parte.dados);
    r.Gravar(ArquivoMensagem(TPastaCaixa::Saida, envio.identificador));
    return envio;
}

} // namespace plx
