#include "model/TDiaUtil.h"

#include "app/Globais.h"
#include "db/TIbxUtils.h"

#include <cmath>
#include <memory>

TDiaUtil::TDiaUtil(TIbxUtils& banco, bool carregar) : TNegocio(banco)
{
    Inicializar();
    if (carregar)
        Carregar();
}

void TDiaUtil::Inicializar()
{
    ClausulaSelect = QStringLiteral("SELECT DT_UTIL AS DATA ");
    ClausulaFrom = QStringLiteral("FROM VTQTBT15_DIA_UTIL ");
}

void TDiaUtil::Carregar()
{
    SetDataSet(Utils->OpenQuery(ClausulaSelect + ClausulaFrom));
    FDias.clear();
    TClientDataSet* ds = GetDataSet();
    const int indice = ds->IndiceCampo(QStringLiteral("DATA"));
    for (ds->First(); !ds->Eof(); ds->Next())
        FDias.insert(static_cast<int>(std::trunc(ds->Fields(indice).AsDateTime())));
    ds->First();
}

bool TDiaUtil::EhDiaUtil(TDateTime data) const { return FDias.count(static_cast<int>(std::trunc(data))) > 0; }

TDateTime TDiaUtil::Procurar(TDateTime data, int passo) const
{
    const TDateTime dia = std::trunc(data);
    for (int i = 0; i <= 7; ++i)
        if (EhDiaUtil(dia + i * passo))
            return dia + i * passo;
    return DataNula;
}

TDateTime TDiaUtil::DiaUtilAnterior(TDateTime data) const { return Procurar(data, -1); }

TDateTime TDiaUtil::ProximoDiaUtil(TDateTime data) const { return Procurar(data, 1); }

TDateTime DiaUtilAjustado(bool proximo, TDateTime data)
{
    // Outside a calculation there is no process-wide table: read one for the call.
    std::unique_ptr<TDiaUtil> temporario;
    const TDiaUtil* dias = DiaUtil;
    if (!dias) {
        temporario = std::make_unique<TDiaUtil>(*IbxUtils);
        dias = temporario.get();
    }
    const TDateTime ajustado = proximo ? dias->ProximoDiaUtil(data) : dias->DiaUtilAnterior(data);
    return ajustado == DataNula ? data : ajustado;
}

TDateTime VencimentoDeposito(TDateTime data)
{
    const TDateTime seguinte = IncMonth(EncodeDate(YearOf(data), MonthOf(data), 1), 1);
    return DiaUtilAjustado(false, EncodeDate(YearOf(seguinte), MonthOf(seguinte), 7));
}
