/*
 * Reads the three edital index tables into hash maps keyed by their date columns, each on its
 * first lookup, and answers Guia, Simplificado and Prorata from memory afterwards. LerTabela turns
 * a query into a map whose key is the first one to three columns as whole day numbers, and each
 * table's lambda copies the remaining decimal columns into its row struct. The maps and the
 * prorata edital date live in optionals on the object, so once a table has been read it is not
 * queried again, and LerTabelas only forces the three reads early. IndiceJAM joins the simplified
 * lookup to CoeficienteJAM and records inconsistency 372 when the row is missing.
 */
#include "model/TIndices.h"

#include "db/TIbxUtils.h"
#include "model/TInconsistencia.h"

#include <cmath>

namespace {

int Dia(TDateTime data) { return static_cast<int>(std::floor(data)); }

// Every row of a table whose first `chaves` columns are its key dates; the
// first row of a key answers, as the first row of a query by that key would.
// A row without its dates matches no lookup and is left out.
template <typename Tabela, typename Preencher>
Tabela LerTabela(TIbxUtils& banco, const char* sql, int chaves, Preencher preencher)
{
    Tabela tabela;
    auto ds = banco.OpenQuery(QLatin1String(sql));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Unused slots stay 0, which is how a two-date key gets c = 0 and matches the default
        // third day of Procurar.
        int dias[3] = {0, 0, 0};
        bool completa = true;
        // Stops at the first null key column; the row is then skipped whole, so the days already
        // read do not matter.
        for (int i = 0; i < chaves && completa; ++i) {
            const TField campo = ds->Fields(i);
            completa = !campo.IsNull();
            dias[i] = completa ? Dia(campo.AsDateTime()) : 0;
        }
        if (!completa)
            continue;
        // try_emplace leaves an existing entry untouched, so with duplicate keys the first row
        // read wins and later rows are not even read for their values.
        auto [linha, nova] = tabela.try_emplace({dias[0], dias[1], dias[2]});
        // The callback counts value columns after the key columns: with 3 keys, coluna(0) reads
        // field 3 and coluna(1) field 4.
        if (nova)
            preencher([&](int coluna) { return ds->Fields(chaves + coluna).AsDecimal(); }, linha->second);
    }
    return tabela;
}

// Exact-key lookup returning a pointer into the map, or null when no row has those three day
// numbers; the maps are filled once and not changed afterwards, so the pointer lasts as long as
// the TIndices object.
template <typename Tabela> const typename Tabela::mapped_type* Procurar(const Tabela& tabela, int a, int b, int c = 0)
{
    const auto achado = tabela.find({a, b, c});
    return achado == tabela.end() ? nullptr : &achado->second;
}

} // namespace

// Mixes the three day numbers by multiply-and-xor so that keys differing in only one date fall in
// different buckets; the casts to uint32_t keep a negative day from sign-extending into the high
// bits.
size_t TIndices::HashChave::operator()(const Chave& k) const
{
    size_t h = static_cast<uint32_t>(k.a);
    h = h * 1000003u ^ static_cast<uint32_t>(k.b);
    return h * 1000003u ^ static_cast<uint32_t>(k.c);
}

TIndices::TIndices(TIbxUtils& banco) : FBanco(banco) {}

const TIndiceGuia* TIndices::Guia(TDateTime edital, TDateTime vencimento, TDateTime pagamento)
{
    // The first call reads the whole guide table, keyed by edital, due date and payment date in
    // that order.
    if (!FGuia)
        FGuia = LerTabela<Tabela<TIndiceGuia>>(
            FBanco,
            "SELECT DT_EDITAL_GUIA, DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA "
            "FROM VTQTBT16_INDICE_GUIA_RESCISORIA",
            3, [](auto coluna, TIndiceGuia& l) {
                l.Indice = coluna(0);
                l.IndiceMulta = coluna(1);
            });
    // All three dates are cut to days before the lookup, so the time of day never changes a match.
    return Procurar(*FGuia, Dia(edital), Dia(vencimento), Dia(pagamento));
}

const TIndiceSimplificado* TIndices::Simplificado(TDateTime edital, TDateTime competencia)
{
    if (!FSimplificado)
        FSimplificado = LerTabela<Tabela<TIndiceSimplificado>>(
            FBanco,
            "SELECT DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, "
            "IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971, "
            "IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, "
            "IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_68, "
            "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
            "IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971 "
            "FROM VTQTBT17_INDICE_SIMPLIFICADO",
            2, [](auto coluna, TIndiceSimplificado& l) {
                // Value columns follow the SELECT: 0-3 the JAM options 67-70, 4-5 the JAM ATE_0971
                // and MAIOR_0971 pair, 6-9 and 10-13 the options of sets 1 and 2, then 14-15 and
                // 16-17 the two ATE_0971 and MAIOR_0971 columns of sets 1 and 2; e.g. conjunto 1,
                // i 2 reads column 12, IN_SIMPLIFICADO_2_OPCAO_69.
                for (int i = 0; i < 4; ++i)
                    l.JAMOpcao[i] = coluna(i);
                l.JAMAte0971 = coluna(4);
                l.JAMMaior0971 = coluna(5);
                for (int conjunto = 0; conjunto < 2; ++conjunto) {
                    for (int i = 0; i < 4; ++i)
                        l.SimplificadoOpcao[conjunto][i] = coluna(6 + 4 * conjunto + i);
                    l.SimplificadoAte0971[conjunto] = coluna(14 + conjunto);
                    l.SimplificadoMaior0971[conjunto] = coluna(16 + conjunto);
                }
            });
    // Two-date key: the third day is left at the default 0 of Procurar, as LerTabela stored it.
    return Procurar(*FSimplificado, Dia(edital), Dia(competencia));
}

const TIndiceProrata* TIndices::Prorata(TDateTime edital, TDateTime pagamento)
{
    if (!FProrata)
        FProrata = LerTabela<Tabela<TIndiceProrata>>(
            FBanco,
            "SELECT DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES "
            "FROM VTQTBT18_INDICE_PRORATA",
            2, [](auto coluna, TIndiceProrata& l) {
                l.AtrasoMes = coluna(0);
                l.Atraso1Mes = coluna(1);
                l.Atraso2Meses = coluna(2);
            });
    return Procurar(*FProrata, Dia(edital), Dia(pagamento));
}

void TIndices::LerTabelas()
{
    // A lookup reads its table; day 0 finds no row.
    Guia(0, 0, 0);
    Simplificado(0, 0);
    Prorata(0, 0);
}

TDateTime TIndices::EditalProrata()
{
    // Kept apart from the map because it needs the table's edital date even when no lookup has
    // run; the optional also caches the DataNula answer, so an empty table is not asked again.
    if (!FEditalProrata) {
        auto ds = FBanco.OpenQuery(
            QStringLiteral("SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM VTQTBT18_INDICE_PRORATA"));
        FEditalProrata = ds->IsEmpty() ? DataNula : ds->Fields(0).AsDateTime();
    }
    return *FEditalProrata;
}

Decimal TIndices::IndiceJAM(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital)
{
    const TIndiceSimplificado* linha = Simplificado(dataEdital, competencia);
    // Every call that misses calls RegistrarIndiceAusente and gives SemIndiceJAM, so the caller
    // sees the missing index and the register gets the competence.
    if (!linha) {
        RegistrarIndiceAusente(competencia);
        return SemIndiceJAM;
    }
    return CoeficienteJAM(*linha, categoria, dataOpcao);
}

void TIndices::RegistrarIndiceAusente(TDateTime competencia)
{
    TInconsistencia inconsistencia(FBanco);
    inconsistencia.NumeroMensagem = 372;
    inconsistencia.NumeroArquivo = InconsistenciaMovimento;
    // The content is the competence's month and year, e.g. a competence in March 2020 is stored as
    // "032020".
    inconsistencia.ConteudoCampo = FormatDateTime(QStringLiteral("mmyyyy"), competencia);
    // The result code of Incluir is not used here; a database failure raises out of this call as
    // EBancoDados.
    inconsistencia.Incluir();
}
