#pragma once

#include "db/TParametro.h"

#include <QList>
#include <QStringList>

// Helpers to build a statement's values beside its marks.

// The values of `a` followed by those of `b`, in the order of their marks.
inline TParametros operator+(TParametros a, const TParametros& b)
{
    a.insert(a.end(), b.cbegin(), b.cend());
    return a;
}

// "?, ?, ?" for a list of numbers (the inside of an IN), each appended to the values.
template <typename Numero>
QString MarcasNumeros(const QList<Numero>& numeros, TParametros& parametros)
{
    QStringList marcas;
    for (const Numero n : numeros) {
        marcas << QStringLiteral("?");
        parametros.push_back(Sql::Numero(n));
    }
    return marcas.join(QStringLiteral(", "));
}
