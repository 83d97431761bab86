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

// "drav-cli excluir-guia LINHA...": deletes the guides of the typeable lines
// (digits, separators ignored) with their workers, as the guide consultation
// does. Exit codes: 0 every guide deleted, 2 usage or a line without a guide
// (nothing is then deleted).
class TComandoExcluirGuia {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
