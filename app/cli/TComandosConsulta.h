#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli excluir-saldos empresa INSCRICAO | conta TIPO INSCRICAO PIS
// CATEGORIA ADMISSAO CONTA": the deletes of the loaded-balance consultation.
// Prints the catalogue message the window shows. Exit codes: 0 deleted, 2
// usage or nothing deleted.
class TComandoExcluirSaldos {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
