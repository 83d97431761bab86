/*
 * Reads the guide tables for printing. It lists the stored guides with their worker totals, the
 * company guide rows of a chosen list, and the worker rows of one guide or of one bond joined with
 * their guide. Values reach the queries as parameters. The SQL text is built only from constant
 * SQL, the layout's column names and the ORDER BY terms from OrdemRelatorio.
 */
#include "reports/TFonteGuias.h"

#include "layout/LayoutRecolhimento.h"

#include "db/TIbxUtils.h"
#include "reports/FormatosRelatorio.h"
#include "util/Exception.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

QString SomaValores(const QString& alias)
{
    QStringList termos;
    // The twenty collected amounts of a worker row, as the layout names them.
    for (const char* v : Layout::ColunasValores())
        termos << QStringLiteral("COALESCE(%1.%2, 0)").arg(alias, QLatin1String(v));
    return termos.join(QStringLiteral(" + "));
}

// "CO_BARRAS IN (?, …) OR CO_BARRAS IN (?, …)": the engine takes at most 1500
// items in one IN list.
QString CondicaoLinhas(const QString& coluna, const TListaGuiasImpressao& guias, TParametros& parametros)
{
    constexpr int PorLista = 500;
    QStringList listas;
    // Example: 1200 guides give three lists of 500, 500 and 200 marks joined by OR. Parameters are
    // pushed in the same order as their marks.
    for (size_t i = 0; i < guias.size(); i += PorLista) {
        QStringList marcas;
        for (size_t j = i; j < std::min(guias.size(), i + PorLista); ++j) {
            marcas << QStringLiteral("?");
            parametros.push_back(Sql::TextoLiteral(guias[j].LinhaDigitavel));
        }
        listas << coluna + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + u')';
    }
    return listas.join(QStringLiteral(" OR "));
}

// Worker rows with the columns of their company guide the statement prints.
const QString TrabalhadoresComGuia = QStringLiteral(
    "SELECT I.*, G.NU_TIPO_INSCRICAO_GUIA, G.NU_INSCRICAO_GUIA, G.NO_RAZAO_SOCIAL, G.DE_LOGRADOURO, G.NO_BAIRRO, "
    "G.NU_CEP, G.NO_LOCALIDADE, G.SG_UF_GUIA_TOTALIZADORA, G.NU_FPAS_GUIA, G.NU_SIMPLES_GUIA, G.NU_CNAE_GUIA, "
    "G.NU_BANCO, G.NU_AGENCIA, G.DT_QUITACAO FROM VTQTBG09_GUIA_INDIVIDUAL I JOIN VTQTBG08_GUIA_TOTALIZADORA G "
    "ON G.CO_BARRAS = I.CO_BARRAS ");

} // namespace

TFonteGuias::TFonteGuias(TIbxUtils& banco) : FBanco(banco) {}

bool TFonteGuias::Definitiva(const QString& linhaDigitavel)
{
    const QString linha = linhaDigitavel.trimmed();
    // The all-nines test runs on the 44-digit bar code derived from the line, not on the 48-digit
    // line itself.
    return linha.size() == 48 && U::SoNumeros(linha) && U::ValidarLinhaDigitavel(linha)
        && !U::TodosNoves(U::LinhaParaCodigoBarras(linha), 44);
}

TListaGuiasImpressao TFonteGuias::ListarDados(qint64 inscricao)
{
    QString sql = QStringLiteral("SELECT G.CO_BARRAS, G.NO_RAZAO_SOCIAL, G.NU_INSCRICAO_GUIA, (SELECT COUNT(*) FROM "
                                 "VTQTBG09_GUIA_INDIVIDUAL I WHERE "
                                 "I.CO_BARRAS = G.CO_BARRAS) AS QT_TRABALHADORES, (SELECT SUM(")
        + SomaValores(QStringLiteral("I"))
        + QStringLiteral(") FROM VTQTBG09_GUIA_INDIVIDUAL I WHERE I.CO_BARRAS = G.CO_BARRAS) AS VR_TOTAL "
                         "FROM VTQTBG08_GUIA_TOTALIZADORA G ");
    TParametros parametros;
    // Zero stands for every company, so no WHERE clause and no parameter are added.
    if (inscricao != 0) {
        sql += QStringLiteral("WHERE G.NU_INSCRICAO_GUIA = ? ");
        parametros = {Sql::Numero(inscricao)};
    }
    sql += QStringLiteral("ORDER BY G.NU_TIPO_INSCRICAO_GUIA, G.NU_INSCRICAO_GUIA, G.CO_BARRAS");
    TListaGuiasImpressao lista;
    // Empresa is built as the trimmed name followed by the inscription in parentheses.
    for (auto ds = FBanco.OpenQuery(sql, parametros); !ds->Eof(); ds->Next())
        lista.push_back({ds->FieldByName(QStringLiteral("CO_BARRAS")).AsString().trimmed(),
                         ds->FieldByName(QStringLiteral("VR_TOTAL")).AsDecimal(),
                         ds->FieldByName(QStringLiteral("QT_TRABALHADORES")).AsInteger(),
                         ds->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed() + QStringLiteral(" (")
                             + ds->FieldByName(QStringLiteral("NU_INSCRICAO_GUIA")).AsString() + u')'});
    return lista;
}

std::unique_ptr<TClientDataSet> TFonteGuias::ListarGuias(const TListaGuiasImpressao& guias, const TOrdemGuias& ordem)
{
    // An empty list returns an empty dataset without querying, because CondicaoLinhas would leave
    // nothing between WHERE and ORDER BY.
    if (guias.empty())
        return std::make_unique<TClientDataSet>();
    TParametros parametros;
    const QString sql = QStringLiteral("SELECT G.* FROM VTQTBG08_GUIA_TOTALIZADORA G WHERE ")
        + CondicaoLinhas(QStringLiteral("G.CO_BARRAS"), guias, parametros) + QStringLiteral(" ORDER BY ")
        + OrdemRelatorio::Termos(ordem, QStringLiteral("G"));
    return FBanco.OpenQuery(sql, parametros);
}

std::unique_ptr<TClientDataSet> TFonteGuias::ListarTrabalhadores(const QString& linhaDigitavel,
                                                                 const QStringList& chaves,
                                                                 const TOrdemTrabalhadoresGuia& ordem)
{
    QString sql = TrabalhadoresComGuia + QStringLiteral("WHERE I.CO_BARRAS = ") + Sql::MarcaTexto();
    // The typeable line is the first parameter and matches the first mark; the key parameters
    // follow in the order of their marks.
    TParametros parametros{Sql::TextoLiteral(linhaDigitavel)};
    if (!chaves.isEmpty()) {
        QStringList marcas;
        for (const QString& chave : chaves) {
            marcas << Sql::MarcaTexto();
            parametros.push_back(Sql::TextoLiteral(chave));
        }
        // Each key must be PIS, admission and category concatenated exactly as these casts render
        // them, with no separators, or it matches no row.
        sql += QStringLiteral(" AND (CAST(I.NU_PIS_GUIA AS VARCHAR(20)) || CAST(I.DT_ADMISSAO_GUIA AS VARCHAR(10)) || "
                              "CAST(I.NU_CATEGORIA_GUIA AS VARCHAR(2))) IN (")
            + marcas.join(QStringLiteral(", ")) + u')';
    }
    sql += QStringLiteral(" ORDER BY ") + OrdemRelatorio::Termos(ordem, QStringLiteral("I"));
    return FBanco.OpenQuery(sql, parametros);
}

std::unique_ptr<TClientDataSet> TFonteGuias::LocalizarQuitadas(const TChaveVinculo& vinculo)
{
    // vinculo.Parametros() must supply values in the order of the marks: inscription type,
    // inscription, PIS, category, admission. Only guides with both a payment date and a processing
    // date qualify, with the earliest payment first.
    return FBanco.OpenQuery(TrabalhadoresComGuia
                                + QStringLiteral("WHERE G.NU_TIPO_INSCRICAO_GUIA = ? AND G.NU_INSCRICAO_GUIA = ? AND "
                                                 "I.NU_PIS_GUIA = ? AND I.NU_CATEGORIA_GUIA = ? AND "
                                                 "I.DT_ADMISSAO_GUIA = ? AND G.DT_QUITACAO IS NOT NULL AND "
                                                 "G.DT_PROCESSAMENTO IS NOT NULL ORDER BY G.DT_QUITACAO, I.CO_BARRAS"),
                            vinculo.Parametros());
}
