#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli solicitar-saldo todos | empresa INSCRICAO… | vinculo TIPO INSCRICAO
// PIS CATEGORIA ADMISSAO…": sends a balance request for every bond, the bonds
// of the companies, or the bonds given, through the same request the window
// sends, and prints its protocol. Exit codes: 0 sent, 2 usage, nothing to
// request, or a request the operator did not take.
class TComandoSolicitarSaldo {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 2;

    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
