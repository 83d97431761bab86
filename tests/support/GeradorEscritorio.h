#pragma once

#include "support/GeradorFolha.h"

#include <QDate>
#include <vector>

class TIbxUtils;

// The payroll file of an accounting office shaped like a real one: companies
// of FPAS 507, 515, 582, 604, 639 and 868 with CNPJ and CEI inscriptions and
// SIMPLES options 1 to 6 where each FPAS allows them; workers of categories 1
// and 3 to 7 with every movement and withdrawal code their category allows,
// the three notice types, dissídios, alimony, bank accounts, service takers,
// informed balances, complements 43 and 44, and workers with two bonds in one
// company. Every record passes every check of the import. Made without a
// database; the same options always give the same office.
namespace GeradorEscritorio {

struct TOpcoes {
    int Empresas = 10;
    int VinculosPorEmpresa = 4;
    quint64 Semente = 1;
};

struct TVinculoEscritorio {
    GeradorFolha::TTrabalhadorFolha Dados;
    // Items of the complements of number 1 and 2 (records 43 and 44).
    QStringList Complemento1, Complemento2;
};

struct TEmpresaEscritorio {
    GeradorFolha::TEmpresaFolha Dados;
    std::vector<TVinculoEscritorio> Vinculos; // in file order
};

struct TEscritorio {
    QDate Pagamento;
    std::vector<TEmpresaEscritorio> Empresas; // in file order
    int QuantidadeVinculos() const;
    QStringList Linhas() const;
};

TEscritorio Gerar(const TOpcoes& opcoes = {});

// A CEI and a CPF with valid check digits, different for each n.
qint64 CEI(int n);
qint64 CPF(int n);

// The edital of the payment date (the month the indices of a payment belong to).
QDate Edital(const QDate& pagamento);

// Replaces the index tables with one edital that covers the office: the
// prorata rows of every day of its payment window, the simplified rows of
// every competence from the office's oldest on, and the guide rows of every
// due date around its rescissions. The coefficients grow with the delay, and
// every late line they give is positive.
void PrepararIndices(TIbxUtils& banco, const TEscritorio& escritorio);

} // namespace GeradorEscritorio
