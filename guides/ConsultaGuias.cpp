/*
 * Reads and deletes company guides. Guias lists each company guide with the sum of its worker
 * guides' amounts and the number of those workers, filtered by processing state and optionally by
 * a PIS. Trabalhadores lists one guide's workers, each with its own sum. ExcluirGuias deletes
 * guides with their workers in one unit of work and moves affected bonds back to state 2. Both
 * queries build their sum through SomaValores. Values are bound as parameters; only fixed column
 * lists and filter clauses are spliced into the SQL text.
 */
#include "guides/ConsultaGuias.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "layout/LayoutRecolhimento.h"
#include "guides/TGuiaEmpresa.h"

namespace ConsultaGuias {

namespace {

// The sum of a worker guide's twenty amounts, a missing one counting as zero.
QString SomaValores(const QString& alias)
{
    // COALESCE is needed because in SQL a single null term makes the whole sum null: 10 + NULL + 5
    // would give NULL instead of 15.
    QStringList parcelas;
    for (const char* coluna : Layout::ColunasValores())
        parcelas << QStringLiteral("COALESCE(%1.%2, 0)").arg(alias, QLatin1String(coluna));
    return parcelas.join(QStringLiteral(" + "));
}

QString Filtro(TFiltroGuias filtro)
{
    // Each clause starts with " AND" so it can follow "1 = 1". Todas, and any other value, adds
    // nothing.
    switch (filtro) {
    case TFiltroGuias::Processadas:
        return QStringLiteral(" AND G.DT_PROCESSAMENTO IS NOT NULL");
    case TFiltroGuias::Informativas:
        return QStringLiteral(" AND G.DT_PROCESSAMENTO IS NULL");
    default:
        return QString();
    }
}

} // namespace

QList<TGuiaListada> Guias(TIbxUtils& banco, TFiltroGuias filtro, qint64 pis)
{
    TParametros parametros;
    QString condicao = QStringLiteral("1 = 1") + Filtro(filtro);
    if (pis > 0) {
        // The PIS is tested with EXISTS rather than in the join. A guide that carries the PIS
        // therefore still sums and counts all of its workers, not only the matching one.
        condicao += QStringLiteral(" AND EXISTS (SELECT 1 FROM VTQTBG09_GUIA_INDIVIDUAL P WHERE P.CO_BARRAS = "
                                   "G.CO_BARRAS AND P.NU_PIS_GUIA = ?)");
        parametros.push_back(Sql::Numero(pis));
    }
    // The LEFT JOIN keeps guides that have no worker rows. COUNT(I.CO_BARRAS) counts only matched
    // rows, so such a guide reports 0 workers.
    auto ds = banco.OpenQuery(
        QStringLiteral("SELECT G.CO_BARRAS, G.NU_TIPO_INSCRICAO_GUIA, G.NU_INSCRICAO_GUIA, G.NO_RAZAO_SOCIAL, "
                       "G.DT_QUITACAO, G.DT_RECOLHIMENTO, SUM(%1) AS VALOR_TOTAL, COUNT(I.CO_BARRAS) AS TRABALHADORES "
                       "FROM VTQTBG08_GUIA_TOTALIZADORA G LEFT JOIN VTQTBG09_GUIA_INDIVIDUAL I ON I.CO_BARRAS = "
                       "G.CO_BARRAS WHERE %2 GROUP BY G.CO_BARRAS, G.NU_TIPO_INSCRICAO_GUIA, G.NU_INSCRICAO_GUIA, "
                       "G.NO_RAZAO_SOCIAL, G.DT_QUITACAO, G.DT_RECOLHIMENTO ORDER BY G.NO_RAZAO_SOCIAL")
            .arg(SomaValores(QStringLiteral("I")), condicao),
        parametros);
    QList<TGuiaListada> guias;
    // Looks up a field of the current row by name.
    const auto c = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
    for (ds->First(); !ds->Eof(); ds->Next())
        guias << TGuiaListada{c("CO_BARRAS").AsString().trimmed(), c("NU_TIPO_INSCRICAO_GUIA").AsInteger(),
                              c("NU_INSCRICAO_GUIA").AsInt64(),    c("NO_RAZAO_SOCIAL").AsString().trimmed(),
                              c("DT_QUITACAO").AsDateTime(),       c("DT_RECOLHIMENTO").AsDateTime(),
                              c("VALOR_TOTAL").AsDecimal(),        c("TRABALHADORES").AsInteger()};
    return guias;
}

QList<TTrabalhadorGuia> Trabalhadores(TIbxUtils& banco, const QString& linhaDigitavel)
{
    auto ds = banco.OpenQuery(
        QStringLiteral("SELECT I.NU_PIS_GUIA, I.NO_EMPREGADO, I.DT_ADMISSAO_GUIA, I.NU_CATEGORIA_GUIA, (%1) AS "
                       "VALOR_TOTAL FROM VTQTBG09_GUIA_INDIVIDUAL I WHERE I.CO_BARRAS = ")
                .arg(SomaValores(QStringLiteral("I")))
            + Sql::MarcaTexto() + QStringLiteral(" ORDER BY I.NO_EMPREGADO"),
        {Sql::Texto(linhaDigitavel)});
    QList<TTrabalhadorGuia> lista;
    const auto c = [&](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
    for (ds->First(); !ds->Eof(); ds->Next())
        lista << TTrabalhadorGuia{c("NU_PIS_GUIA").AsInt64(), c("NO_EMPREGADO").AsString().trimmed(),
                                  c("DT_ADMISSAO_GUIA").AsDateTime(), c("NU_CATEGORIA_GUIA").AsInteger(),
                                  c("VALOR_TOTAL").AsDecimal()};
    return lista;
}

int ExcluirGuias(TIbxUtils& banco, const QStringList& linhasDigitaveis)
{
    TUnidadeTrabalho unidade(banco);
    TGuiaEmpresa guia(banco);
    int excluidas = 0;
    for (const QString& linha : linhasDigitaveis) {
        // A line with no stored guide is skipped and does not count toward the result.
        guia.LinhaDigitavel = linha;
        if (!guia.LocalizarPorCodigo())
            continue;
        // The company is saved before the delete, because the bond update below needs it after the
        // guide row is gone.
        const int tipo = guia.TipoInscricao;
        const qint64 inscricao = guia.Inscricao;
        // ExcluirGuia deletes by LinhaDigitavel, so the field is set to the requested line right
        // before the delete.
        guia.LinhaDigitavel = linha;
        guia.ExcluirGuia();
        ++excluidas;
        // A bond stays processed only while a paid and processed guide of its
        // company still carries it.
        banco.ExecuteSQL(
            QStringLiteral(
                "UPDATE VTQTBG04_VINCULO_EMPREGATICIO V SET V.IC_ESTADO_MOVIMENTO = 2 WHERE V.NU_TIPO_INSO_EMPRA = ? "
                "AND V.NU_INSCRICAO = ? AND V.IC_ESTADO_MOVIMENTO = 3 AND NOT EXISTS (SELECT 1 FROM "
                "VTQTBG09_GUIA_INDIVIDUAL I JOIN VTQTBG08_GUIA_TOTALIZADORA G ON G.CO_BARRAS = I.CO_BARRAS WHERE "
                "G.NU_TIPO_INSCRICAO_GUIA = V.NU_TIPO_INSO_EMPRA AND G.NU_INSCRICAO_GUIA = V.NU_INSCRICAO AND "
                "I.NU_PIS_GUIA = V.NU_PIS AND I.NU_CATEGORIA_GUIA = V.NU_CATEGORIA AND I.DT_ADMISSAO_GUIA = "
                "V.DT_ADMISSAO_VINCULO AND G.DT_QUITACAO IS NOT NULL AND G.DT_PROCESSAMENTO IS NOT NULL)"),
            {Sql::Numero(tipo), Sql::Numero(inscricao)});
    }
    // Confirmed only after every line has been handled, so all deletes and bond updates are
    // committed together.
    unidade.Confirmar();
    return excluidas;
}

} // namespace ConsultaGuias
