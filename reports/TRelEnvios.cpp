/*
 * Builds the sent-files listings from protocol, company and optionally worker rows. Consultar
 * assembles one parametrised query from a TFiltroEnvios. Each listing method hands its rows to
 * Preencher with three functions: a group key made of protocol, send date and possibly the
 * company, a heading built from the same row, and a detail row. The small helpers read trimmed
 * fields and format dates, protocols and inscriptions for those lambdas.
 */
#include "reports/TRelEnvios.h"

#include "db/TIbxUtils.h"
#include "reports/FormatosRelatorio.h"
#include "reports/TRelCadastro.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;
namespace F = FormatoRelatorio;

namespace {

QString T(const TClientDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}
// Dates are formatted by F::Data from the field itself, not from its trimmed text.
QString D(const TClientDataSet& ds, const char* campo) { return F::Data(ds.FieldByName(QLatin1String(campo))); }

// The send date here is the raw field text, not formatted by F::Data like the dates read through
// D.
QString DataEnvio(const TClientDataSet& d) { return QStringLiteral("DATA ENVIO: ") + T(d, "DT_ENVIO_PROTOCOLO"); }
QString Protocolo(const TClientDataSet& d, const QString& rotulo)
{
    return rotulo + U::FormatarBlocos8(T(d, "CO_PROTOCOLO"));
}
// Code and send date together, so one protocol code sent on two dates gets two headings.
// ChaveEmpresa appends the company so each company within a protocol gets its own heading.
QString ChaveProtocolo(const TClientDataSet& d) { return T(d, "CO_PROTOCOLO") + u'|' + T(d, "DT_ENVIO_PROTOCOLO"); }
QString ChaveEmpresa(const TClientDataSet& d)
{
    return ChaveProtocolo(d) + u'|' + T(d, "NU_TIPO_INSCRICAO_ENVIO") + u'/' + T(d, "NU_INSCRICAO_ENVIO");
}
QString Empresa(const TClientDataSet& d)
{
    return QStringLiteral("EMPRESA: ") + F::Inscricao(T(d, "NU_TIPO_INSCRICAO_ENVIO"), T(d, "NU_INSCRICAO_ENVIO"))
        + QStringLiteral(" - ") + T(d, "NO_RAZAO_SOCIAL");
}

// The typeable line in blocks of eleven digits and their check digit.
QString LinhaEmBlocos(const QString& linha)
{
    QStringList partes;
    // Four groups of twelve characters, each split 11 + 1. For i = 2 it takes positions 24–34 and
    // then 35, so a 48-character line yields eight parts joined by single spaces.
    for (int i = 0; i < 4; ++i)
        partes << linha.mid(i * 12, 11) << linha.mid(i * 12 + 11, 1);
    // A shorter line leaves empty parts at the end, and trimmed removes the spaces between them.
    return partes.join(u' ').trimmed();
}

QStringList Trabalhador(const TClientDataSet& d)
{
    return {T(d, "NO_EMPREGADO"), F::Pis(T(d, "NU_PIS_ENVIO")), D(d, "DT_ADMISSAO_ENVIO"),
            F::Categoria(T(d, "NU_CATEGORIA_ENVIO"))};
}

std::vector<TColunaListagem> ColunasTrabalhador()
{
    return {{QStringLiteral("TRABALHADOR"), 30},
            {QStringLiteral("PIS/PASEP"), 10},
            {QStringLiteral("ADMISSÃO"), 8},
            {QStringLiteral("CAT"), 4}};
}

} // namespace

TRelEnvios::TRelEnvios(TIbxUtils& banco) : FBanco(banco) {}

std::unique_ptr<TClientDataSet> TRelEnvios::Consultar(const TFiltroEnvios& filtro, bool trabalhadores)
{
    // With trabalhadores set, the worker columns are added and the worker's total is renamed
    // VR_TRABALHADOR. The rename keeps it apart from the company total from EMP.*, which the
    // headings read as VR_TOTAL_RECOLHIDO.
    QString sql = QStringLiteral("SELECT EMP.*")
        + (trabalhadores ? QStringLiteral(", EMPR.NU_PIS_ENVIO, EMPR.NU_CATEGORIA_ENVIO, "
                                          "EMPR.DT_ADMISSAO_ENVIO, EMPR.NO_EMPREGADO, EMPR.CO_MOVIMENTACAO, "
                                          "EMPR.DT_MOVIMENTACAO, EMPR.VR_TOTAL_RECOLHIDO AS VR_TRABALHADOR")
                         : QString())
        + QStringLiteral(" FROM VTQTBG15_ENVIO_EMPRESA EMP JOIN VTQTBG13_PROTOCOLO PRO ON PRO.CO_PROTOCOLO = "
                         "EMP.CO_PROTOCOLO AND PRO.DT_ENVIO_PROTOCOLO = EMP.DT_ENVIO_PROTOCOLO ");
    // A LEFT JOIN, so a company sent without workers still gives one row, with its worker fields
    // empty.
    if (trabalhadores)
        sql += QStringLiteral("LEFT JOIN VTQTBG16_ENVIO_EMPREGADO EMPR ON EMPR.CO_PROTOCOLO = EMP.CO_PROTOCOLO AND "
                              "EMPR.DT_ENVIO_PROTOCOLO = EMP.DT_ENVIO_PROTOCOLO AND EMPR.NU_TIPO_INSCRICAO_ENVIO = "
                              "EMP.NU_TIPO_INSCRICAO_ENVIO AND EMPR.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO ");
    sql += QStringLiteral("WHERE PRO.NU_ARQUIVO = ? ");
    // The file-type condition is always present, so every later condition can begin with AND.
    TParametros parametros{Sql::Numero(filtro.TipoArquivo)};
    // A blank protocol adds no condition; otherwise its dots are removed before it is bound.
    if (!filtro.Protocolo.trimmed().isEmpty()) {
        sql += QStringLiteral("AND EMP.CO_PROTOCOLO = ") + Sql::MarcaTexto() + u' ';
        parametros.push_back(Sql::TextoLiteral(U::RemoverPontos(filtro.Protocolo.trimmed())));
    }
    QStringList termos;
    for (const auto& [tipo, inscricao] : filtro.Empresas) {
        termos << QStringLiteral("(EMP.NU_TIPO_INSCRICAO_ENVIO = ? AND EMP.NU_INSCRICAO_ENVIO = ?)");
        parametros.push_back(Sql::Numero(tipo));
        parametros.push_back(Sql::Numero(inscricao));
    }
    // The parentheses keep the OR of companies inside the AND with the file-type and protocol
    // conditions.
    if (!termos.isEmpty())
        sql += QStringLiteral("AND (") + termos.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    // Send date and protocol lead the order, so each protocol's rows stay together under its
    // heading. The filter's order terms, when there are any, sort the rows within it.
    sql += QStringLiteral("ORDER BY EMP.DT_ENVIO_PROTOCOLO, EMP.CO_PROTOCOLO");
    if (const QString termos = OrdemRelatorio::Termos(filtro.Ordem); !termos.isEmpty())
        sql += QStringLiteral(", ") + termos;
    return FBanco.OpenQuery(sql, parametros);
}

TListagem TRelEnvios::ArquivosEnviados(const TFiltroEnvios& filtro)
{
    TListagem r(QPageLayout::Landscape, QStringLiteral("RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS "),
                F::LinhaVersao(FBanco));
    // The four shared worker columns, then movement and a right-aligned total: six in all.
    r.Colunas = ColunasTrabalhador();
    r.Colunas.push_back({QStringLiteral("MOVIMENTAÇÃO"), 12});
    r.Colunas.push_back({QStringLiteral("TOTAL RECOLHIDO"), 10, Qt::AlignRight});
    auto ds = Consultar(filtro, true);
    Preencher(r, *ds,
              {ChaveEmpresa,
               [](const TClientDataSet& d) {
                   // Two heading lines: send date and protocol, then the company with its total
                   // taken from the company row.
                   return QStringList{DataEnvio(d) + QStringLiteral("    ")
                                          + Protocolo(d, QStringLiteral("PROTOCOLO: ")),
                                      Empresa(d) + QStringLiteral("    TOTAL RECOLHIDO: ")
                                          + F::Valor(d.FieldByName(QStringLiteral("VR_TOTAL_RECOLHIDO")).AsDecimal())};
               },
               [](const TClientDataSet& d) {
                   const QString data = D(d, "DT_MOVIMENTACAO"), codigo = T(d, "CO_MOVIMENTACAO");
                   // The movement cell is empty when both date and code are empty, as on a
                   // company's row with no workers; otherwise it reads "date - code".
                   return Trabalhador(d) << (data.isEmpty() && codigo.isEmpty() ? QString()
                                                                                : data + QStringLiteral(" - ") + codigo)
                                         << F::Valor(d.FieldByName(QStringLiteral("VR_TRABALHADOR")).AsDecimal());
               }});
    return r;
}

TListagem TRelEnvios::ArqSolicitaReenvio(const TFiltroEnvios& filtro)
{
    TListagem r(QPageLayout::Landscape, QStringLiteral("RELATÓRIO PARA CONFERÊNCIA"), F::LinhaVersao(FBanco));
    r.Subtitulo = QStringLiteral("SOLICITAÇÃO DE REENVIO DE ARQUIVO PROCESSADO");
    r.Colunas = {{QStringLiteral("TIPO INSCRIÇÃO"), 8},
                 {QStringLiteral("INSCRIÇÃO"), 14},
                 {QStringLiteral("CÓDIGO DE BARRAS"), 40},
                 {QStringLiteral("DATA PAGAMENTO"), 10}};
    // Read once before filling and captured by value, so the responsible company is queried once
    // rather than for each heading.
    const QString responsavel = LinhaResponsavel(FBanco);
    auto ds = Consultar(filtro, false);
    Preencher(r, *ds,
              {ChaveProtocolo,
               [responsavel](const TClientDataSet& d) {
                   return QStringList{responsavel, DataEnvio(d)};
               },
               [](const TClientDataSet& d) {
                   // Type "1" shows as CNPJ; any other type, including an empty one, shows as CEI.
                   return QStringList{T(d, "NU_TIPO_INSCRICAO_ENVIO") == QLatin1String("1") ? QStringLiteral("CNPJ")
                                                                                            : QStringLiteral("CEI"),
                                      F::Inscricao(T(d, "NU_TIPO_INSCRICAO_ENVIO"), T(d, "NU_INSCRICAO_ENVIO")),
                                      LinhaEmBlocos(T(d, "CO_BARRAS_ENVIO_EMPRESA")),
                                      D(d, "DT_RECOLHIMENTO_ENVIO_EMPRESA")};
               }});
    return r;
}

TListagem TRelEnvios::ArqSolicitaSaldo(const TFiltroEnvios& filtro)
{
    TListagem r(QPageLayout::Landscape, QStringLiteral("RELAÇÃO DAS SOLICITAÇÕES DE SALDO RESCISÓRIO"),
                F::LinhaVersao(FBanco));
    r.Colunas = ColunasTrabalhador();
    auto ds = Consultar(filtro, true);
    Preencher(r, *ds,
              {ChaveEmpresa,
               [](const TClientDataSet& d) {
                   return QStringList{
                       DataEnvio(d) + QStringLiteral("    ") + Protocolo(d, QStringLiteral("PROTOCOLO: ")), Empresa(d)};
               },
               Trabalhador});
    return r;
}
