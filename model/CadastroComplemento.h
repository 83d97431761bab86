#pragma once

#include "model/TChaveVinculo.h"
#include "util/Decimal.h"

#include <QList>
#include <QString>

class TComplementoSaldo;
class TIbxUtils;

// The balance complement screen's commands on the model: what it adds, what
// it deletes, and the totals it shows, each usable without a window.

// Stores the competence with its deposit and the bond's new complement total
// in one unit of work. False with the object's code ("0372" when the deposit
// cannot be computed) and nothing stored.
bool IncluirComplemento(TComplementoSaldo& complemento, const QString& numero, const QString& mes, const QString& ano,
                        const Decimal& remuneracao);
// Deletes one competence and recomputes the bond's total (raises "0144" when
// the competence is not stored).
void ExcluirComplemento(TComplementoSaldo& complemento, const QString& numero, const QString& mes, const QString& ano);

// One stored competence of a complement.
struct TLinhaComplemento {
    int Numero = 0; // 1 to 3
    QString Mes, Ano;
    Decimal Remuneracao, Deposito;
};

// The complements of a bond, in order of number, year and month, with the totals panel.
struct TTotaisComplemento {
    QList<TLinhaComplemento> Linhas;
    Decimal Saldo;          // the dissídio value when above 0, else balance + JAM
    Decimal Complemento[3]; // deposits of complements 1, 2 and 3
    Decimal Recolhimento;   // deposits and JAM of the collection itself (closed or processed bonds)
    Decimal SaldoTotal;     // the base of the fine
};
TTotaisComplemento LerComplementos(TIbxUtils& banco, const TChaveVinculo& chave, bool fechado);
