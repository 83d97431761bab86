#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli carregar guias|saldo|chave [ID | --arquivo CAMINHO]": loads a file
// received from the operator through the same background job the windows
// run, here on the command's own thread. ID fetches the mailbox message (and
// removes it afterwards as the kind's rule says); --arquivo reads a file on
// disk; with neither, the fixed local file when SELECIONA_ARQUIVO_NEXILO is "N".
// A kind whose loader does not exist yet is told and nothing is fetched.
// Balances waiting for a confirmation are listed; --confirmar stores them.
// Exit codes: 0 loaded, 2 usage, a missing loader or component, or a failed load.
class TComandoCarregar {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 2;

    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
