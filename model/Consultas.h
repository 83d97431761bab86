#pragma once

#include "db/TIbxUtils.h"
#include "db/TNegocio.h"
#include "db/TParametro.h"

// Queries with bound values for the business objects. A database failure
// raises EBancoDados; the answers below are results only.

// Replaces a business object's rows with those of the query and loads the
// first one, as TNegocio::Abrir does for a statement without values.
inline void AbrirLinhas(TNegocio& objeto, const QString& sql, const TParametros& valores)
{
    objeto.SetDataSet(objeto.Utils->OpenQuery(sql, valores));
    objeto.Primeiro();
}

// The mark of a text compared with a column, as wide as a UTF-8 text the
// engine takes: a text longer than the column finds no row instead of failing
// to fit the column's width.
inline QString MarcaTexto() { return QStringLiteral("CAST(? AS VARCHAR(8191))"); }

// Whether the query returns a row.
inline bool HaLinha(TIbxUtils& banco, const QString& sql, const TParametros& valores)
{
    return !banco.OpenQuery(sql, valores)->IsEmpty();
}
