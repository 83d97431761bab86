#pragma once

#include <QStringList>
#include <QTextStream>

class TContexto;

// "drav-cli reenvio TIPO INSCRICAO PAGAMENTO LINHA…": asks the operator to send
// again the processed guides given as groups of inscription type, inscription,
// payment date (dd/mm/aaaa) and typeable line (48 digits, separators
// ignored), through the same checks and request as the window, and prints
// the protocol. Exit codes: 0 sent, 2 usage, a guide refused by the checks
// or a request the operator did not take.
class TComandoReenvio {
public:
    static constexpr int Sucesso = 0;
    static constexpr int Falha = 2;

    int Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
};
