#pragma once

#include "model/TContaSaldoTrabalhador.h"
#include "util/Decimal.h"

#include <QList>
#include <QString>

class TIbxUtils;

// A company with loaded balances and the sum of its accounts.
struct TEmpresaSaldo {
    int Tipo = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    Decimal Saldo;
};

// The rows of the loaded-balance consultation (accounts of situation 3 left out).
namespace ConsultaSaldos {

// Every company with accounts, or those with accounts of the PIS.
QList<TEmpresaSaldo> Empresas(TIbxUtils& banco, qint64 pis = 0);
QList<TValoresConta> Contas(TIbxUtils& banco, int tipo, qint64 inscricao);
QList<TValoresConta> ContasDoPIS(TIbxUtils& banco, qint64 pis);
QList<TValoresConta> ContasDoVinculo(TIbxUtils& banco, const TChaveVinculo& chave);

} // namespace ConsultaSaldos
