#pragma once

#include "plx/caixa/TCaixaPostal.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

namespace plx {

// What the operator fills in when it answers: the options of "processar".
struct TOpcoesProcessamento {
    QDate Pagamento;     // null: the payment date of each file's header
    QDate Processamento; // the day the operator processed the files
    int Banco = 104;
    int Agencia = 1;
    QStringList Empresas;                // inscriptions (digits) to answer; empty: every company
    QString ArquivoSaldos;               // the balances to answer balance requests with ("PIS;SALDO[;NOME]")
    QStringList CodigosBarras;           // when given, only the guides with these bar codes (44 digits)
    const TCaixaPostal* Caixa = nullptr; // the mailbox being processed, for answers that look up sent files
};

// The operator's answer to one sent file: the type and name of the message it
// deposits and its bytes.
struct TResposta {
    QString Tipo;
    QString Nome;
    QByteArray Dados;
    QString Resumo; // one line for the operator's screen
};

// Answers one sent message. Nothing when the message cannot be answered (the
// reason in `motivo`) or, with `motivo` empty, when none of its content was
// chosen.
using TResponder = std::function<std::optional<TResposta>(const TRegistroCaixa& enviado,
                                                          const TOpcoesProcessamento& opcoes, QString& motivo)>;

// drav-operadora processar: every sent message not answered yet gets the
// answer of its request type, deposited for the program to receive. A marker
// per answered message (PLX/RESPONDIDAS/<identifier>) keeps a second run from
// answering again. Returns the exit status.
int Processar(const TCaixaPostal& caixa, QStringList argumentos);

} // namespace plx
