#pragma once

#include "model/TChaveVinculo.h"
#include "model/TContaSaldoTrabalhador.h"
#include "util/Decimal.h"

#include <QList>
#include <QString>

class TIbxUtils;

// The balance base of a bond's fine: either the operator's accounts (those
// already counted, PIS situation 1, plus the others the clerk chooses) or a
// value the employer informs when the bond has no account with a balance.
// The worker screen and drav-cli both follow these rules.

// What the screen knows when it lays out its two balance fields.
struct TSituacaoSaldo {
    bool Inclusao = false;      // a new bond: nothing stored yet
    bool Dissidio = false;      // a dissídio date, or a dissídio value above 0
    QString Movimentacao;       // the movement code chosen
    QString OrigemGravada;      // the stored origin: "C", "E", "N" or blank
    Decimal SaldoGravado;       // the stored balance
    bool ContaPositiva = false; // the bond has an account with a balance above 0
};

// The two fields as the rule leaves them.
struct TCamposSaldo {
    Decimal Operadora;          // the operator's field
    bool DefineEmpresa = false; // false: the employer's field keeps what it shows
    Decimal Empresa;            // the employer's field, when DefineEmpresa
    bool Selecao = false;       // the account selection ("...") is offered
    bool EmpresaEditavel = false;
};

namespace SaldoBase {

// The operator's balance stands only for a stored bond without dissídio
// whose movement still carries the fine ("I3" carries no balance).
bool SaldoDaOperadora(const TSituacaoSaldo& s);
TCamposSaldo Campos(const TSituacaoSaldo& s);

// Origin and balance stored from the two fields.
struct TSaldoGravado {
    QString Origem;
    Decimal Saldo;
};
TSaldoGravado AGravar(bool contaPositiva, const Decimal& operadora, const Decimal& empresa,
                      const QString& origemGravada);

// Accounts already counted in the balance (PIS situation 1).
bool Batida(const TValoresConta& conta);
Decimal SomaBatidas(const QList<TValoresConta>& contas);

// The clerk's choice among the accounts: the counted ones plus the chosen
// others. Code "0290" when nothing is chosen, "0287" when a counted account is
// (the total is then 0).
struct TEscolhaSaldo {
    QString Codigo;
    Decimal Total;
};
TEscolhaSaldo Escolher(const QList<TValoresConta>& contas, const QList<int>& escolhidas);

// Stores the choice as the bond's balance, through the worker's checks and
// alteration: ENegocio "40" + code when the bond cannot take it ("0092"
// unknown bond or account, "0408" no account to choose, the selection's and the
// registration checks' codes). Returns the stored total.
Decimal GravarEscolha(TIbxUtils& banco, const TChaveVinculo& chave, const QList<qint64>& contasEscolhidas);

} // namespace SaldoBase
