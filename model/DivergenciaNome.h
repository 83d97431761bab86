#pragma once

#include <QString>

class TIbxUtils;

// The two ways a pending name divergence (the operator holds the worker under
// another name) is settled.
enum class TEscolhaDivergencia {
    NomeOperadora,  // the worker takes the operator's name
    NomeCadastrado, // the registered name stays and the change is confirmed
};

// What a settlement stores: the change rows' choice ("N" or "S") and the name
// it goes by.
struct TResolucaoDivergencia {
    QString Escolha;
    QString Nome;
};

// The operator's name must pass the worker-name rule before a worker takes
// it: ENegocio with the rule's number otherwise.
TResolucaoDivergencia DecidirDivergenciaNome(TIbxUtils& banco, TEscolhaDivergencia escolha,
                                             const QString& nomeOperadora);
