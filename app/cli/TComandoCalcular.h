#pragma once

#include "model/TChaveVinculo.h"

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

class TIbxUtils;

// "drav-cli calcular": computes the participating bonds of the open movement
// (or one bond given by its key) without storing anything and prints them.
class TComandoCalcular {
public:
    // Exit codes.
    static constexpr int Sucesso = 0;
    static constexpr int FalhaCalculo = 1;
    static constexpr int FalhaUso = 2;

    // argumentos: [--json] [TIPO INSCRICAO PIS CATEGORIA ADMISSAO(dd/mm/aaaa)].
    // `verificar` runs between bonds and raises to stop the run.
    int Executar(TIbxUtils& banco, const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                 const std::function<void()>& verificar = {});
};

// The bond key given on the command line (TIPO INSCRICAO PIS CATEGORIA
// ADMISSAO, five arguments), or nothing with the reason on `erros`.
std::optional<TChaveVinculo> LerChaveVinculo(const QStringList& argumentos, QTextStream& erros);
