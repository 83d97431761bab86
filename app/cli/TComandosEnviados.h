#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// The sent-files register without windows. PROTOCOLO is the protocol code,
// with or without its dots; when several files share it, the first sent.
// Exit codes: 0 done, 2 usage, an unknown protocol or a refused operation.

// "drav-cli enviados [--json]": every sent file by send time: protocol, type,
// file, send time and return state (Atendido, Rejeitado or empty).
class TComandoEnviados {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli enviado PROTOCOLO [--json]": the companies the file carried, each
// with its workers.
class TComandoEnviado {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli excluir-protocolo PROTOCOLO": the protocol with its lines,
// companies and workers, in one transaction.
class TComandoExcluirProtocolo {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};

// "drav-cli retransmitir PROTOCOLO": sends a rescission file again with new
// guide codes (the window's "Nova Transmissão") and prints the new protocol.
class TComandoRetransmitir {
public:
    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
