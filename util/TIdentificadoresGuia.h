#pragma once

#include <QSet>
#include <QString>
#include <functional>

class TRelogio;

// Hands out the free fields of guide bar codes (day of the year, year digit,
// seconds since midnight, inscription digits 2-8, "1") without waiting on the
// clock: a field that was already handed out, or is stored, moves on to the
// next second. The stored fields of a day are asked for once, the first time
// a field of that day is wanted.
class TIdentificadoresGuia {
public:
    // The free fields already stored whose first four digits (day of the year
    // and year digit) are the given ones.
    using TGravados = std::function<QStringList(const QString& diaAno)>;

    explicit TIdentificadoresGuia(TRelogio& relogio, TGravados gravados = {});

    QString Proximo(const QString& inscricao);

private:
    TRelogio& FRelogio;
    TGravados FGravados;
    QSet<QString> FUsados;
    QSet<QString> FDiasLidos;

    bool Usado(const QString& campoLivre);
};
