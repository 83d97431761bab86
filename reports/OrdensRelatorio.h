#pragma once

#include <QString>
#include <optional>

// The orders a report prints in: a column the report knows and a direction.
// Each column stands for a fixed list of the report's own columns, kept
// inside the reports; no text from a window or the command line reaches the
// ORDER BY.
enum class TSentidoOrdem { Crescente, Decrescente };

template <typename TColuna> struct TOrdemRelatorio {
    TColuna Coluna{};
    TSentidoOrdem Sentido = TSentidoOrdem::Crescente;

    bool operator==(const TOrdemRelatorio&) const = default;
};

// The companies within each protocol of the sent-files listings; Protocolo
// keeps the protocol's order alone.
enum class TColunaEnvios { Protocolo, Razao, CodigoBarras, Recolhimento };
// The company guides.
enum class TColunaGuias { CodigoBarras, Inscricao, Razao };
// The workers of a guide.
enum class TColunaTrabalhadoresGuia { Nome, Admissao, PIS };
// The balances of one company.
enum class TColunaSaldos { Nome, Admissao, Saldo, PIS };

using TOrdemEnvios = TOrdemRelatorio<TColunaEnvios>;
using TOrdemGuias = TOrdemRelatorio<TColunaGuias>;
using TOrdemTrabalhadoresGuia = TOrdemRelatorio<TColunaTrabalhadoresGuia>;
using TOrdemSaldos = TOrdemRelatorio<TColunaSaldos>;

namespace OrdemRelatorio {

// The ORDER BY terms of an order, each column qualified by `tabela` when
// given ("C" gives "C.NO_EMPREGADO ASC"); empty for Protocolo. A value outside
// its enumeration raises Exception.
QString Termos(const TOrdemEnvios& ordem, const QString& tabela = {});
QString Termos(const TOrdemGuias& ordem, const QString& tabela = {});
QString Termos(const TOrdemTrabalhadoresGuia& ordem, const QString& tabela = {});
QString Termos(const TOrdemSaldos& ordem, const QString& tabela = {});

// The balance order by the name the command line gives it: "nome",
// "admissao", "saldo" or "pis" (any case); nothing for any other text.
std::optional<TColunaSaldos> ColunaSaldos(const QString& nome);

} // namespace OrdemRelatorio
