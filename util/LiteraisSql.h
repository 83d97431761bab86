#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading back the SQL literals that the literal builders write: texts in
// single quotes (a quote inside doubled), numbers with a decimal point and
// NULL. Archive lines are data: they are taken apart here into values and
// never executed as they stand.

// One literal: its text without quotes, or nothing for NULL.
using TLiteral = std::optional<QString>;

struct TListaLiterais {
    std::vector<TLiteral> Valores;
    // Whether each value was quoted (a text) or bare (a number or NULL).
    std::vector<bool> Aspas;
};

// A list of literals separated by commas. An empty place is NULL. Nothing
// when a quote is left open or a bare value is neither NULL nor a number.
std::optional<TListaLiterais> LerListaLiterais(QStringView texto);

// "INSERT INTO TABELA (COLUNA, ...) VALUES (valor, ...);" taken apart.
struct TComandoInsercao {
    QString Tabela;
    QStringList Colunas;
    std::vector<TLiteral> Valores;
};

// Nothing unless the text is exactly one such statement (the final ";" is
// optional) with as many values as columns and names made of letters, digits,
// "_" and "$" only.
std::optional<TComandoInsercao> LerComandoInsercao(QStringView texto);

// Whether a statement read so far ends inside a quoted text: a text may hold
// a line break, so a statement can span lines.
bool TextoAbertoNoFim(QStringView texto);
