#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;
class TIbxUtils;

// The stored findings of the movement (kind 3), one a line.
void MostrarInconsistenciasMovimento(TIbxUtils& banco, QTextStream& erros);

// "drav-cli gerar-arquivo": generates and sends the rescission collection file
// of the bonds taking part in the open movement, through the same background
// job the closing runs. Prints the protocol, the file and the totals; the
// findings of a failed run go to the error stream.
// Exit codes: 0 sent and registered, 2 usage, a missing component or a failed run.
class TComandoGerarArquivo {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 2;

    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
