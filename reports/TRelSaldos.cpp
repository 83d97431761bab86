/*
 * Builds the printable listings of the loaded rescission balance accounts. Each method sets a page
 * layout, a title and a version line, opens one query over the employee account view joined to its
 * company and, by a left join, the company account situation, then passes the rows to Preencher
 * with three callbacks: a key, heading lines and row cells. OcorrenciaSaldo covers every account
 * or one bond's, SaldoEmpresa one company's in a chosen order, and SaldoTrabalhador one bond's as
 * form lines. The last two leave out accounts in the SemConta situation.
 */
#include "reports/TRelSaldos.h"

#include "db/TIbxUtils.h"
#include "reports/FormatosRelatorio.h"
#include "reports/TRelCadastro.h"
#include "util/Exception.h"

namespace F = FormatoRelatorio;

namespace {

constexpr int SemConta = 3; // the operator has no account data for the bond

// Reads a field as trimmed text, so trailing padding never reaches the printed cells or the key.
QString T(const TClientDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}
// Renders a date field through the report's own date format.
QString D(const TClientDataSet& ds, const char* campo) { return F::Data(ds.FieldByName(QLatin1String(campo))); }

// Ends with a space so that WHERE or ORDER BY can be appended directly. The alias C is the one
// that the bond condition and the ordering terms are built against.
const QString Contas = QStringLiteral(
    "SELECT C.*, E.NO_RAZAO_SOCIAL, S.DE_SITUACAO_CONTA_EMPRESA FROM VTQTBG10_CONTA_EMPREGADO_FGTS C "
    "JOIN VTQTBG02_EMPRESA E ON E.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = C.NU_INSCRICAO "
    "LEFT JOIN VTQTBT19_TPO_STCO_CONTA_EMPRESA S ON S.NU_SITUACAO_CONTA_EMPRESA = C.NU_SITUACAO_CONTA_EMPRESA ");

// Joins inscription type and number with a slash. For example, type 1 and number 123 give "1/123",
// so accounts of one company share one key.
QString ChaveEmpresa(const TClientDataSet& d) { return T(d, "NU_TIPO_INSO_EMPRA") + u'/' + T(d, "NU_INSCRICAO"); }

// The label, the formatted inscription, then the company name after " - ".
QString Empresa(const TClientDataSet& d, const QString& rotulo)
{
    return rotulo + F::Inscricao(T(d, "NU_TIPO_INSO_EMPRA"), T(d, "NU_INSCRICAO")) + QStringLiteral(" - ")
        + T(d, "NO_RAZAO_SOCIAL");
}

} // namespace

// Keeps only a reference, so the database object must outlive the report.
TRelSaldos::TRelSaldos(TIbxUtils& banco) : FBanco(banco) {}

TListagem TRelSaldos::OcorrenciaSaldo(const std::optional<TChaveVinculo>& vinculo)
{
    TListagem r(QPageLayout::Portrait, QStringLiteral("OCORRÊNCIAS DO ARQUIVO DE SALDO RESCISÓRIO"),
                F::LinhaVersao(FBanco));
    r.Cabecalho << LinhaResponsavel(FBanco);
    r.Colunas = {{QStringLiteral("PIS/PASEP"), 11},
                 {QStringLiteral("NOME"), 30},
                 {QStringLiteral("CÓDIGO DO TRABALHADOR NA VORNA"), 13},
                 {QStringLiteral("OCORRÊNCIA"), 20}};
    // Without a bond there is no WHERE and the parameter list stays empty, so every loaded account
    // is listed.
    QString sql = Contas;
    TParametros parametros;
    if (vinculo) {
        // The trailing space keeps the condition apart from the ORDER BY appended next.
        sql += QStringLiteral("WHERE ") + TChaveVinculo::Condicao(QStringLiteral("C")) + u' ';
        parametros = vinculo->Parametros();
    }
    // Orders by company first, so the rows of one key arrive together and workers are by name
    // within each company.
    sql += QStringLiteral("ORDER BY C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NO_EMPREGADO");
    auto ds = FBanco.OpenQuery(sql, parametros);
    Preencher(r, *ds,
              {ChaveEmpresa,
               [](const TClientDataSet& d) {
                   // The company's situation code and its description come from the left join.
                   return QStringList{Empresa(d, QStringLiteral("EMPRESA: ")),
                                      QStringLiteral("CÓDIGO DA EMPRESA NA VORNA: ") + T(d, "NU_EMPRESA_VORNA"),
                                      QStringLiteral("OCORRÊNCIA : ") + T(d, "NU_SITUACAO_CONTA_EMPRESA")
                                          + QStringLiteral(" - ") + T(d, "DE_SITUACAO_CONTA_EMPRESA")};
               },
               [](const TClientDataSet& d) {
                   // Four cells, matching the order of the four columns above.
                   return QStringList{F::Pis(T(d, "NU_PIS")), T(d, "NO_EMPREGADO"), T(d, "NU_EMPREGADO_VORNA"),
                                      T(d, "NU_SITUACAO_CONTA_EMPREGADO")};
               }});
    return r;
}

TListagem TRelSaldos::SaldoEmpresa(int tipo, qint64 inscricao, const TOrdemSaldos& ordem)
{
    TListagem r(QPageLayout::Landscape,
                QStringLiteral("INFORMAÇÃO DE SALDO PARA FINS RESCISÓRIOS - IS (LEI 8.036/90 - Art. 18)"),
                F::LinhaVersao(FBanco));
    r.Colunas = {
        {QStringLiteral("NOME TRABALHADOR"), 30}, {QStringLiteral("CÓDIGO TRABALHADOR VORNA"), 12},
        {QStringLiteral("PIS/PASEP"), 10},        {QStringLiteral("ADMISSÃO"), 8},
        {QStringLiteral("CATEGORIA"), 7},         {QStringLiteral("SALDO PARA FINS RESCISÓRIOS"), 12, Qt::AlignRight},
        {QStringLiteral("CRED. JUROS"), 8}};
    // The bound values follow the placeholder order: type, inscription, then SemConta to exclude
    // accounts without data. The ORDER BY terms come from the chosen order, on alias C.
    auto ds = FBanco.OpenQuery(Contas
                                   + QStringLiteral("WHERE C.NU_TIPO_INSO_EMPRA = ? AND C.NU_INSCRICAO = ? AND "
                                                    "C.NU_SITUACAO_CONTA_EMPREGADO <> ? ORDER BY ")
                                   + OrdemRelatorio::Termos(ordem, QStringLiteral("C")),
                               {Sql::Numero(tipo), Sql::Numero(inscricao), Sql::Numero(SemConta)});
    Preencher(r, *ds,
              {ChaveEmpresa,
               [](const TClientDataSet& d) {
                   return QStringList{Empresa(d, QStringLiteral("EMPRESA: ")),
                                      QStringLiteral("CÓDIGO EMPRESA VORNA: ") + T(d, "NU_EMPRESA_VORNA")};
               },
               [](const TClientDataSet& d) {
                   // Seven cells in the column order. The balance is formatted as a decimal, and
                   // its column is the only one aligned right.
                   return QStringList{T(d, "NO_EMPREGADO"),
                                      T(d, "NU_EMPREGADO_VORNA"),
                                      F::Pis(T(d, "NU_PIS")),
                                      D(d, "DT_ADMISSAO_VINCULO"),
                                      F::Categoria(T(d, "NU_CATEGORIA")),
                                      F::Valor(d.FieldByName(QStringLiteral("VR_SALDO_RESCISORIO")).AsDecimal()),
                                      D(d, "DT_CREDITO_JUROS")};
               }});
    return r;
}

TListagem TRelSaldos::SaldoTrabalhador(const TChaveVinculo& vinculo)
{
    TListagem r(QPageLayout::Portrait, QStringLiteral("INFORMAÇÃO DE SALDO RECISÓRIO (LEI 8.036/90 - Art. 18)"),
                F::LinhaVersao(FBanco));
    // The bond's parameters come first and SemConta last, matching the order of the placeholders
    // in the condition and the appended clause.
    auto ds = FBanco.OpenQuery(Contas + QStringLiteral("WHERE ") + TChaveVinculo::Condicao(QStringLiteral("C"))
                                   + QStringLiteral(" AND C.NU_SITUACAO_CONTA_EMPREGADO <> ?"),
                               vinculo.Parametros() + TParametros{Sql::Numero(SemConta)});
    // One account: its fields as lines of a form.
    Preencher(r, *ds,
              {{}, {}, [](const TClientDataSet& d) {
                   return QStringList{QStringLiteral("EMPRESA: ") + T(d, "NO_RAZAO_SOCIAL"),
                                      QStringLiteral("INSCRIÇÃO: ")
                                          + F::Inscricao(T(d, "NU_TIPO_INSO_EMPRA"), T(d, "NU_INSCRICAO")),
                                      QStringLiteral("CÓDIGO EMPRESA VORNA: ") + T(d, "NU_EMPRESA_VORNA"),
                                      QStringLiteral("NOME TRABALHADOR : ") + T(d, "NO_EMPREGADO"),
                                      QStringLiteral("CÓDIGO TRABALHADOR VORNA : ") + T(d, "NU_EMPREGADO_VORNA"),
                                      QStringLiteral("PIS/PASEP: ") + F::Pis(T(d, "NU_PIS")),
                                      QStringLiteral("ADMISSÃO: ") + D(d, "DT_ADMISSAO_VINCULO"),
                                      QStringLiteral("CATEGORIA: ") + F::Categoria(T(d, "NU_CATEGORIA")),
                                      QStringLiteral("SALDO EM  ") + D(d, "DT_GRAVACAO_ARQUIVO"),
                                      QStringLiteral("SALDO PARA FINS RESCISÓRIOS : R$ ")
                                          + F::Valor(d.FieldByName(QStringLiteral("VR_SALDO_RESCISORIO")).AsDecimal())};
               }});
    // The form prints as a heading band of lines, not as a table.
    for (TLinhaListagem& l : r.Linhas)
        l.Grupo = true;
    return r;
}
