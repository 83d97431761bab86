/*
 * Builds the processed-guide answer to one sent collection file. Ler decodes the data part from
 * Windows-1252 and groups its lines into the header and one block per company, each block opened
 * by a company line. ResponderRecolhimento keeps the blocks that Escolhida accepts and rewrites
 * the header and each kept company line in place through Escrever. It then appends a trailer from
 * Trailer, renumbers every line's sequence field and encodes the lines back with CR LF. Every
 * field position comes from the Layout tables, whose start columns are 1-based, hence the "- 1" at
 * each use.
 */
#include "plx/operadora/RespostaRecolhimento.h"

#include "layout/LayoutRecolhimento.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace plx {

namespace {

using Layout::TTipoRegistro;

// Fields summed into the new trailer. Trailer reads each name from the TotaisEmpresa layout and
// writes it to the Trailer layout, so each name must exist in both.
const char* const Totais[] = {"Remuneracao",  "Deposito",          "Jam",          "Multa",
                              "Contribuicao", "MultaContribuicao", "Quantidade40", "Quantidade42",
                              "Quantidade44", "Quantidade45",      "Quantidade46"};

// Pads with zeros on the left but never truncates, so a longer number stays whole: Numero(1234, 3)
// gives "1234", which Escrever then cuts to the field's width.
QString Numero(qint64 valor, int largura) { return QString::number(valor).rightJustified(largura, u'0'); }

// A field of a line read back, replaced by text of its exact width.
void Escrever(QString& linha, TTipoRegistro tipo, std::string_view campo, const QString& texto)
{
    const Layout::TCampo& c = Layout::Registro(tipo).Campo(campo);
    // leftJustified then left make the text exactly c.Largura wide, padding with blanks or
    // cutting, so the line keeps its length and later fields stay in place. An empty QString
    // blanks the field.
    linha.replace(c.Inicio - 1, c.Largura, texto.leftJustified(c.Largura, u' ').left(c.Largura));
}

QString ValorCampo(const QString& linha, TTipoRegistro tipo, std::string_view campo)
{
    const Layout::TCampo& c = Layout::Registro(tipo).Campo(campo);
    // mid returns a shorter or empty string when the line ends before the field.
    return linha.mid(c.Inicio - 1, c.Largura);
}

struct TArquivoLido {
    QString Cabecalho;
    QList<QStringList> Empresas; // each: its 10 line, its workers' lines and its 80 line
};

// The collection file cut into its companies; false (with the reason) when
// it is not one.
bool Ler(const QByteArray& dados, TArquivoLido& arquivo, QString& motivo)
{
    // A fresh decoder for the whole buffer. CR LF becomes LF so splitting on LF handles both
    // endings, and SkipEmptyParts drops blank lines, including a trailing one.
    QStringDecoder decodificador("windows-1252");
    QString texto = decodificador.decode(dados);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linhas = texto.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const auto lida = Layout::TLinhaLida::Ler(linhas[i]);
        if (!lida) {
            // i + 1 counts only non-empty lines, since blanks were dropped by the split.
            motivo = QStringLiteral("a linha %1 não segue o leiaute do arquivo de recolhimento").arg(i + 1);
            return false;
        }
        // A later header replaces an earlier one. Trailer lines are discarded because a new
        // trailer is computed. Any other record type joins the current company's block.
        switch (lida->Tipo()) {
        case TTipoRegistro::Cabecalho:
            arquivo.Cabecalho = linhas[i];
            break;
        case TTipoRegistro::Empresa:
            arquivo.Empresas.append(QStringList{linhas[i]});
            break;
        case TTipoRegistro::Trailer:
            break;
        default:
            if (arquivo.Empresas.isEmpty()) {
                motivo = QStringLiteral("a linha %1 vem antes da primeira empresa").arg(i + 1);
                return false;
            }
            arquivo.Empresas.last().append(linhas[i]);
        }
    }
    if (arquivo.Cabecalho.isEmpty() || arquivo.Empresas.isEmpty()) {
        motivo = QStringLiteral("o arquivo não tem cabeçalho ou empresas");
        return false;
    }
    return true;
}

bool Escolhida(const QString& linhaEmpresa, const TOpcoesProcessamento& opcoes)
{
    const QString inscricao = ValorCampo(linhaEmpresa, TTipoRegistro::Empresa, "Inscricao");
    const QString codigo = ValorCampo(linhaEmpresa, TTipoRegistro::Empresa, "CodigoBarras");
    // Inscricao goes through toLongLong so leading zeros drop: "00012345678000" matches the filter
    // entry "12345678000". An empty filter list accepts everything, and both filters must pass.
    return (opcoes.Empresas.isEmpty() || opcoes.Empresas.contains(QString::number(inscricao.toLongLong())))
        && (opcoes.CodigosBarras.isEmpty() || opcoes.CodigosBarras.contains(codigo));
}

// The company's guide as the operator returns it.
void ProcessarEmpresa(QString& linha, const QDate& pagamento, const TOpcoesProcessamento& o)
{
    constexpr auto E = TTipoRegistro::Empresa;
    Escrever(linha, E, "Banco", Numero(o.Banco, 3));
    Escrever(linha, E, "Agencia", Numero(o.Agencia, 5));
    Escrever(linha, E, "DataQuitacao", pagamento.toString(QStringLiteral("yyyyMMdd")));
    Escrever(linha, E, "DataProcessamento", o.Processamento.toString(QStringLiteral("yyyyMMdd")));
    // An empty text blanks the check-digit field through Escrever's padding.
    Escrever(linha, E, "DigitosLinhaDigitavel", QString());
}

// The trailer of the chosen companies: their 80 lines summed.
QString Trailer(const QList<QStringList>& empresas)
{
    // Starts from the layout's model line and reads the last line of each chosen block as its
    // company totals. Text that does not parse as a number adds 0.
    QString linha = Layout::Registro(TTipoRegistro::Trailer).Modelo;
    for (const char* campo : Totais) {
        qint64 soma = 0;
        for (const QStringList& e : empresas)
            soma += ValorCampo(e.last(), TTipoRegistro::TotaisEmpresa, campo).toLongLong();
        Escrever(linha, TTipoRegistro::Trailer, campo,
                 Numero(soma, Layout::Registro(TTipoRegistro::Trailer).Campo(campo).Largura));
    }
    return linha;
}

} // namespace

// The data file of a sent message: its .KVT part (the .KV1 is the control).
const TParteRegistro* ParteDados(const TRegistroCaixa& enviado)
{
    // A .KVT part wins, matched in any case; otherwise the first part is used. Null only when the
    // message has no parts.
    for (const TParteRegistro& p : enviado.Partes())
        if (p.nome.endsWith(QLatin1String(".KVT"), Qt::CaseInsensitive))
            return &p;
    return enviado.Partes().isEmpty() ? nullptr : &enviado.Partes().first();
}

std::optional<TResposta> ResponderRecolhimento(const TRegistroCaixa& enviado, const TOpcoesProcessamento& opcoes,
                                               QString& motivo)
{
    const TParteRegistro* parte = ParteDados(enviado);
    TArquivoLido arquivo;
    if (!parte) {
        motivo = QStringLiteral("a mensagem não traz arquivo");
        return std::nullopt;
    }
    if (!Ler(parte->dados, arquivo, motivo))
        return std::nullopt;
    QList<QStringList> escolhidas;
    for (const QStringList& e : std::as_const(arquivo.Empresas))
        if (Escolhida(e.first(), opcoes))
            escolhidas.append(e);
    // No chosen company yields nullopt without setting motivo.
    if (escolhidas.isEmpty())
        return std::nullopt;

    QString cabecalho = arquivo.Cabecalho;
    Escrever(cabecalho, TTipoRegistro::Cabecalho, "DataValidacao",
             opcoes.Processamento.toString(QStringLiteral("ddMMyyyy")));
    // The payment date is the option when it is valid, otherwise the header's DataRecolhimento. If
    // that does not parse either, the processing date is used for the company lines.
    const QDate pagamento = opcoes.Pagamento.isValid()
        ? opcoes.Pagamento
        : QDate::fromString(ValorCampo(cabecalho, TTipoRegistro::Cabecalho, "DataRecolhimento"),
                            QStringLiteral("ddMMyyyy"));
    QStringList linhas{cabecalho};
    // e is a copy, so escolhidas stays as read.
    for (QStringList e : escolhidas) {
        ProcessarEmpresa(e.first(), pagamento.isValid() ? pagamento : opcoes.Processamento, opcoes);
        linhas << e;
    }
    linhas << Trailer(escolhidas);
    QByteArray dados;
    QStringEncoder codificador("windows-1252");
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString& l = linhas[i];
        // The record type comes from the first two characters. Sequences run 1 to n over header,
        // company blocks and trailer, so the header gets 1 and the trailer n.
        const Layout::TCampo& sequencia = Layout::RegistroDoTipo(l.left(2).toInt())->Campo("Sequencia");
        l.replace(sequencia.Inicio - 1, sequencia.Largura, Numero(i + 1, sequencia.Largura));
        dados += codificador.encode(l) + "\r\n";
    }
    const QString protocolo = enviado.Valor(QStringLiteral("protocolo"));
    return TResposta{QStringLiteral("QRP"), QStringLiteral("GUIAS_PROCESSADAS_%1.txt").arg(protocolo), dados,
                     QStringLiteral("%1 empresa(s)").arg(escolhidas.size())};
}

} // namespace plx
