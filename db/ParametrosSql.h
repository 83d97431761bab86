#pragma once

#include "db/TParametro.h"

#include <QList>
#include <QStringList>

// "?, ?, ?" for a list of numbers (the inside of an IN), each appended to the values.
template <typename Numero> QString MarcasNumeros(const QList<Numero>& numeros, TParametros& parametros)
{
    QStringList marcas;
    for (const Numero n : numeros) {
        marcas << QStringLiteral("?");
        parametros.push_back(Sql::Numero(n));
    }
    return marcas.join(QStringLiteral(", "));
}
