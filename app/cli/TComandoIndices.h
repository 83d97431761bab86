#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli indices ARQUIVO.ZIP": replaces the index tables with the
// archive's, removes the open movement and recomputes every balance
// complement. Exit 0 only when imported.
class TComandoIndices {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
