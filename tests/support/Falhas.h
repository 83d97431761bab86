#pragma once

#include "db/TIbxUtils.h"

#include <QString>

// Makes the engine refuse every INSERT, UPDATE or DELETE (`operacao`) on a
// table from now on, so that a store meets a real failure midway.
inline void FazerFalhar(TIbxUtils& banco, const QString& tabela, const QString& operacao)
{
    static int contador = 0;
    banco.ExecuteSQL(QStringLiteral("CREATE OR ALTER EXCEPTION E_FALHA_TESTE 'falha provocada'"));
    banco.ExecuteSQL(QStringLiteral("CREATE TRIGGER T_FALHA_%1 FOR %2 BEFORE %3 AS BEGIN EXCEPTION E_FALHA_TESTE; END")
                         .arg(QString::number(++contador), tabela, operacao));
}
