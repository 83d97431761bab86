#include "model/TAberturaRecolhimento.h"

#include "app/Globais.h"
#include "db/TIbxUtils.h"
#include "model/ConsultasGerais.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

QString ValidarDataPagamento(TDateTime data, QString& parametro)
{
    parametro.clear();
    if (U::SituacaoData(data) == 1)
        return QStringLiteral("0063");
    if (!(data > 0))
        return QStringLiteral("0062");
    if (!IbxUtils->OpenQuery(QStringLiteral("SELECT DT_RECOLHIMENTO_PRORATA FROM VTQTBT18_INDICE_PRORATA WHERE "
                                            "DT_RECOLHIMENTO_PRORATA = ?"), {Sql::Data(data, true, false)})
             ->IsEmpty())
        return {};
    if (!ConsultasGerais::DentroPeriodoProrata(*IbxUtils, data)) {
        parametro = U::PeriodoProrata(DataEditalProrata, true);
        return QStringLiteral("0201");
    }
    if (!ConsultasGerais::EhDiaUtil(*IbxUtils, data))
        return QStringLiteral("0397");
    return QStringLiteral("-");
}

void EncerrarAbertura()
{
    IbxUtils->ExecuteSQL(QStringLiteral("DELETE FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
    DataPagamento = DataNula;
}
