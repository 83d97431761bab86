#include "db/CalendarioNacional.h"

namespace CalendarioNacional {

TDateTime Pascoa(int ano)
{
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31, dia = (h + l - 7 * m + 114) % 31 + 1;
    return EncodeDate(ano, mes, dia);
}

bool EhFeriado(TDateTime data)
{
    int ano, mes, dia;
    DecodeDate(data, ano, mes, dia);
    struct DiaFixo {
        int mes, dia, desde;
    };
    static constexpr DiaFixo fixos[] = {
        {1, 1, 0},      // Confraternização Universal
        {4, 21, 0},     // Tiradentes
        {5, 1, 0},      // Dia do Trabalho
        {9, 7, 0},      // Independência
        {10, 12, 0},    // Nossa Senhora Aparecida
        {11, 2, 0},     // Finados
        {11, 15, 0},    // Proclamação da República
        {11, 20, 2024}, // Dia Nacional de Zumbi e da Consciência Negra (Lei 14.759/2023)
        {12, 25, 0},    // Natal
    };
    for (const auto& f : fixos)
        if (f.mes == mes && f.dia == dia && ano >= f.desde)
            return true;
    const int distancia = static_cast<int>(DateOf(data) - Pascoa(ano));
    // Carnival Monday and Tuesday, Good Friday, Corpus Christi.
    return distancia == -48 || distancia == -47 || distancia == -2 || distancia == 60;
}

bool EhDiaUtil(TDateTime data)
{
    const int diaSemana = ParaQDate(data).dayOfWeek(); // 1 Monday .. 7 Sunday
    return diaSemana <= 5 && !EhFeriado(data);
}

QList<TDateTime> DiasUteis(int anoInicial, int anoFinal)
{
    QList<TDateTime> dias;
    const TDateTime fim = EncodeDate(anoFinal, 12, 31);
    for (TDateTime d = EncodeDate(anoInicial, 1, 1); d <= fim; d += 1)
        if (EhDiaUtil(d))
            dias << d;
    return dias;
}

} // namespace CalendarioNacional
