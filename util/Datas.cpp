#include "util/Datas.h"

#include "util/Exception.h"

#include <cmath>

namespace {

constexpr qint64 DiaJulianoBase = 2415019; // QDate::toJulianDay() of 30/12/1899
constexpr double MsPorDia = 86400000.0;

int ParteDia(TDateTime data) { return static_cast<int>(std::trunc(data)); }

QString Preencher(int valor, int largura) { return QString::number(valor).rightJustified(largura, u'0'); }

} // namespace

bool TryEncodeDate(int ano, int mes, int dia, TDateTime& data)
{
    if (ano < 1 || ano > 9999)
        return false;
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        return false;
    data = static_cast<double>(d.toJulianDay() - DiaJulianoBase);
    return true;
}

TDateTime EncodeDate(int ano, int mes, int dia)
{
    TDateTime data;
    if (!TryEncodeDate(ano, mes, dia, data))
        throw Exception(QStringLiteral("Data inválida: %1/%2/%3").arg(dia).arg(mes).arg(ano));
    return data;
}

TDateTime EncodeTime(int hora, int minuto, int segundo, int milissegundo)
{
    return ((hora * 3600.0 + minuto * 60.0 + segundo) * 1000.0 + milissegundo) / MsPorDia;
}

void DecodeDate(TDateTime data, int& ano, int& mes, int& dia)
{
    if (data <= DataMinimaFormatavel) {
        ano = mes = dia = 0;
        return;
    }
    // One calendar conversion for the three parts: the computation decodes
    // several dates of each of thousands of bonds.
    QDate::fromJulianDay(ParteDia(data) + DiaJulianoBase).getDate(&ano, &mes, &dia);
}

void DecodeTime(TDateTime data, int& hora, int& minuto, int& segundo, int& milissegundo)
{
    const double fracao = std::fabs(data - std::trunc(data));
    qint64 ms = std::llround(fracao * MsPorDia);
    if (ms >= 86400000)
        ms = 86399999;
    hora = static_cast<int>(ms / 3600000);
    minuto = static_cast<int>(ms / 60000 % 60);
    segundo = static_cast<int>(ms / 1000 % 60);
    milissegundo = static_cast<int>(ms % 1000);
}

int YearOf(TDateTime data)
{
    int a, m, d;
    DecodeDate(data, a, m, d);
    return a;
}

int MonthOf(TDateTime data)
{
    int a, m, d;
    DecodeDate(data, a, m, d);
    return m;
}

int DayOf(TDateTime data)
{
    int a, m, d;
    DecodeDate(data, a, m, d);
    return d;
}

int DayOfTheYear(TDateTime data) { return ParaQDate(data).dayOfYear(); }

TDateTime DateOf(TDateTime data) { return std::trunc(data); }

TDateTime IncMonth(TDateTime data, int meses)
{
    const QDate d = ParaQDate(data).addMonths(meses);
    return DeQDate(d) + (data - std::trunc(data));
}

TDateTime DeQDate(const QDate& data)
{
    if (!data.isValid())
        return DataNula;
    return static_cast<double>(data.toJulianDay() - DiaJulianoBase);
}

TDateTime DeQDateTime(const QDateTime& dataHora)
{
    if (!dataHora.isValid())
        return DataNula;
    const QTime t = dataHora.time();
    return DeQDate(dataHora.date()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

QDate ParaQDate(TDateTime data)
{
    if (data <= DataMinimaFormatavel)
        return {};
    return QDate::fromJulianDay(ParteDia(data) + DiaJulianoBase);
}

QDateTime ParaQDateTime(TDateTime data)
{
    const QDate d = ParaQDate(data);
    if (!d.isValid())
        return {};
    int h, n, s, z;
    DecodeTime(data, h, n, s, z);
    return QDateTime(d, QTime(h, n, s, z));
}

TDateTime Agora() { return DeQDateTime(QDateTime::currentDateTime()); }

TDateTime Hoje() { return DeQDate(QDate::currentDate()); }

QString FormatDateTime(const QString& formato, TDateTime data)
{
    int ano, mes, dia, hora, minuto, segundo, ms;
    DecodeDate(data, ano, mes, dia);
    if (data <= DataMinimaFormatavel)
        hora = minuto = segundo = ms = 0;
    else
        DecodeTime(data, hora, minuto, segundo, ms);

    QString saida;
    bool depoisDeHora = false;
    const QString f = formato;
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i].toLower();
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        switch (c.unicode()) {
        case u'y':
            saida += n >= 3 ? Preencher(ano, 4) : Preencher(ano % 100, 2);
            break;
        case u'm':
            if (depoisDeHora)
                saida += n >= 2 ? Preencher(minuto, 2) : QString::number(minuto);
            else
                saida += n >= 2 ? Preencher(mes, 2) : QString::number(mes);
            break;
        case u'd':
            saida += n >= 2 ? Preencher(dia, 2) : QString::number(dia);
            break;
        case u'h':
            saida += n >= 2 ? Preencher(hora, 2) : QString::number(hora);
            break;
        case u'n':
            saida += n >= 2 ? Preencher(minuto, 2) : QString::number(minuto);
            break;
        case u's':
            saida += n >= 2 ? Preencher(segundo, 2) : QString::number(segundo);
            break;
        case u'z':
            saida += n >= 3 ? Preencher(ms, 3) : QString::number(ms);
            break;
        default:
            saida += f.mid(i, n);
            break;
        }
        if (c == u'h')
            depoisDeHora = true;
        else if (c != u':' && c != u' ' && c != u'.')
            depoisDeHora = false;
        i += n;
    }
    return saida;
}
