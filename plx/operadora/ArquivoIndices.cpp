#include "plx/operadora/ArquivoIndices.h"

#include "layout/LayoutIndices.h"
#include "plx/caixa/EFalhaCaixa.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace plx {

namespace {

QString Data(const QDate& d) { return u'\'' + d.toString(QStringLiteral("yyyy-MM-dd")) + u'\''; }

QString Coeficiente(double valor) { return QString::number(valor, 'f', 9); }

QDate Pascoa(int ano)
{
    // Meeus/Jones/Butcher, Gregorian calendar.
    const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    return QDate(ano, (h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1);
}

// National holidays, fixed and moving (carnival, Good Friday, Corpus Christi).
QSet<QDate> Feriados(int de, int ate)
{
    QSet<QDate> feriados;
    for (int ano = de; ano <= ate; ++ano) {
        for (const auto& [mes, dia] : {std::pair{1, 1}, {4, 21}, {5, 1}, {9, 7}, {10, 12}, {11, 2}, {11, 15}, {12, 25}})
            feriados.insert(QDate(ano, mes, dia));
        const QDate pascoa = Pascoa(ano);
        for (const int delta : {-48, -47, -2, 60})
            feriados.insert(pascoa.addDays(delta));
    }
    return feriados;
}

// The control number of a data file: a function of the minute the file was
// written, which the program recomputes from the member's date.
qint64 NumeroControle(const QDateTime& momento)
{
    const QString d = momento.toString(QStringLiteral("ddMMyy"));
    const QString t = momento.toString(QStringLiteral("hhmm"));
    auto n = [](const QString& s, int k) { return s[k - 1].digitValue(); };
    const double x = std::pow(n(d, 2), 2) * std::pow(n(d, 5), 3) * std::pow(n(d, 6), 5) + n(d, 1) * n(d, 3) * n(d, 4);
    const double y = std::pow(n(t, 3), 2) * std::pow(n(t, 2), 3) * std::pow(n(t, 3), 5) + n(t, 4);
    return std::llround(x + y);
}

int Meses(const QDate& de, const QDate& ate) { return (ate.year() - de.year()) * 12 + ate.month() - de.month(); }

} // namespace

QDate EditalDoDia(const QDate& dia)
{
    const QDate mes(dia.year(), dia.month(), 1);
    return dia.day() >= 10 ? mes : mes.addMonths(-1);
}

TResumoIndices GravarArquivoIndicesEnsaio(const QString& destino, const QDate& editalInformado)
{
    const QDate edital(editalInformado.year(), editalInformado.month(), 1);
    const QDate inicioJanela(edital.year(), edital.month(), 10), fimJanela = inicioJanela.addMonths(1).addDays(-1);
    const QSet<QDate> feriados = Feriados(1967, fimJanela.year() + 1);
    const auto util = [&](const QDate& d) { return d.dayOfWeek() <= 5 && !feriados.contains(d); };
    TResumoIndices resumo;

    QStringList diasUteis;
    for (QDate d(1967, 1, 1); d.year() <= fimJanela.year() + 1; d = d.addDays(1))
        if (util(d))
            diasUteis << QStringLiteral("INSERT INTO VTQTBT15_DIA_UTIL (DT_UTIL) VALUES (%1);").arg(Data(d));
    resumo.DiasUteis = int(diasUteis.size());

    // A payment date is a business day of the edital's window.
    QList<QDate> pagamentos;
    for (QDate d = inicioJanela; d <= fimJanela; d = d.addDays(1))
        if (util(d))
            pagamentos << d;
    resumo.PrimeiroPagamento = pagamentos.first();
    resumo.UltimoPagamento = pagamentos.last();

    // An index is what a late line costs per real of its base, the deposit
    // (8 %) included, as the operator's are: the deposit grown by the delay.
    // Below the deposit a late line would come out negative and be refused.
    const auto depositoComAtraso = [](double acrescimo) { return 0.08 * (1 + acrescimo); };
    QStringList prorata;
    for (int i = 0; i < pagamentos.size(); ++i)
        prorata << QStringLiteral("INSERT INTO VTQTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                  "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (%1, %2, %3, %4, %5);")
                       .arg(Data(edital), Data(pagamentos[i]), Coeficiente(depositoComAtraso(0.05 + 0.002 * i)),
                            Coeficiente(depositoComAtraso(0.07 + 0.002 * i)),
                            Coeficiente(depositoComAtraso(0.10 + 0.002 * i)));
    resumo.Prorata = int(prorata.size());

    // JAM and the simplified factors grow with the months between the
    // competence and the edital.
    const QString cabeca = QStringLiteral("INSERT INTO VTQTBT17_INDICE_SIMPLIFICADO (%1) VALUES (")
                               .arg(Layout::ColunasIndiceSimplificado().join(QStringLiteral(", ")));
    QStringList simplificado;
    for (QDate c(1967, 1, 1); c <= edital; c = c.addMonths(1)) {
        const int meses = Meses(c, edital);
        QStringList valores{Data(edital), Data(c)};
        for (int i = 0; i < 6; ++i)
            valores << Coeficiente((15.0 * meses + 1) / 10000);
        for (int i = 0; i < 12; ++i)
            valores << Coeficiente(1 + 0.002 * meses);
        simplificado << cabeca + valores.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
    resumo.Simplificado = int(simplificado.size());

    // Every due date of the last three years up to a month and a half after
    // the window, for each payment date: the later the payment, the larger.
    QStringList guia;
    for (const QDate& pagamento : std::as_const(pagamentos))
        for (QDate vencimento = edital.addYears(-3); vencimento <= fimJanela.addDays(45); vencimento = vencimento.addDays(1)) {
            const int atraso = std::max(0, Meses(vencimento, pagamento));
            guia << QStringLiteral("INSERT INTO VTQTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                                   "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) "
                                   "VALUES (%1, %2, %3, %4, %5);")
                         .arg(Data(edital), Data(vencimento), Data(pagamento),
                              Coeficiente(depositoComAtraso(0.02 + 0.01 * atraso)), Coeficiente(0.70 + 0.01 * atraso));
        }
    resumo.Guia = int(guia.size());

    // Written whole or not at all; every member dated this minute, which the
    // control files encode.
    const QDateTime agora = QDateTime::currentDateTime();
    const QDateTime momento(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
    // Written beside the destination, then renamed over it: whole or not at all.
    const QString provisorio = destino + QStringLiteral(".tmp");
    QFile::remove(provisorio);
    QuaZip zip(provisorio);
    if (!zip.open(QuaZip::mdCreate))
        throw EFalhaCaixa(TFalhaCaixa::Gravacao, QStringLiteral("não foi possível gravar ") + destino);
    zip.setComment(QStringLiteral("ENSAIO - indices ficticios gerados por drav-operadora, edital %1")
                       .arg(edital.toString(QStringLiteral("MM/yyyy"))));
    const auto incluir = [&](const QString& nome, const QByteArray& bytes) {
        QuaZipNewInfo info(nome);
        info.dateTime = momento;
        QuaZipFile membro(&zip);
        if (!membro.open(QIODevice::WriteOnly, info) || membro.write(bytes) != bytes.size())
            throw EFalhaCaixa(TFalhaCaixa::Gravacao, QStringLiteral("falha ao gravar ") + nome);
        membro.close();
    };
    const std::pair<const char*, const QStringList*> tabelas[] = {
        {"DIAUTIL", &diasUteis}, {"GUIARESCISORIA", &guia}, {"SIMPLIFICADO", &simplificado}, {"PRORATA", &prorata}};
    for (const auto& [membro, linhas] : tabelas) {
        incluir(QLatin1String(membro), (linhas->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        incluir(QLatin1String(membro) + QStringLiteral(".001"), QByteArray::number(NumeroControle(momento)) + "\r\n");
    }
    zip.close();
    if (zip.getZipError() != 0 || (QFile::exists(destino) && !QFile::remove(destino))
        || !QFile::rename(provisorio, destino)) {
        QFile::remove(provisorio);
        throw EFalhaCaixa(TFalhaCaixa::Gravacao, QStringLiteral("falha ao gravar ") + destino);
    }
    return resumo;
}

} // namespace plx
