/*
 * Answers a resend request. LerPedido checks that the data part is a request of 90-character
 * lines, and each detail line starting with "1" contributes its bar code. GuiasReenviadas reruns
 * ResponderRecolhimento over each sound QER message of the outgoing box, limited to those bar
 * codes, and returns the first answer whose bytes contain them all. Failing that, Rejeicao echoes
 * the request widened to 500 characters, marking each guide by checking its code alone through
 * Conhecida.
 */
#include "plx/operadora/RespostaReenvio.h"

#include "plx/operadora/RespostaRecolhimento.h"

#include <algorithm>

namespace plx {

namespace {

constexpr int LarguraPedido = 90;
constexpr int LarguraRejeicao = 500;
const QString MotivoDesconhecida = QStringLiteral("01");

// The bar code is the 44 characters starting at column 25.
QString CodigoBarras(const QString& detalhe) { return detalhe.mid(24, 44); }

// The request's lines; false (with the reason) when it is not one.
bool LerPedido(const QByteArray& dados, QStringList& linhas, QString& motivo)
{
    // Latin-1 maps each byte to one character, so the width check counts bytes. Only CR LF
    // separates lines.
    linhas = QString::fromLatin1(dados).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // At least three lines are needed: a header starting with '0', a trailer starting with '9',
    // and every line exactly 90 characters long.
    const bool valido = linhas.size() > 2 && linhas.first().startsWith(u'0') && linhas.last().startsWith(u'9')
        && std::all_of(linhas.begin(), linhas.end(), [](const QString& l) { return l.size() == LarguraPedido; });
    if (!valido)
        motivo = QStringLiteral("a mensagem não é uma solicitação de reenvio");
    return valido;
}

// The sent collection file that carries every bar code, answered with those guides only.
std::optional<TResposta> GuiasReenviadas(const QStringList& codigos, const QString& pagamento,
                                         const TOpcoesProcessamento& opcoes)
{
    // A copy of opcoes filtered by bar code only. An empty or unreadable pagamento gives an
    // invalid date, so ResponderRecolhimento falls back to the header's collection date.
    TOpcoesProcessamento escolha = opcoes;
    escolha.Empresas.clear();
    escolha.CodigosBarras = codigos;
    escolha.Pagamento = QDate::fromString(pagamento, QStringLiteral("ddMMyyyy"));
    // Dereferences Caixa. Both callers test opcoes.Caixa first.
    for (const TMensagemCaixa& m : opcoes.Caixa->Listar(TPastaCaixa::Saida)) {
        if (!m.defeito.isEmpty() || m.registro.Valor(QStringLiteral("tipo")) != QLatin1String("QER"))
            continue;
        QString ignorado;
        std::optional<TResposta> r = ResponderRecolhimento(m.registro, escolha, ignorado);
        // Only called once r holds a value, because && short-circuits. Each code is searched as
        // Latin-1 bytes anywhere in the answer.
        const auto respondida = [&r](const QString& c) { return r->Dados.contains(c.toLatin1()); };
        if (r && std::all_of(codigos.begin(), codigos.end(), respondida))
            return r;
    }
    return std::nullopt;
}

// Whether some sent collection file carries the bar code.
bool Conhecida(const QString& codigo, const TOpcoesProcessamento& opcoes)
{
    // Checks one code at a time, so a guide can count as known even when the whole set is not in
    // any single file.
    return opcoes.Caixa && GuiasReenviadas({codigo}, QString(), opcoes).has_value();
}

QByteArray Rejeicao(const QStringList& pedido, const TOpcoesProcessamento& opcoes, int& recusadas)
{
    QByteArray dados;
    for (qsizetype i = 0; i < pedido.size(); ++i) {
        QString linha = pedido[i];
        if (i == 0)
            linha = linha.left(84);
        else if (linha.startsWith(u'1')) {
            const bool conhecida = Conhecida(CodigoBarras(linha), opcoes);
            recusadas += conhecida ? 0 : 1;
            // Two characters after the 90-character detail line: "00" for known, "01" for unknown.
            linha += conhecida ? QStringLiteral("00") : MotivoDesconhecida;
        }
        dados += linha.leftJustified(LarguraRejeicao, u' ').toLatin1() + "\r\n";
    }
    return dados;
}

} // namespace

std::optional<TResposta> ResponderReenvio(const TRegistroCaixa& enviado, const TOpcoesProcessamento& opcoes,
                                          QString& motivo)
{
    const TParteRegistro* parte = ParteDados(enviado);
    QStringList pedido;
    if (!parte || !LerPedido(parte->dados, pedido, motivo)) {
        if (motivo.isEmpty())
            motivo = QStringLiteral("a mensagem não traz arquivo");
        return std::nullopt;
    }
    QStringList codigos;
    for (const QString& l : pedido)
        if (l.startsWith(u'1'))
            codigos << CodigoBarras(l);
    const QString protocolo = enviado.Valor(QStringLiteral("protocolo"));
    // pedido[1] exists because LerPedido requires more than two lines. The requested date is the 8
    // characters ddMMyyyy from column 17 of that line.
    if (std::optional<TResposta> r = opcoes.Caixa ? GuiasReenviadas(codigos, pedido[1].mid(16, 8), opcoes)
                                                  : std::nullopt) {
        r->Nome = QStringLiteral("GUIAS_REENVIADAS_%1.txt").arg(protocolo);
        return r;
    }
    int recusadas = 0;
    const QByteArray dados = Rejeicao(pedido, opcoes, recusadas);
    return TResposta{QStringLiteral("QRP"), QStringLiteral("REENVIO_REJEITADO_%1.txt").arg(protocolo), dados,
                     QStringLiteral("reenvio rejeitado: %1 guia(s) desconhecida(s)").arg(recusadas)};
}

} // namespace plx
