#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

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
