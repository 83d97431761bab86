#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli chaves [ARQUIVO] [--json]": the loaded identification key
// occurrence files (key, state, responsible party, receipt date) or, with a
// file key, its companies and their workers with the operator's messages and
// keys, as the consultation window lists them. Exit codes: 0 listed (even
// nothing), 2 usage.
class TComandoChaves {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli excluir-chave ARQUIVO... | ARQUIVO --empresa LINHA...": deletes
// whole loaded files, or companies of one file, with their workers, in one
// unit of work, as the consultation window does. Exit codes: 0 deleted, 2
// usage or a file or company that is not stored (nothing is then deleted).
class TComandoExcluirChave {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
