#pragma once

#include <QStringList>
#include <QTextStream>

class TComponentePLX;

// The mailbox commands of drav-cli, on the transmission component. A result's
// message goes to the output when the command succeeded, else to the error output.
// Exit codes: 0 done, 2 usage, a missing component or a failure it reported.

// "drav-cli receber": moves the files the operator has left into the mailbox.
class TComandoReceber {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 2;

    int Executar(TComponentePLX& componente, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli arquivos QRP|QRS|QRR [--json]": lists the files of one type waiting
// in the mailbox: identifier, name and generation date.
class TComandoArquivos {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 2;

    int Executar(TComponentePLX& componente, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
