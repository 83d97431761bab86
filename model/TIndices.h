#pragma once

#include "model/IndicesEdital.h"

#include <optional>
#include <unordered_map>

class TIbxUtils;

// The index tables of the editals (VTQTBT16, VTQTBT17, VTQTBT18). Each table is
// read whole at its first lookup and answered from memory afterwards: the
// tables change only with an index import, and a run looks the same rows up
// for thousands of bonds. A lookup gives null when the table has no row for
// the keys (exact match on the dates).
class TIndices {
public:
    explicit TIndices(TIbxUtils& banco);

    const TIndiceGuia* Guia(TDateTime edital, TDateTime vencimento, TDateTime pagamento);
    const TIndiceSimplificado* Simplificado(TDateTime edital, TDateTime competencia);
    const TIndiceProrata* Prorata(TDateTime edital, TDateTime pagamento);

    // The edital of the prorata table (its first DT_EDITAL_PRORATA), read once;
    // DataNula when the table is empty.
    TDateTime EditalProrata();

    // The three tables read now rather than at their first lookup: a job
    // reads them together with its other tables, in its transaction.
    void LerTabelas();

    // JAM coefficient for a competence under an edital, by the worker's category
    // and option date; SemIndiceJAM when none applies. A missing row is recorded
    // as inconsistency 372 of the movement (RegistrarIndiceAusente).
    Decimal IndiceJAM(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital);
    // Records 372 of the movement for a competence without a simplified row;
    // the report shows the competence ("mmyyyy").
    void RegistrarIndiceAusente(TDateTime competencia);

private:
    // Key of a row: its dates as day numbers (the third is 0 for two-date keys).
    struct Chave {
        int a = 0, b = 0, c = 0;
        bool operator==(const Chave&) const = default;
    };
    struct HashChave {
        size_t operator()(const Chave& k) const;
    };
    template <typename Linha> using Tabela = std::unordered_map<Chave, Linha, HashChave>;

    TIbxUtils& FBanco;
    std::optional<Tabela<TIndiceGuia>> FGuia;
    std::optional<Tabela<TIndiceSimplificado>> FSimplificado;
    std::optional<Tabela<TIndiceProrata>> FProrata;
    std::optional<TDateTime> FEditalProrata;
};
