/*
 * Turns a report order, which is an enumerated column plus a direction, into ORDER BY text taken
 * from fixed column tables, and parses the balance order names given on the command line. Montar
 * indexes each table by the enumerator's integer value, so every table must list its entries in
 * the enumeration's order and have one entry per enumerator.
 */
#include "reports/OrdensRelatorio.h"

#include "util/Exception.h"

#include <QStringList>
#include <array>
#include <vector>

namespace OrdemRelatorio {

namespace {

// The columns of one enumerated value, in order.
using TColunas = std::vector<const char*>;

template <typename TColuna, size_t N>
QString Montar(const TOrdemRelatorio<TColuna>& ordem, const std::array<TColunas, N>& tabelaColunas,
               const QString& tabela)
{
    // A value cast from outside the enumeration is caught by the check below, so it is never read
    // past the array.
    const auto indice = static_cast<size_t>(ordem.Coluna);
    if (indice >= N)
        throw Exception(QStringLiteral("Ordem de impressão inválida: %1").arg(indice));
    const QString sentido =
        ordem.Sentido == TSentidoOrdem::Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString prefixo = tabela.isEmpty() ? QString() : tabela + u'.';
    QStringList termos;
    // Every column of the entry gets the same direction. An empty entry, such as Protocolo in
    // ColunasEnvios, yields an empty string, which a caller must not place after ORDER BY.
    // Example: Saldo descending with "C" gives "C.VR_SALDO_RESCISORIO DESC".
    for (const char* coluna : tabelaColunas[indice])
        termos << prefixo + QLatin1String(coluna) + sentido;
    return termos.join(QStringLiteral(", "));
}

// In the order of each enumeration.
const std::array<TColunas, 4> ColunasEnvios{
    {{}, {"NO_RAZAO_SOCIAL"}, {"CO_BARRAS_ENVIO_EMPRESA"}, {"DT_RECOLHIMENTO_ENVIO_EMPRESA"}}};
const std::array<TColunas, 3> ColunasGuias{{{"CO_BARRAS"}, {"NU_INSCRICAO_GUIA"}, {"NO_RAZAO_SOCIAL"}}};
const std::array<TColunas, 3> ColunasTrabalhadoresGuia{{{"NO_EMPREGADO"}, {"DT_ADMISSAO_GUIA"}, {"NU_PIS_GUIA"}}};
const std::array<TColunas, 4> ColunasSaldos{
    {{"NO_EMPREGADO"}, {"DT_ADMISSAO_VINCULO"}, {"VR_SALDO_RESCISORIO"}, {"NU_PIS"}}};

} // namespace

QString Termos(const TOrdemEnvios& ordem, const QString& tabela) { return Montar(ordem, ColunasEnvios, tabela); }
QString Termos(const TOrdemGuias& ordem, const QString& tabela) { return Montar(ordem, ColunasGuias, tabela); }
QString Termos(const TOrdemTrabalhadoresGuia& ordem, const QString& tabela)
{
    return Montar(ordem, ColunasTrabalhadoresGuia, tabela);
}
QString Termos(const TOrdemSaldos& ordem, const QString& tabela) { return Montar(ordem, ColunasSaldos, tabela); }

std::optional<TColunaSaldos> ColunaSaldos(const QString& nome)
{
    const struct {
        const char* Nome;
        TColunaSaldos Coluna;
    } nomes[] = {{"nome", TColunaSaldos::Nome},
                 {"admissao", TColunaSaldos::Admissao},
                 {"saldo", TColunaSaldos::Saldo},
                 {"pis", TColunaSaldos::PIS}};
    for (const auto& n : nomes)
        if (nome.compare(QLatin1String(n.Nome), Qt::CaseInsensitive) == 0)
            return n.Coluna;
    return std::nullopt;
}

} // namespace OrdemRelatorio
