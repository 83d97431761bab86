#pragma once

#include "backup/OperacoesBackup.h"

class TContexto;

// A restore as the program runs it: the tables replaced, then the dates of
// the movement and of the prorata table read again, since the restored rows
// may hold another open movement.
OperacoesBackup::TResultadoRestauracao RestaurarBackup(TContexto& contexto, const QString& arquivo,
                                                       OperacoesBackup::TModoRestauracao modo,
                                                       const std::function<bool()>& conferirCadastro,
                                                       const OperacoesBackup::TProgresso& progresso = {});
