#include "model/TDiaUtil.h"

#include "db/TIbxUtils.h"

#include <algorithm>
#include <cmath>

namespace {
int Dia(TDateTime data) { return static_cast<int>(std::trunc(data)); }
} // namespace

TDiaUtil::TDiaUtil(TIbxUtils& banco)
{
    auto ds = banco.OpenQuery(QStringLiteral("SELECT DT_UTIL AS DATA FROM VTQTBT15_DIA_UTIL"));
    std::vector<int> dias;
    dias.reserve(ds->RecordCount());
    for (ds->First(); !ds->Eof(); ds->Next())
        dias.push_back(Dia(ds->Fields(0).AsDateTime()));
    if (dias.empty())
        return;
    const auto [menor, maior] = std::minmax_element(dias.begin(), dias.end());
    FPrimeiro = *menor;
    FDias.assign(static_cast<size_t>(*maior - *menor) + 1, false);
    for (const int dia : dias)
        FDias[static_cast<size_t>(dia - FPrimeiro)] = true;
}

bool TDiaUtil::EhDiaUtil(TDateTime data) const
{
    const long long indice = static_cast<long long>(Dia(data)) - FPrimeiro;
    return indice >= 0 && indice < static_cast<long long>(FDias.size()) && FDias[static_cast<size_t>(indice)];
}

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

TDateTime DiaUtilAjustado(const TDiaUtil& dias, bool proximo, TDateTime data)
{
    const TDateTime ajustado = proximo ? dias.ProximoDiaUtil(data) : dias.DiaUtilAnterior(data);
    return ajustado == DataNula ? data : ajustado;
}

TDateTime VencimentoDeposito(const TDiaUtil& dias, TDateTime data)
{
    const TDateTime seguinte = IncMonth(EncodeDate(YearOf(data), MonthOf(data), 1), 1);
    return DiaUtilAjustado(dias, false, EncodeDate(YearOf(seguinte), MonthOf(seguinte), 7));
}
