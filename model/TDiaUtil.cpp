/*
 * Answers business-day questions from a cache of VTQTBT15_DIA_UTIL. The cache holds bitsets of
 * DiasPorBloco days, keyed by the span number of the day. EhDiaUtil finds the span through Bloco,
 * which reads a missing span with Ler, and tests the day's bit. Procurar walks up to seven days
 * with it, and the free functions build on Procurar.
 */
#include "model/TDiaUtil.h"

#include "db/TIbxUtils.h"

#include <cmath>

namespace {
// Day numbers are the whole part of the date. BlocoDe below rounds down for negative days too: day
// 511 is span 0 and 512 is span 1, while -1 and -512 are span -1 and -513 is span -2.
int Dia(TDateTime data) { return static_cast<int>(std::trunc(data)); }
// The span of a day, days before 30/12/1899 included.
int BlocoDe(int dia, int dias) { return dia >= 0 ? dia / dias : -((-dia - 1) / dias) - 1; }
} // namespace

TDiaUtil::TDiaUtil(TIbxUtils& banco) : FBanco(banco) {}

void TDiaUtil::Ler(TDateTime inicio, TDateTime fim) const
{
    const int primeiro = BlocoDe(Dia(inicio), DiasPorBloco);
    const int ultimo = BlocoDe(Dia(fim), DiasPorBloco);
    // The query is skipped only when every span in the range is already held.
    bool lidos = true;
    for (int b = primeiro; b <= ultimo && lidos; ++b)
        lidos = FBlocos.count(b) > 0;
    if (lidos)
        return;
    // One query covers whole spans: days 1000 to 1100 give spans 1 and 2 and read days 512 to
    // 1535.
    const int base = primeiro * DiasPorBloco;
    auto ds = FBanco.OpenQuery(
        QStringLiteral("SELECT DT_UTIL AS DATA FROM VTQTBT15_DIA_UTIL WHERE DT_UTIL BETWEEN ? AND ?"),
        {Sql::Data(base), Sql::Data((ultimo + 1) * DiasPorBloco - 1)});
    // Each span is reset, or created when new, before the rows set its bits, so a span with no
    // business day is still kept as read.
    for (int b = primeiro; b <= ultimo; ++b)
        FBlocos[b].reset();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int dia = Dia(ds->Fields(0).AsDateTime());
        FBlocos[BlocoDe(dia, DiasPorBloco)].set(static_cast<size_t>(dia - BlocoDe(dia, DiasPorBloco) * DiasPorBloco));
    }
}

const TDiaUtil::TBloco& TDiaUtil::Bloco(int bloco) const
{
    // References to unordered_map elements stay valid when the map grows, so the pointer to the
    // last span can be kept across calls.
    if (FBlocoUltimo && FUltimo == bloco)
        return *FBlocoUltimo;
    auto it = FBlocos.find(bloco);
    if (it == FBlocos.end()) {
        // Reading from the span's first day to that same day loads exactly this span.
        Ler(static_cast<TDateTime>(bloco) * DiasPorBloco, static_cast<TDateTime>(bloco) * DiasPorBloco);
        it = FBlocos.find(bloco);
    }
    FUltimo = bloco;
    FBlocoUltimo = &it->second;
    return it->second;
}

bool TDiaUtil::EhDiaUtil(TDateTime data) const
{
    const int dia = Dia(data);
    const int bloco = BlocoDe(dia, DiasPorBloco);
    return Bloco(bloco).test(static_cast<size_t>(dia - bloco * DiasPorBloco));
}

TDateTime TDiaUtil::Procurar(TDateTime data, int passo) const
{
    const TDateTime dia = std::trunc(data);
    // Eight days are tried, the date itself and seven more in the direction of passo; the date
    // returned has no time part.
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
    // When no business day is found the original date comes back, time part included.
    return ajustado == DataNula ? data : ajustado;
}

TDateTime VencimentoDeposito(const TDiaUtil& dias, TDateTime data)
{
    // Starting from the first of the month keeps IncMonth from shortening the day; a date in
    // December gives the 7th of January of the next year.
    const TDateTime seguinte = IncMonth(EncodeDate(YearOf(data), MonthOf(data), 1), 1);
    return DiaUtilAjustado(dias, false, EncodeDate(YearOf(seguinte), MonthOf(seguinte), 7));
}
