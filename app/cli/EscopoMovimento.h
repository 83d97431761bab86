#pragma once

#include "model/TChaveVinculo.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

class TIbxUtils;

// The bonds a movement command acts on, as given on the command line:
// "todos" (the empty key), "empresa INSCRICAO" (the key with PIS 0) or
// "vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO". Nothing, with the reason on
// `erros`, when the words are not a scope or name no stored company or bond.
std::optional<TChaveVinculo> LerEscopoMovimento(TIbxUtils& banco, const QStringList& argumentos, QTextStream& erros);

inline const char* const UsoEscopoMovimento =
    "todos | empresa INSCRICAO | vinculo TIPO INSCRICAO PIS CATEGORIA ADMISSAO";
