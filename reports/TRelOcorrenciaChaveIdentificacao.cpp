/*
 * Builds the accepted or rejected movements report for one loaded key-identification file. The
 * query joins the responsible party, its companies and their workers, restricted to the file and
 * optionally to lists of company and worker lines, which are bound as parameters. The sort always
 * keeps each company's rows together. Montar reads the first row to choose the title and header.
 * It then walks the rows, emitting a heading per company line and a row per worker with a message,
 * with a placeholder row for companies that end up with none.
 */
#include "reports/TRelOcorrenciaChaveIdentificacao.h"

#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "reports/FormatosRelatorio.h"
#include "util/ENegocio.h"

#include <QRegularExpression>

namespace F = FormatoRelatorio;

namespace {

// The LEFT JOINs keep a responsible party without companies, and a company without workers, as
// rows with empty EMP or TRAB columns. Montar relies on this to skip the first case and to print
// the placeholder for the second. The text ends in a space so "WHERE" can be appended directly.
const QString Consulta = QStringLiteral(
    "SELECT RESP.NU_TIPO_INSCRICAO_RESPONSA, RESP.NU_INSCRICAO_RESPONSAVEL, "
    "TRIM(RESP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL_RESP, RESP.IC_ESTADO_HMLGO, RESP.DE_MENSAGEM AS DE_MSG_RESP, "
    "EMP.NU_LINHA_ARQUIVO_EMPRESA, EMP.NU_TIPO_INSCRICAO_EMPRESA, EMP.NU_INSCRICAO_EMPRESA, "
    "TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL_EMP, EMP.NU_ESTABELECIMENTO, EMP.NU_IDENTIFICADOR_GUIA, "
    "EMP.CO_MENSAGEM AS CO_MSG_EMP, EMP.DE_MENSAGEM AS DE_MSG_EMP, TRAB.NO_EMPREGADO, TRAB.NU_PIS, "
    "TRAB.NU_EMPREGADO, TRAB.DT_ADMISSAO, TRAB.CO_SAQUE, TRAB.DT_MOVIMENTACAO, TRAB.CO_MOVIMENTACAO, "
    "TRAB.NU_CATEGORIA, TRAB.SG_BASE_DADOS, TRAB.CO_HOMOLOGACAO_VORNA, TRAB.DT_VALIDADE_GUIA, "
    "TRAB.CO_MENSAGEM AS CO_MSG_TRAB, TRAB.DE_MENSAGEM AS DE_MSG_TRAB "
    "FROM VTQTBG19_RESPONSAVEL_HMLGO RESP "
    "LEFT JOIN VTQTBG20_EMPRESA_HMLGO EMP ON EMP.NU_IDENTIFICADOR_ARQUIVO = RESP.NU_IDENTIFICADOR_ARQUIVO "
    "LEFT JOIN VTQTBG21_EMPREGADO_HMLGO TRAB ON TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
    "AND TRAB.NU_LINHA_ARQUIVO_EMPRESA = EMP.NU_LINHA_ARQUIVO_EMPRESA ");

// The sort columns are fixed texts chosen by index: nothing the caller types reaches the SQL.
QString Ordem(const TOrdemOcorrencia& o)
{
    static const char* const empresa[] = {"EMP.NU_INSCRICAO_EMPRESA", "EMP.NO_RAZAO_SOCIAL",
                                          "EMP.NU_IDENTIFICADOR_GUIA"};
    static const char* const trabalhador[] = {"TRAB.NU_PIS", "TRAB.NO_EMPREGADO", "TRAB.DT_ADMISSAO",
                                              "TRAB.NU_CATEGORIA"};
    // An index inside the array picks its column, and any other index falls back to the file-line
    // column. DESC needs a non-negative index: Empresa 1 with EmpresaDecrescente gives
    // "EMP.NO_RAZAO_SOCIAL DESC", while Empresa -1 with it set gives "EMP.NU_LINHA_ARQUIVO_EMPRESA
    // ASC".
    const auto coluna = [](int i, const char* const* nomes, int n, const char* padrao, bool desc) {
        return QLatin1String(i >= 0 && i < n ? nomes[i] : padrao)
            + (desc && i >= 0 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    };
    // The company column comes before any worker column and is followed by the company line as a
    // tiebreak. This keeps every company's rows contiguous, which the change detection in Montar
    // needs. The worker line is the last tiebreak, so the order is stable.
    return QStringLiteral(" ORDER BY RESP.NU_IDENTIFICADOR_ARQUIVO, ")
        + coluna(o.Empresa, empresa, 3, "EMP.NU_LINHA_ARQUIVO_EMPRESA", o.EmpresaDecrescente)
        + QStringLiteral(", EMP.NU_LINHA_ARQUIVO_EMPRESA, ")
        + coluna(o.Trabalhador, trabalhador, 4, "TRAB.NU_LINHA_ARQUIVO_EMPREGADO", o.TrabalhadorDecrescente)
        + QStringLiteral(", TRAB.NU_LINHA_ARQUIVO_EMPREGADO");
}

QString T(const TClientDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}
QString D(const TClientDataSet& ds, const char* campo) { return F::Data(ds.FieldByName(QLatin1String(campo))); }

QStringList Empresa(const TClientDataSet& d)
{
    const QString identificador = T(d, "NU_IDENTIFICADOR_GUIA");
    // The first line holds the inscription and company name, the second the establishment and
    // identifier; an identifier stored as "0" prints blank.
    QStringList linhas{
        QStringLiteral("CNPJ/CEI: ") + F::Inscricao(T(d, "NU_TIPO_INSCRICAO_EMPRESA"), T(d, "NU_INSCRICAO_EMPRESA"))
            + QStringLiteral("     RAZAO SOCIAL EMPRESA: ") + T(d, "NO_RAZAO_SOCIAL_EMP"),
        QStringLiteral("CÓD ESTAB: ") + T(d, "NU_ESTABELECIMENTO") + QStringLiteral("     IDENTIFICADOR DRAV: ")
            + (identificador == QLatin1String("0") ? QString() : identificador)};
    const QString mensagem = T(d, "DE_MSG_EMP");
    if (!mensagem.isEmpty())
        linhas << TRelOcorrenciaChaveIdentificacao::QuebrarMotivos(mensagem);
    return linhas;
}

QStringList Trabalhador(const TClientDataSet& d, bool acatado)
{
    // Rejected rows show the message code before the text, separated by " / ".
    const QString mensagem = acatado ? T(d, "DE_MSG_TRAB")
                                     : T(d, "CO_MSG_TRAB") + QStringLiteral(" / ") + T(d, "DE_MSG_TRAB");
    // Eleven cells, matching the eleven columns set in Montar and in the same order. The key and
    // payment date stay blank unless the file was accepted.
    return {T(d, "NO_EMPREGADO"),
            F::Pis(T(d, "NU_PIS")),
            T(d, "NU_EMPREGADO"),
            D(d, "DT_ADMISSAO"),
            T(d, "CO_SAQUE"),
            D(d, "DT_MOVIMENTACAO") + QStringLiteral(" - ") + T(d, "CO_MOVIMENTACAO"),
            F::Categoria(T(d, "NU_CATEGORIA")),
            T(d, "SG_BASE_DADOS"),
            acatado ? TRelOcorrenciaChaveIdentificacao::ChaveFormatada(T(d, "CO_HOMOLOGACAO_VORNA")) : QString(),
            acatado ? D(d, "DT_VALIDADE_GUIA") : QString(),
            TRelOcorrenciaChaveIdentificacao::QuebrarMotivos(mensagem)};
}

} // namespace

TRelOcorrenciaChaveIdentificacao::TRelOcorrenciaChaveIdentificacao(TIbxUtils& banco) : FBanco(banco) {}

QString TRelOcorrenciaChaveIdentificacao::ChaveFormatada(const QString& chave)
{
    const QString c = chave.trimmed();
    // A 22-character key splits as 1, 11, 8 and 2, so "1234567890123456789012" becomes
    // "1-23456789012-34567890-12". Any other length starts with 2, so characters past the 23rd are
    // dropped and shorter keys leave short or empty trailing groups.
    int inicio = c.size() == 22 ? 1 : 2;
    QStringList grupos{c.left(inicio)};
    for (const int largura : {11, 8, 2}) {
        grupos << c.mid(inicio, largura);
        inicio += largura;
    }
    return grupos.join(u'-');
}

QString TRelOcorrenciaChaveIdentificacao::QuebrarMotivos(const QString& mensagem)
{
    static const QRegularExpression motivo(QStringLiteral("MOTIVO:"), QRegularExpression::CaseInsensitiveOption);
    // Works on a copy; "Motivo: prazo" becomes "\nMOTIVO prazo". A message that starts with it
    // therefore begins with an empty line.
    return QString(mensagem).replace(motivo, QStringLiteral("\nMOTIVO"));
}

TListagem TRelOcorrenciaChaveIdentificacao::Montar(const TSelecaoOcorrencia& selecao, const TOrdemOcorrencia& ordem)
{
    // The file identifier is the first parameter, matching the first marker. The company and
    // worker lists go through MarcasNumeros with the same parameter list, after it.
    TParametros parametros{Sql::TextoLiteral(selecao.Arquivo)};
    QString sql = Consulta + QStringLiteral("WHERE RESP.NU_IDENTIFICADOR_ARQUIVO = ") + Sql::MarcaTexto();
    if (!selecao.Empresas.isEmpty())
        sql += QStringLiteral(" AND EMP.NU_LINHA_ARQUIVO_EMPRESA IN (") + MarcasNumeros(selecao.Empresas, parametros)
            + u')';
    // This condition sits in WHERE, so rows with no worker fail it: with a worker selection,
    // companies lacking those workers drop out of the result.
    if (!selecao.Trabalhadores.isEmpty())
        sql += QStringLiteral(" AND TRAB.NU_LINHA_ARQUIVO_EMPREGADO IN (")
            + MarcasNumeros(selecao.Trabalhadores, parametros) + u')';
    auto ds = FBanco.OpenQuery(sql + Ordem(ordem), parametros);
    // RE0086 also covers a file identifier that matches nothing.
    if (ds->IsEmpty())
        throw ENegocio::ComCodigo(QStringLiteral("RE0086"));

    ds->First();
    // Every row repeats the responsible columns of the file, so the first row's state, header and
    // message stand for the whole report.
    const QString estado = T(*ds, "IC_ESTADO_HMLGO");
    const bool acatado = estado == QLatin1String("1");
    TListagem r(QPageLayout::Landscape,
                acatado ? QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES ACATADAS")
                        : QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS"),
                F::LinhaVersao(FBanco));
    r.Cabecalho << QStringLiteral("RESPONSÁVEL: ")
            + F::Inscricao(T(*ds, "NU_TIPO_INSCRICAO_RESPONSA"), T(*ds, "NU_INSCRICAO_RESPONSAVEL"))
            + QStringLiteral(" - ") + T(*ds, "NO_RAZAO_SOCIAL_RESP");
    if (!T(*ds, "DE_MSG_RESP").isEmpty())
        r.Cabecalho << QuebrarMotivos(T(*ds, "DE_MSG_RESP"));
    r.Colunas = {{QStringLiteral("NOME DO TRABALHADOR"), 17},
                 {QStringLiteral("PIS /PASEP/NIT"), 11},
                 {QStringLiteral("CÓD. TRABALHADOR"), 8},
                 {QStringLiteral("DATA ADMISSÃO"), 8},
                 {QStringLiteral("COD. SAQUE"), 5},
                 {QStringLiteral("DATA/COD.MOVIM"), 10},
                 {QStringLiteral("CÓD. CATEGORIA"), 6},
                 {QStringLiteral("BASE DOMICILIO"), 6},
                 {QStringLiteral("CHAVE IDENTIFICAÇÃO"), 19},
                 {QStringLiteral("DATA PREV. PAGTO"), 8},
                 {acatado ? QStringLiteral("MENSAGEM") : QStringLiteral("CÓDIGO/MENSAGEM DE ERRO"), 22}};
    // Workers are printed only where the operator said something and the file was answered.
    const bool detalhes = acatado || estado == QLatin1String("2");
    QString empresa;
    int impressos = 0;
    // Captures empresa and impressos by reference, so it judges the company being closed; it must
    // run before they are reset for the next one.
    const auto fecharEmpresa = [&] {
        // A heading is never the last band of a page: one without workers gets a row of its own.
        if (!empresa.isEmpty() && impressos == 0)
            r.Detalhe({QStringLiteral("Nenhum trabalhador com ocorrência.")});
    };
    for (; !ds->Eof(); ds->Next()) {
        const QString linha = T(*ds, "NU_LINHA_ARQUIVO_EMPRESA");
        // Such a row still supplied the header above; the loop only skips it.
        if (linha.isEmpty())
            continue; // a file without companies prints its header only
        // Groups by company line, not inscription, so two lines of the same company get separate
        // headings.
        if (linha != empresa) {
            fecharEmpresa();
            r.Grupo(Empresa(*ds));
            empresa = linha;
            impressos = 0;
        }
        // Workers without a message code, and every worker when the state is neither "1" nor "2",
        // are left out. A company then gets only the placeholder row.
        if (detalhes && !T(*ds, "CO_MSG_TRAB").isEmpty()) {
            r.Detalhe(Trabalhador(*ds, acatado));
            ++impressos;
        }
    }
    // Closes the last company; without this call its missing-worker row would never be added.
    fecharEmpresa();
    return r;
}
