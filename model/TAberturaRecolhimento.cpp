/*
 * Checks a payment date against the prorata index table, the prorata window and the business-day
 * calendar. EncerrarAbertura deletes the collection opening row.
 */
#include "model/TAberturaRecolhimento.h"

#include "db/TIbxUtils.h"
#include "model/ConsultasGerais.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

QString ValidarDataPagamento(TIbxUtils& banco, TDateTime dataEdital, TDateTime data, QString& parametro)
{
    parametro.clear();
    if (U::SituacaoData(data) == 1)
        return QStringLiteral("0063");
    if (!(data > 0))
        return QStringLiteral("0062");
    // A date listed in the prorata table is accepted at once with an empty code. Only unlisted
    // dates go on to the window check and then the business-day check.
    if (!banco
             .OpenQuery(QStringLiteral("SELECT DT_RECOLHIMENTO_PRORATA FROM VTQTBT18_INDICE_PRORATA WHERE "
                                       "DT_RECOLHIMENTO_PRORATA = ?"),
                        {Sql::Data(data, true, false)})
             ->IsEmpty())
        return {};
    if (!ConsultasGerais::DentroPeriodoProrata(banco, data)) {
        parametro = U::PeriodoProrata(dataEdital, true);
        return QStringLiteral("0201");
    }
    if (!ConsultasGerais::EhDiaUtil(banco, data))
        return QStringLiteral("0397");
    // Inside the window and a business day but not listed: the "-" that RecusadaSemMensagem
    // recognises.
    return QStringLiteral("-");
}

void EncerrarAbertura(TIbxUtils& banco)
{
    banco.ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
}
