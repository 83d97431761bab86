#pragma once

#include "backup/OperacoesBackup.h"

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli backup [ARQUIVO.zip]": the archive of every table, at the given
// path or at the proposed name in KVTA/Backup. Exit 0 only when written.
class TComandoBackup {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli restaurar ARQUIVO.zip [--conferir]" and "drav-cli restaurar-1.3.3
// ARQUIVO.zip": replaces the tables with the archive's content. An archive of
// another version asks whether to check the restored registrations; without
// --conferir the answer is no, and every bond is flagged inconsistent and
// left out of the movement. Exit 0 only when restored.
class TComandoRestaurar {
public:
    explicit TComandoRestaurar(OperacoesBackup::TModoRestauracao modo) : FModo(modo) {}
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);

private:
    OperacoesBackup::TModoRestauracao FModo;
};
