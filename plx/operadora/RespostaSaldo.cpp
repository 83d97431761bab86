/*
 * Plays the operator's balance answers. LerSaldosInformados turns a PIS;SALDO[;NOME] text into
 * cents per PIS. MontarRespostaSaldo turns one request's lines into fixed records, each closed by
 * Fechar to 154 characters plus a 6-digit sequence and CR LF. ResponderSolicitacoesSaldo walks the
 * outgoing box's QES messages, deposits a QRS answer per .KVT part and writes a marker file under
 * RESPONDIDAS so a message is answered only once.
 */
#include "plx/operadora/RespostaSaldo.h"

#include "plx/caixa/ArquivosCaixa.h"
#include "plx/caixa/EFalhaCaixa.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

namespace plx {

namespace {

// Truncation is on, so a wider number keeps only its leftmost digits: Num(1234567, 6) gives
// "123456".
QByteArray Num(qint64 n, int largura) { return QByteArray::number(n).rightJustified(largura, '0', true); }

QByteArray Zeros(int n) { return QByteArray(n, '0'); }

// A text field, Windows-1252, cut or blank-padded.
QByteArray Texto(const QString& texto, int largura)
{
    QStringEncoder codificador("windows-1252");
    QByteArray b = codificador.encode(texto.left(largura));
    // Cuts to largura characters before encoding, then pads with blanks or cuts the bytes to
    // exactly largura.
    return b.leftJustified(largura, ' ', true);
}

// inicio is 1-based, as in the record layouts.
QByteArray Campo(const QByteArray& linha, int inicio, int tamanho) { return linha.mid(inicio - 1, tamanho); }

// Blanks are trimmed; text that is not a number gives 0.
qint64 Numero(const QByteArray& campo) { return campo.trimmed().toLongLong(); }

// Closes a record: zeros up to position 154 and the sequence number.
QByteArray Fechar(QByteArray registro, int sequencia)
{
    // Longer records are cut at 154 and shorter ones zero-filled, so each line is 160 characters
    // before CR LF.
    return registro.leftJustified(154, '0', true) + Num(sequencia, 6) + "\r\n";
}

// A plausible balance from the PIS alone: between 1.000,00 and 10.000,00.
qint64 SaldoDerivado(qint64 pis) { return 100000 + (pis % 900000); }

// One request's companies, in order, each with its workers' lines.
struct TEmpresaSolicitada {
    QByteArray tipo, inscricao;
    QList<QByteArray> trabalhadores;
};

QList<TEmpresaSolicitada> Empresas(const QList<QByteArray>& linhas)
{
    // A "1" line opens a company, with its type at column 2 and inscription at columns 3–16. "2"
    // lines before any company are dropped, and other record types are ignored.
    QList<TEmpresaSolicitada> empresas;
    for (const QByteArray& l : linhas) {
        if (l.startsWith('1'))
            empresas.append({Campo(l, 2, 1), Campo(l, 3, 14), {}});
        else if (l.startsWith('2') && !empresas.isEmpty())
            empresas.last().trabalhadores << l;
    }
    return empresas;
}

QString Marca(const TCaixaPostal& caixa, qint64 identificador)
{
    return caixa.Raiz() + QStringLiteral("/RESPONDIDAS/") + QString::number(identificador);
}

} // namespace

QHash<qint64, TSaldoInformado> LerSaldosInformados(const QByteArray& texto)
{
    QHash<qint64, TSaldoInformado> saldos;
    // Counts every physical line, blanks and comments included, so the error names the line as the
    // file shows it.
    int numero = 0;
    for (const QByteArray& bruta : texto.split('\n')) {
        ++numero;
        const QString linha = QString::fromUtf8(bruta).trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const QStringList partes = linha.split(u';');
        bool pisOk = false, saldoOk = false;
        const qint64 pis = partes.value(0).trimmed().toLongLong(&pisOk);
        // A decimal comma becomes a point: "1234,56" reads as 1234.56 and qRound64 turns it into
        // 123456 cents.
        const double reais = partes.value(1).trimmed().replace(u',', u'.').toDouble(&saldoOk);
        // More than three fields are rejected, so a name cannot contain ';'.
        if (partes.size() < 2 || partes.size() > 3 || !pisOk || pis <= 0 || !saldoOk || reais < 0)
            throw EFalhaCaixa(TFalhaCaixa::Argumento,
                              QStringLiteral("linha %1 do arquivo de saldos inválida (use PIS;SALDO[;NOME]): %2")
                                  .arg(numero)
                                  .arg(linha));
        // A repeated PIS keeps the later line's values.
        saldos.insert(pis, {qRound64(reais * 100), partes.value(2).trimmed()});
    }
    return saldos;
}

QByteArray MontarRespostaSaldo(const QList<QByteArray>& solicitacao, const QHash<qint64, TSaldoInformado>& saldos,
                               const QDate& gravacao)
{
    // An empty request gives an empty header, whose fields then come out empty and Fechar
    // zero-fills the record.
    const QByteArray cabecalho = solicitacao.value(0);
    const QByteArray data = gravacao.toString(QStringLiteral("ddMMyyyy")).toLatin1();
    // The last interest credit: the 10th of the month before.
    const QByteArray credito =
        QDate(gravacao.year(), gravacao.month(), 10).addMonths(-1).toString(QStringLiteral("ddMMyyyy")).toLatin1();
    const QDate competencia = gravacao.addMonths(-1);
    QByteArray saida;
    int sequencia = 1;
    saida += Fechar("03"
                    "02FGTS"
                        + Campo(cabecalho, 2, 1) + Campo(cabecalho, 3, 14) + Texto(QStringLiteral("RESPONSAVEL"), 30)
                        + data + Campo(cabecalho, 32, 30) + QByteArray(35, ' '),
                    sequencia++);
    qint64 contas = 0, totalArquivo = 0;
    const QList<TEmpresaSolicitada> empresas = Empresas(solicitacao);
    for (int e = 0; e < empresas.size(); ++e) {
        const TEmpresaSolicitada& empresa = empresas[e];
        // An account number derived from the inscription's last 7 digits, plus 70000000, written
        // as 14 digits.
        const qint64 vornaEmpresa = 70000000 + Numero(empresa.inscricao) % 10000000;
        saida += Fechar("1" + Num(vornaEmpresa, 14)
                            + Texto(QStringLiteral("EMPRESA ") + QString::fromLatin1(empresa.inscricao), 40) + credito
                            + data + empresa.tipo + empresa.inscricao + "00",
                        sequencia++);
        qint64 totalEmpresa = 0;
        for (const QByteArray& t : empresa.trabalhadores) {
            const qint64 pis = Numero(Campo(t, 17, 11));
            // A PIS absent from saldos gets a derived balance and an empty name.
            const TSaldoInformado informado = saldos.value(pis, {SaldoDerivado(pis), {}});
            totalEmpresa += informado.centavos;
            // Columns 30–37 and 28–29 are copied from the worker's request line unchanged.
            saida += Fechar("2" + Num(vornaEmpresa, 14) + Num(pis, 11) + Texto(informado.nome, 40) + Campo(t, 30, 8)
                                + Num(informado.centavos, 13) + Campo(t, 28, 2) + empresa.tipo + empresa.inscricao
                                + Num(pis, 11) + "01" + "00"
                                + competencia.toString(QStringLiteral("yyyyMM")).toLatin1(),
                            sequencia++);
        }
        contas += empresa.trabalhadores.size();
        totalArquivo += totalEmpresa;
        // The company's totals record: its worker count and the sum of their cents.
        saida += Fechar("8" + Zeros(14) + Num(empresa.trabalhadores.size(), 7) + Num(totalEmpresa, 16), sequencia++);
    }
    // File totals: company count, account count, company count again and grand total in cents.
    saida += Fechar("9" + Num(empresas.size(), 7) + Num(contas, 7) + Num(empresas.size(), 7) + Num(totalArquivo, 16),
                    sequencia++);
    return saida;
}

int ResponderSolicitacoesSaldo(const TCaixaPostal& caixa, const QHash<qint64, TSaldoInformado>& saldos,
                               const QDate& gravacao)
{
    int respondidas = 0;
    GarantirPasta(caixa.Raiz() + QStringLiteral("/RESPONDIDAS"));
    for (const TMensagemCaixa& m : caixa.Listar(TPastaCaixa::Saida)) {
        // Skips damaged messages, messages of other types and messages already marked as answered.
        if (!m.defeito.isEmpty() || m.registro.Valor(QStringLiteral("tipo")) != QLatin1String("QES")
            || QFileInfo::exists(Marca(caixa, m.identificador)))
            continue;
        // Every .KVT part of a message is answered and counted. All of them get the name
        // SALDO<id>.TXT and share one marker.
        for (const TParteRegistro& parte : m.registro.Partes()) {
            if (!parte.nome.endsWith(QLatin1String(".KVT"), Qt::CaseInsensitive))
                continue;
            QList<QByteArray> linhas;
            // Splits on LF and strips a trailing CR, so both line endings work; blank lines are
            // dropped.
            for (const QByteArray& l : parte.dados.split('\n'))
                if (!l.trimmed().isEmpty())
                    linhas << (l.endsWith('\r') ? l.chopped(1) : l);
            const QString nome = QStringLiteral("SALDO%1.TXT").arg(m.identificador);
            caixa.Depositar(QStringLiteral("QRS"), nome, gravacao, MontarRespostaSaldo(linhas, saldos, gravacao));
            // The marker is written after the deposit, so if Depositar throws the message stays
            // unmarked and is tried again on the next run.
            GravarAtomico(Marca(caixa, m.identificador), m.registro.Valor(QStringLiteral("protocolo")).toUtf8());
            ++respondidas;
        }
    }
    return respondidas;
}

} // namespace plx
