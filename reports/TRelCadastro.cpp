/*
 * Builds the registration listings for checking from the database. Each public method gets a
 * landscape frame from Base, adds header lines and column weights, and opens one query. It then
 * hands the row set to Preencher with lambdas that turn the current row into a group heading and a
 * detail row. The ORDER BY of each query keeps a company's rows together, so the group key changes
 * once per company. LinhaResponsavel is shared with the sent-files listings.
 */
#include "reports/TRelCadastro.h"

#include "db/TIbxUtils.h"
#include "reports/FormatosRelatorio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;
namespace F = FormatoRelatorio;

namespace {

// Every field read in this file goes through here, so all texts in these listings are trimmed of
// surrounding spaces.
QString T(const TClientDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

QString Telefone(const TClientDataSet& ds)
{
    const QString ddd = T(ds, "NU_DDD"), numero = T(ds, "NU_TELEFONE");
    // Empty only when both parts are blank. Otherwise DDD "61" and number "33334444" give "(61)
    // 33334444", and a missing DDD still leaves "() " before the number.
    return ddd.isEmpty() && numero.isEmpty() ? QString() : QStringLiteral("(%1) %2").arg(ddd, numero);
}

QString Empresa(const TClientDataSet& ds, const char* tipo, const char* inscricao, const char* nome)
{
    return QStringLiteral("EMPRESA: ") + F::Inscricao(T(ds, tipo), T(ds, inscricao)) + QStringLiteral(" - ")
        + T(ds, nome);
}

// Companies whose state is "R" or "A". Each call runs the query anew, so Empresas, which calls
// both this and LinhaResponsavel, queries twice.
std::unique_ptr<TClientDataSet> Responsavel(TIbxUtils& banco)
{
    return banco.OpenQuery(QStringLiteral("SELECT * FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN (?, ?)"),
                           {Sql::TextoLiteral(QStringLiteral("R")), Sql::TextoLiteral(QStringLiteral("A"))});
}

} // namespace

QString LinhaResponsavel(TIbxUtils& banco)
{
    const auto r = Responsavel(banco);
    // The label stays even when no responsible company exists. Otherwise the inscription and name
    // come from the row set's current row.
    return QStringLiteral("RESPONSÁVEL: ")
        + (r->IsEmpty() ? QString()
                        : F::Inscricao(T(*r, "NU_TIPO_INSO_EMPRA"), T(*r, "NU_INSCRICAO")) + QStringLiteral(" - ")
                   + T(*r, "NO_RAZAO_SOCIAL"));
}

TRelCadastro::TRelCadastro(TIbxUtils& banco) : FBanco(banco) {}

TListagem TRelCadastro::Base(const QString& titulo, const QString& subtitulo) const
{
    // Every listing of this class is landscape and takes its version line from the database.
    TListagem r(QPageLayout::Landscape, titulo, F::LinhaVersao(FBanco));
    r.Subtitulo = subtitulo;
    return r;
}

TListagem TRelCadastro::Empresas()
{
    TListagem r = Base(QStringLiteral("RELATÓRIO PARA CONFERÊNCIA"),
                       QStringLiteral("RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE"));
    const auto responsavel = Responsavel(FBanco);
    // Four header lines repeated on every page: the responsible line, then the contact name, phone
    // and internet address read from the responsible company's row.
    r.Cabecalho << LinhaResponsavel(FBanco) << QStringLiteral("NOME CONTATO: ") + T(*responsavel, "NO_CONTATO")
                << QStringLiteral("TELEFONE: ") + Telefone(*responsavel)
                << QStringLiteral("INTERNET: ") + T(*responsavel, "CO_ENDERECO_VIRTUAL_CONTATO");
    // Column weights are relative; these eleven add to 105, with name and address the widest.
    r.Colunas = {{QStringLiteral("EMPRESA"), 20}, {QStringLiteral("INSCRIÇÃO"), 12}, {QStringLiteral("ENDEREÇO"), 20},
                 {QStringLiteral("BAIRRO"), 10},  {QStringLiteral("CIDADE"), 10},    {QStringLiteral("UF"), 3},
                 {QStringLiteral("CEP"), 6},      {QStringLiteral("TELEFONE"), 9},   {QStringLiteral("CNAE"), 6},
                 {QStringLiteral("FPAS"), 4},     {QStringLiteral("SIMPLES"), 5}};
    // States "E" and "A", ordered by name and then by inscription, so companies sharing a name
    // still come in a fixed order.
    auto ds = FBanco.OpenQuery(QStringLiteral("SELECT * FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN (?, ?) "
                                              "ORDER BY NO_RAZAO_SOCIAL, NU_TIPO_INSO_EMPRA, NU_INSCRICAO"),
                               {Sql::TextoLiteral(QStringLiteral("E")), Sql::TextoLiteral(QStringLiteral("A"))});
    // Only the detail function is given; the key and heading functions are left empty. Preencher
    // raises its no-rows error here when no company has state E or A.
    Preencher(r, *ds, {{}, {}, [](const TClientDataSet& d) {
                           return QStringList{
                               T(d, "NO_RAZAO_SOCIAL"), F::Inscricao(T(d, "NU_TIPO_INSO_EMPRA"), T(d, "NU_INSCRICAO")),
                               T(d, "DE_LOGRADOURO"),   T(d, "NO_BAIRRO"),
                               T(d, "NO_LOCALIDADE"),   T(d, "SG_UF"),
                               F::Cep(T(d, "NU_CEP")),  Telefone(d),
                               T(d, "NU_IBGE"),         T(d, "NU_INSS"),
                               T(d, "NU_SIMPLES")};
                       }});
    return r;
}

TListagem TRelCadastro::Trabalhadores(const QList<QPair<int, qint64>>& empresas, TOrdemTrabalhadores ordem,
                                      TOrdemEmpresas ordemEmpresas)
{
    TListagem r = Base(QStringLiteral("RELATÓRIO PARA CONFERÊNCIA "),
                       QStringLiteral("RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE"));
    r.Colunas = {{QStringLiteral("PIS/PASEP"), 9},     {QStringLiteral("NOME TRABALHADOR"), 22},
                 {QStringLiteral("CART  TRAB"), 9},    {QStringLiteral("DATA NASC"), 7},
                 {QStringLiteral("ADMISSÃO"), 7},      {QStringLiteral("CATEGORIA"), 6},
                 {QStringLiteral("DATA OPÇÃO"), 7},    {QStringLiteral("TOMADOR"), 11},
                 {QStringLiteral("MOVIMENTAÇÃO"), 10}, {QStringLiteral("AVISO PRÉVIO"), 6}};
    // Indexed by the enum's value: PIS 0 → V.NU_PIS, Nome 1 → T.NO_EMPREGADO, Admissao 2 → the
    // admission date, Categoria 3 → the category. The array must keep this order.
    static const char* const Ordens[] = {"V.NU_PIS", "T.NO_EMPREGADO", "V.DT_ADMISSAO_VINCULO", "V.NU_CATEGORIA"};
    QString sql = QStringLiteral(
        "SELECT DISTINCT E.NU_TIPO_INSO_EMPRA, E.NU_INSCRICAO, E.NO_RAZAO_SOCIAL, V.NU_PIS, T.NO_EMPREGADO, T.NU_CTPS, "
        "T.NU_SERIE_CTPS, T.DT_NASCIMENTO, V.DT_ADMISSAO_VINCULO, V.NU_CATEGORIA, V.DT_OPCAO, V.NU_TIPO_INSO_TMDR, "
        "V.NU_INSCRICAO_TMDR, V.DT_MOVIMENTACAO_VINCULO, V.CO_MOVIMENTACAO, V.IC_AVISO_PREVIO "
        "FROM VTQTBG02_EMPRESA E JOIN VTQTBG04_VINCULO_EMPREGATICIO V ON V.NU_TIPO_INSO_EMPRA = E.NU_TIPO_INSO_EMPRA "
        "AND V.NU_INSCRICAO = E.NU_INSCRICAO JOIN VTQTBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS ");
    TParametros parametros;
    QStringList termos;
    // One parenthesised term per chosen company, with its two parameters pushed in the same order
    // as its two markers. Two companies give "(…) OR (…)" and four parameters: type, inscription,
    // type, inscription.
    for (const auto& [tipo, inscricao] : empresas) {
        termos << QStringLiteral("(E.NU_TIPO_INSO_EMPRA = ? AND E.NU_INSCRICAO = ?)");
        parametros.push_back(Sql::Numero(tipo));
        parametros.push_back(Sql::Numero(inscricao));
    }
    // An empty company list adds no WHERE at all, so the workers of every company are listed.
    if (!termos.isEmpty())
        sql += QStringLiteral("WHERE ") + termos.join(QStringLiteral(" OR ")) + u' ';
    // Company type and inscription always come before the worker order, so each company's rows
    // stay together even when sorted by name, and the group key below changes once per company.
    // Nome with ordem PIS gives "ORDER BY E.NO_RAZAO_SOCIAL, E.NU_TIPO_INSO_EMPRA, E.NU_INSCRICAO,
    // V.NU_PIS".
    sql += QStringLiteral("ORDER BY ")
        + (ordemEmpresas == TOrdemEmpresas::Nome ? QStringLiteral("E.NO_RAZAO_SOCIAL, ") : QString())
        + QStringLiteral("E.NU_TIPO_INSO_EMPRA, E.NU_INSCRICAO, ") + QLatin1String(Ordens[static_cast<int>(ordem)]);
    auto ds = FBanco.OpenQuery(sql, parametros);
    Preencher(r, *ds,
              {[](const TClientDataSet& d) { return T(d, "NU_TIPO_INSO_EMPRA") + u'/' + T(d, "NU_INSCRICAO"); },
               [](const TClientDataSet& d) {
                   // The company heading is a single line.
                   return QStringList{Empresa(d, "NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NO_RAZAO_SOCIAL")};
               },
               [](const TClientDataSet& d) {
                   // The CTPS cell is blank when its number reads as zero. toLongLong also gives 0
                   // for empty or non-numeric text, so those are blank too; "12345" with series
                   // "001" gives "12345 001".
                   const QString ctps = T(d, "NU_CTPS").toLongLong() == 0
                       ? QString()
                       : T(d, "NU_CTPS") + u' ' + T(d, "NU_SERIE_CTPS");
                   // Same rule for the tomador: a zero or unreadable inscription number leaves the
                   // column empty.
                   const QString tomador = T(d, "NU_INSCRICAO_TMDR").toLongLong() == 0
                       ? QString()
                       : F::Inscricao(T(d, "NU_TIPO_INSO_TMDR"), T(d, "NU_INSCRICAO_TMDR"));
                   // Ten cells, one per column in order. The movement cell joins date and code
                   // with a space.
                   return QStringList{F::Pis(T(d, "NU_PIS")),
                                      T(d, "NO_EMPREGADO"),
                                      ctps,
                                      F::Data(d.FieldByName(QStringLiteral("DT_NASCIMENTO"))),
                                      F::Data(d.FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO"))),
                                      F::Categoria(T(d, "NU_CATEGORIA")),
                                      F::Data(d.FieldByName(QStringLiteral("DT_OPCAO"))),
                                      tomador,
                                      F::Data(d.FieldByName(QStringLiteral("DT_MOVIMENTACAO_VINCULO"))) + u' '
                                          + T(d, "CO_MOVIMENTACAO"),
                                      T(d, "IC_AVISO_PREVIO")};
               }});
    return r;
}

TListagem TRelCadastro::AlteracaoCadastral()
{
    // The subtitle is empty, so this listing has no title band.
    TListagem r = Base(QStringLiteral("RELATÓRIO DE ALTERAÇÕES CADASTRAIS"), QString());
    r.Colunas = {{QStringLiteral("PIS/PASEP"), 10},
                 {QStringLiteral("CÓDIGO DO EMPREGADO NA VORNA"), 12},
                 {QStringLiteral("EMPREGADO"), 25},
                 {QStringLiteral("CONTEÚDO ALTERADO"), 25},
                 {QStringLiteral("NOVO CONTEÚDO DO CAMPO"), 25}};
    // Only changes marked "S" are read, ordered by company and then worker name, so each company's
    // changes follow its own heading.
    auto ds = FBanco.OpenQuery(
        QStringLiteral(
            "SELECT A.NU_TIPO_INSO_EMPRA, A.NU_INSCRICAO, E.NO_RAZAO_SOCIAL, A.NU_EMPRESA_VORNA_ALT_CADASTRAL, "
            "A.NU_PIS, A.NU_EMPREGADO_VORNA_ALT_CDSTL, T.NO_EMPREGADO, A.DE_CONTEUDO_ANTERIOR "
            "FROM VTQTBG05_ALTERACAO_CADASTRAL A JOIN VTQTBG02_EMPRESA E ON E.NU_TIPO_INSO_EMPRA = "
            "A.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = A.NU_INSCRICAO JOIN VTQTBG03_EMPREGADO T ON "
            "T.NU_PIS = A.NU_PIS WHERE A.IC_CONFIRMACAO = ? "
            "ORDER BY A.NU_TIPO_INSO_EMPRA, A.NU_INSCRICAO, T.NO_EMPREGADO"),
        {Sql::TextoLiteral(QStringLiteral("S"))});
    Preencher(r, *ds,
              {[](const TClientDataSet& d) { return T(d, "NU_TIPO_INSO_EMPRA") + u'/' + T(d, "NU_INSCRICAO"); },
               [](const TClientDataSet& d) {
                   // Two heading lines: the company, then "CÓDIGO DA EMPRESA NA VORNA: " with the
                   // company's code.
                   return QStringList{Empresa(d, "NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NO_RAZAO_SOCIAL"),
                                      QStringLiteral("CÓDIGO DA EMPRESA NA VORNA: ")
                                          + T(d, "NU_EMPRESA_VORNA_ALT_CADASTRAL")};
               },
               [](const TClientDataSet& d) {
                   return QStringList{F::Pis(T(d, "NU_PIS")), T(d, "NU_EMPREGADO_VORNA_ALT_CDSTL"),
                                      T(d, "NO_EMPREGADO"), T(d, "DE_CONTEUDO_ANTERIOR"), T(d, "NO_EMPREGADO")};
               }});
    return r;
}
