#pragma once

#include "db/TParametro.h"
#include "util/LiteraisSql.h"

#include <QString>
#include <QStringList>

// Rows read from a file as literals and stored through bound statements: the
// file gives values, never the text of a statement.
namespace InsercaoLiterais {

// "INSERT INTO tabela (colunas) VALUES (?, ...)"; the prefixes go in front of
// the columns and of the marks (a key taken from a generator).
QString Comando(const QString& tabela, const QStringList& colunas, const QString& prefixoColunas = {},
                const QString& prefixoValores = {});

// A literal goes to the engine as the text it was written with; the engine
// converts it to the column's type as it would convert the literal.
TParametro Parametro(const TLiteral& valor);
TParametros Parametros(const std::vector<TLiteral>& valores);

// Raises Exception unless every column is one of `atuais`: names reach the
// statement's text.
void ExigirColunas(const QString& tabela, const QStringList& colunas, const QStringList& atuais);

} // namespace InsercaoLiterais
