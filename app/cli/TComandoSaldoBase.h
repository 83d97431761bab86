#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli saldo-base TIPO INSCRICAO PIS CATEGORIA ADMISSAO [CONTA...]": the
// balance base of a bond as the worker screen's account selection chooses it.
// Without accounts it lists the bond's accounts ("SIM" already counted) and
// the stored balance; with the operator's numbers of accounts not yet counted
// it stores the counted ones plus those as the bond's balance, through the
// worker's checks. Exit codes: 0 listed or stored, 2 usage or refused.
class TComandoSaldoBase {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
