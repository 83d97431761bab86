#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// The collection movement without windows. Exit codes: 0 done, 1 refused by
// the movement's rules (the findings or the message on the error stream),
// 2 usage or a key that does not exist. A message of the catalogue raised by
// a rule ends the run through the program's top level (non-zero too).

// "drav-cli abrir DD/MM/AAAA": opens the movement with its payment date.
class TComandoAbrir {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli marcar ESCOPO [--sim]": marks the bonds of the scope after their
// eligibility check. The account question (situation 3) takes the safe answer
// "Não" unless --sim is given.
class TComandoMarcar {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli desmarcar ESCOPO": takes the participating bonds of the scope out.
class TComandoDesmarcar {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli retirar [ESCOPO] --sim": withdraws the closing of the scope
// (every bond when none); without --sim the question is answered "Não".
class TComandoRetirar {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli fechar": checks every participant, then generates, sends and
// registers the file as gerar-arquivo does; running it is the confirmation.
class TComandoFechar {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli simular [--json] [--empresa INSCRICAO | --vinculo TIPO INSCRICAO
// PIS CATEGORIA ADMISSAO]": what the closing would collect, per company and
// per bond, nothing stored but the findings and the bonds that fail leaving
// the movement (then exit 1 with the findings, and no totals).
class TComandoSimular {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
