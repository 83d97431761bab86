/*
 * Builds and keeps an in-memory tree: the responsible party at the root, then companies, their
 * workers (bonds) and the workers' pending name changes. It is read from the VTQTBG tables and
 * held in two matching forms: nodes owned by their parents, and FRegistros, a flat list of records
 * in depth-first order. TMontagem reads only the companies and their bond counts per state at
 * start, and TLeituraVinculos reads a company's bonds when it is opened and hangs them under it.
 * Every edit updates both forms, keeps FIndiceAtual and the FAtual copy in step, and tells the
 * observers before and after.
 */
#include "model/TArvore.h"

#include "db/ParametrosSql.h"
#include "db/TClientDataSet.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "util/ENegocio.h"
#include "util/Exception.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

bool Precede(const TNoArvore& a, const TNoArvore& b)
{
    // Siblings are ordered by their accent-free upper-case key, with the displayed text as
    // tie-break. "José" and "JOSE" share the key "JOSE", so the text decides between them.
    const int c = QString::compare(a.Chave, b.Chave);
    return c != 0 ? c < 0 : a.Texto < b.Texto;
}

// Compares whole days and ignores the time held in the fraction.
bool MesmoDia(TDateTime a, TDateTime b) { return std::floor(a) == std::floor(b); }

bool Contem(const QList<int>& estados, int estado) { return estados.contains(estado); }

bool EhDescendente(const TNoArvore* no, const TNoArvore* ancestral)
{
    // Starts at the node's parent, so a node is never its own descendant. A null node has no
    // ancestors.
    for (const TNoArvore* p = no ? no->Pai : nullptr; p; p = p->Pai)
        if (p == ancestral)
            return true;
    return false;
}

void Renumerar(TNoArvore* pai, int de, int ate)
{
    // Bounded by the child count, so callers may pass a range end beyond the last child.
    for (int i = de; i <= ate && i < static_cast<int>(pai->Filhos.size()); ++i)
        pai->Filhos[i]->Linha = i;
}

// The company summary: 1 when a worker takes part; 2 when every worker is
// closed or processed; 0 otherwise. States outside 0-3 are not counted.
int EstadoResumo(const std::vector<std::pair<int, int>>& estados)
{
    bool algum = false, aberto = false;
    // Examples: pairs (0,3) and (2,5) give 0, because a bond is open. Pairs (2,5) and (3,1) give
    // 2. Any (1,n) with n above 0 gives 1 at once. An empty list, or one whose pairs are all
    // skipped, gives 0.
    for (const auto& [estado, quantidade] : estados) {
        if (quantidade <= 0 || estado < 0 || estado > 3)
            continue;
        if (estado == 1)
            return 1;
        algum = true;
        aberto = aberto || estado == 0;
    }
    return algum && !aberto ? 2 : 0;
}

int EstadoResumo(const TNoArvore* empresa)
{
    // A company not read yet still has its per-state counts from the start. Once it is read, each
    // worker node counts as one.
    if (empresa->Resumo)
        return EstadoResumo(empresa->Resumo->PorEstado);
    std::vector<std::pair<int, int>> estados;
    for (const auto& filho : empresa->Filhos)
        if (filho->Registro->EhTrabalhador())
            estados.emplace_back(filho->Registro->Estado, 1);
    return EstadoResumo(estados);
}

// The tree is read table by table, each in one query without joins, and
// joined in memory by key: every table is scanned once in its own order, no
// row repeats its company, and the nodes are put in name order afterwards.
// At start only the companies and their bond counts are read; a company's
// bonds come when it is opened, by the same queries narrowed to its key.
const QString ConsultaEmpresas =
    QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA "
                   "FROM VTQTBG02_EMPRESA ORDER BY 1, 2");
// Bonds with PIS 0 are left out of the counts, as LerVinculo also skips them. A null state counts
// as 0.
const QString ConsultaResumo = QStringLiteral(
    "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, COALESCE(IC_ESTADO_MOVIMENTO, 0), COUNT(*) "
    "FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS <> 0 GROUP BY 1, 2, 3");
// Read by column index: 0-4 the bond key, 5 the state, 6 the validation flag.
const QString ConsultaVinculos = QStringLiteral(
    "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
    "COALESCE(IC_ESTADO_MOVIMENTO, 0), IC_VALIDACAO_VINCULO FROM VTQTBG04_VINCULO_EMPREGATICIO");
// One company's bonds are few: their names come in the same query, each
// found by its PIS.
const QString ConsultaVinculosEmpresa = QStringLiteral(
    "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, "
    "COALESCE(V.IC_ESTADO_MOVIMENTO, 0), V.IC_VALIDACAO_VINCULO, E.NO_EMPREGADO "
    "FROM VTQTBG04_VINCULO_EMPREGATICIO V LEFT JOIN VTQTBG03_EMPREGADO E ON E.NU_PIS = V.NU_PIS WHERE ");
// The full name table, joined by PIS in memory when many companies are read.
const QString ConsultaNomes = QStringLiteral("SELECT NU_PIS, NO_EMPREGADO FROM VTQTBG03_EMPREGADO");
// Column 8, the operator's account number, may be null. LerConta records that in TemNumero.
const QString ConsultaContas = QStringLiteral(
    "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, "
    "COALESCE(NU_SITUACAO_CONTA_EMPRESA, 0), COALESCE(NU_SITUACAO_CONTA_EMPREGADO, 0), NU_EMPREGADO_VORNA "
    "FROM VTQTBG10_CONTA_EMPREGADO_FGTS");
// A pending name divergence: a change of kind 406 still unconfirmed, for the
// account of that operator number.
const QString ConsultaPendentes = QStringLiteral(
    "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
    "NU_EMPREGADO_VORNA_ALT_CDSTL FROM VTQTBG05_ALTERACAO_CADASTRAL "
    "WHERE NU_TIPO_ALTERACAO = 406 AND IC_CONFIRMACAO = 'N'");
// Used only by RelerEstados, to refresh the states of bonds already in the tree.
const QString ConsultaEstados = QStringLiteral(
    "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
    "COALESCE(IC_ESTADO_MOVIMENTO, 0) FROM VTQTBG04_VINCULO_EMPREGATICIO");
// Up to this many companies read, their states are re-read company by company.
constexpr size_t EmpresasPorChave = 32;

// A tree left half built: records without a node go last.
void OrdenarAvulsos(TArrArvore& registros, const TNoArvore& topo)
{
    // Records move between owners, never through raw pointers: nothing leaks
    // whatever fails on the way.
    std::unordered_map<const TRecArvore*, size_t> posicao;
    // Records are located by address; the matching owner is then moved out in node order.
    posicao.reserve(registros.size());
    for (size_t i = 0; i < registros.size(); ++i)
        posicao.emplace(registros[i].get(), i);
    TArrArvore ordenados;
    ordenados.reserve(registros.size());
    std::vector<const TNoArvore*> pilha{&topo};
    while (!pilha.empty()) {
        const TNoArvore* no = pilha.back();
        pilha.pop_back();
        if (no->Registro)
            ordenados.push_back(std::move(registros[posicao.at(no->Registro)]));
        for (auto f = no->Filhos.rbegin(); f != no->Filhos.rend(); ++f)
            pilha.push_back(f->get());
    }
    // Owners moved out above are null here, so only records without a node remain, and they keep
    // their old order.
    for (auto& r : registros)
        if (r)
            ordenados.push_back(std::move(r));
    registros = std::move(ordenados);
}

using TChaveEmpresa = std::pair<int, qint64>;

TChaveEmpresa ChaveEmpresa(const TRecArvore& r) { return {r.TipoInscricao, r.Inscricao}; }

struct TLinhaEmpresa {
    int Tipo = 0;
    qint64 Inscricao = 0;
    QString Nome, Estado;
    TResumoVinculos Resumo;
};

struct TLinhaConta {
    QString Nome;
    int SituacaoEmpresa = 0, SituacaoEmpregado = 0;
    qint64 Numero = 0;     // the operator's number of the account
    bool TemNumero = false;
    bool Pendente = false; // a name divergence waits for the operator's answer
};

// One bond row with its accounts, gathered before any node is made. Empresa is a position in the
// reading's company list, not a key.
struct TLinhaVinculo {
    TChaveVinculo Chave;
    int Empresa = 0; // index into the companies being read
    QString Nome;
    int Estado = 0;
    bool Inconsistente = false;
    std::vector<TLinhaConta> Contas;
};

// Company then bond key, the order the nodes are made in (equal names keep it).
bool AntesVinculo(const TLinhaVinculo& a, const TLinhaVinculo& b)
{
    // Company position comes first, so each company's bonds form one run. Pendurar takes the runs
    // in order and Vinculo finds bonds in them by binary search.
    return std::tie(a.Empresa, a.Chave.PIS, a.Chave.Categoria, a.Chave.DataAdmissao)
        < std::tie(b.Empresa, b.Chave.PIS, b.Chave.Categoria, b.Chave.DataAdmissao);
}

// Text columns are trimmed, so padded names compare and display without trailing blanks.
QString Texto(const TClientDataSet& d, int coluna) { return d.Fields(coluna).AsString().trimmed(); }
qint64 Numero(const TClientDataSet& d, int coluna) { return d.Fields(coluna).AsInt64(); }

// Expects the bond key in columns 0-4 in this order, as every bond, account, pending-change and
// state query selects it.
TChaveVinculo LerChave(const TClientDataSet& d)
{
    return {static_cast<int>(Numero(d, 0)), Numero(d, 1), Numero(d, 2), static_cast<int>(Numero(d, 3)),
            d.Fields(4).AsDateTime()};
}

TChaveEmpresa LerChaveEmpresa(const TClientDataSet& d) { return {static_cast<int>(Numero(d, 0)), Numero(d, 1)}; }

// A responsible party that is also a company ("Ambos") appears both as the root and among the
// companies.
bool EhEmpresa(const QString& estado) { return estado == TipoNo::Ambos || estado == TipoNo::Empresa; }

} // namespace

void TResumoVinculos::Somar(int estado, int quantidade)
{
    // Linear search over the few states. A state already present adds to its count; a new state is
    // appended.
    for (auto& [e, n] : PorEstado)
        if (e == estado) {
            n += quantidade;
            return;
        }
    PorEstado.emplace_back(estado, quantidade);
}

int TResumoVinculos::Contar(const QList<int>& estados) const
{
    int n = 0;
    // Adds the counts of the states listed; a state that was never counted adds nothing.
    for (const auto& [e, quantidade] : PorEstado)
        if (Contem(estados, e))
            n += quantidade;
    return n;
}

int TResumoVinculos::Total() const
{
    int n = 0;
    for (const auto& par : PorEstado)
        n += par.second;
    return n;
}

// The root and the companies, each company with the count of its bonds per
// state: two small reads however many bonds there are.
class TArvore::TMontagem {
public:
    TMontagem(TArvore& arvore, const TProgresso& progresso) : A(arvore), FProgresso(progresso) {}

    // One snapshot for both queries.
    void Ler(TIbxUtils& banco)
    {
        TUnidadeTrabalho unidade(banco);
        // Companies are read first: LerResumo finds each count's company through the index that
        // LerEmpresa builds, and counts for an unknown company are dropped.
        banco.PercorrerQuery(ConsultaEmpresas, {}, [this](const TClientDataSet& d) { LerEmpresa(d); });
        banco.PercorrerQuery(ConsultaResumo, {}, [this](const TClientDataSet& d) { LerResumo(d); });
        unidade.Confirmar();
    }

    bool Vazia() const { return FEmpresas.empty(); }
    // One record per company row plus the root's. For "Ambos" the root record repeats a company
    // row.
    size_t QuantidadeRegistros() const { return FEmpresas.size() + 1; }
    int Linhas() const { return FLinhas; }

    // False when there is neither a responsible party nor one that is also a company.
    bool AdicionarRaiz()
    {
        // A responsible party that is not a company is preferred over one that is. Within each
        // kind, the first match in key order wins.
        for (const QString& estado : {TipoNo::Responsavel, TipoNo::Ambos})
            for (const TLinhaEmpresa& e : FEmpresas)
                if (e.Estado == estado) {
                    FRaiz = A.AnexarNo(A.Topo(), RegistroEmpresa(e), e.Nome);
                    return true;
                }
        return false;
    }

    // A company without bonds has nothing to read: it is read already.
    void AdicionarEmpresas()
    {
        for (TLinhaEmpresa& e : FEmpresas) {
            if (!EhEmpresa(e.Estado))
                continue;
            TNoArvore* empresa = A.AnexarNo(FRaiz, RegistroEmpresa(e), e.Nome);
            // The summary is moved out of the row, which is not used again afterwards.
            if (e.Resumo.Total() > 0)
                empresa->Resumo = std::make_unique<TResumoVinculos>(std::move(e.Resumo));
        }
    }

private:
    TArvore& A;
    const TProgresso& FProgresso;
    std::vector<TLinhaEmpresa> FEmpresas; // in key order
    QHash<TChaveEmpresa, int> FIndiceEmpresa;
    TNoArvore* FRaiz = nullptr;
    int FLinhas = 0;

    // Counts every row of both queries and calls the progress callback, when one is set, once per
    // row.
    void Avancar()
    {
        ++FLinhas;
        if (FProgresso)
            FProgresso();
    }

    void LerEmpresa(const TClientDataSet& d)
    {
        Avancar();
        TLinhaEmpresa e{static_cast<int>(Numero(d, 0)), Numero(d, 1), Texto(d, 2), Texto(d, 3), {}};
        // Maps a company key to its position in FEmpresas, so each summary row attaches with one
        // look-up.
        FIndiceEmpresa.insert({e.Tipo, e.Inscricao}, static_cast<int>(FEmpresas.size()));
        FEmpresas.push_back(std::move(e));
    }

    void LerResumo(const TClientDataSet& d)
    {
        Avancar();
        const auto e = FIndiceEmpresa.constFind(LerChaveEmpresa(d));
        if (e != FIndiceEmpresa.cend())
            FEmpresas[size_t(*e)].Resumo.Somar(static_cast<int>(Numero(d, 2)), static_cast<int>(Numero(d, 3)));
    }

    static std::unique_ptr<TRecArvore> RegistroEmpresa(const TLinhaEmpresa& e)
    {
        auto r = std::make_unique<TRecArvore>();
        r->TipoInscricao = e.Tipo;
        r->Inscricao = e.Inscricao;
        r->Tipo = e.Estado;
        return r; // the account situation comes with the first bond that has one
    }
};

// The bonds of companies not read yet, with their workers' names, balance
// accounts and pending name divergences, hung under their companies: each
// company's bonds in key order, each followed by its name divergences.
class TArvore::TLeituraVinculos {
public:
    explicit TLeituraVinculos(TArvore& arvore) : A(arvore) {}

    // The companies given that are not read yet, or every company not read
    // yet when none is given; all in one snapshot. A few companies are read
    // by their keys, many by one pass over each table.
    void Ler(TIbxUtils& banco, const std::vector<TNoArvore*>& escolhidas)
    {
        // An empty list means every company.
        const std::unordered_set<const TNoArvore*> so(escolhidas.begin(), escolhidas.end());
        if (TNoArvore* raiz = A.Raiz())
            for (auto& f : raiz->Filhos)
                if (!f->Lido() && (so.empty() || so.count(f.get()))) {
                    FIndiceEmpresa.insert(ChaveEmpresa(*f->Registro), static_cast<int>(FEmpresas.size()));
                    FEmpresas.push_back(f.get());
                }
        if (FEmpresas.empty())
            return;
        TUnidadeTrabalho unidade(banco);
        // The per-key queries are used only for an explicit list of at most 32 companies.
        // Otherwise each table is scanned once and filtered in memory by the company index.
        if (!so.empty() && FEmpresas.size() <= EmpresasPorChave)
            LerPorChave(banco);
        else
            LerTudo(banco);
        unidade.Confirmar();
    }

    size_t Quantidade() const { return FEmpresas.size(); }

    // Records go last (`noFim`, many companies, put in order afterwards) or
    // right after their company's.
    void Pendurar(bool noFim)
    {
        // v moves through FVinculos, which is sorted by company position, so each company takes
        // the next run. A company with no bonds gets an empty list.
        size_t v = 0;
        for (int i = 0; i < static_cast<int>(FEmpresas.size()); ++i) {
            TNoArvore* empresa = FEmpresas[size_t(i)];
            std::vector<std::unique_ptr<TNoArvore>> filhos;
            TArrArvore registros;
            for (; v < FVinculos.size() && FVinculos[v].Empresa == i; ++v)
                AdicionarTrabalhador(empresa, FVinculos[v], filhos, registros);
            // Called even when there are no bonds, so the summary is dropped and the view is told
            // that the company node changed.
            A.Pendurar(empresa, std::move(filhos), std::move(registros), noFim);
        }
    }

private:
    TArvore& A;
    std::vector<TNoArvore*> FEmpresas;
    QHash<TChaveEmpresa, int> FIndiceEmpresa;
    std::vector<TLinhaVinculo> FVinculos; // sorted by AntesVinculo

    void LerPorChave(TIbxUtils& banco)
    {
        // The key parameters are built once and reused for the account and pending-change queries
        // below.
        std::vector<TParametros> chaves;
        for (const TNoArvore* e : FEmpresas)
            chaves.push_back(TChaveVinculo{e->Registro->TipoInscricao, e->Registro->Inscricao}.ParametrosEmpresa());
        for (const TParametros& chave : chaves)
            banco.PercorrerQuery(ConsultaVinculosEmpresa + TChaveVinculo::CondicaoEmpresa(QStringLiteral("V")), chave,
                                 [this](const TClientDataSet& d) {
                                     // The joined name goes onto the bond just appended. Rows of
                                     // companies not being read, or with PIS 0, return null and
                                     // are skipped.
                                     if (TLinhaVinculo* v = LerVinculo(d))
                                         v->Nome = Texto(d, 7);
                                 });
        // Sorted before the accounts are read, because Vinculo finds bonds by binary search.
        std::sort(FVinculos.begin(), FVinculos.end(), AntesVinculo);
        for (const TParametros& chave : chaves) {
            banco.PercorrerQuery(ConsultaContas + QStringLiteral(" WHERE ") + TChaveVinculo::CondicaoEmpresa(), chave,
                                 [this](const TClientDataSet& d) { LerConta(d); });
            banco.PercorrerQuery(ConsultaPendentes + QStringLiteral(" AND ") + TChaveVinculo::CondicaoEmpresa(), chave,
                                 [this](const TClientDataSet& d) { LerPendente(d); });
        }
    }

    void LerTudo(TIbxUtils& banco)
    {
        banco.PercorrerQuery(ConsultaVinculos, {}, [this](const TClientDataSet& d) { LerVinculo(d); });
        // Sorted before LerConta and LerPendente search it, as in LerPorChave.
        std::sort(FVinculos.begin(), FVinculos.end(), AntesVinculo);
        // Names are attached after sorting and before the accounts, matching LerPorChave's order.
        LerNomes(banco);
        banco.PercorrerQuery(ConsultaContas, {}, [this](const TClientDataSet& d) { LerConta(d); });
        banco.PercorrerQuery(ConsultaPendentes, {}, [this](const TClientDataSet& d) { LerPendente(d); });
    }

    // Bonds of a company not being read (or of none) are left out.
    TLinhaVinculo* LerVinculo(const TClientDataSet& d)
    {
        const TChaveVinculo chave = LerChave(d);
        const auto e = FIndiceEmpresa.constFind({chave.TipoInscricao, chave.Inscricao});
        // Rows with PIS 0 are not workers and are dropped. The pointer returned stays valid only
        // until the next push_back.
        if (e == FIndiceEmpresa.cend() || chave.PIS == 0)
            return nullptr;
        FVinculos.push_back(
            {chave, *e, QString(), static_cast<int>(Numero(d, 5)), Texto(d, 6) == QLatin1String("S"), {}});
        return &FVinculos.back();
    }

    // The workers' names, by PIS, for the bonds read.
    void LerNomes(TIbxUtils& banco)
    {
        std::unordered_map<qint64, QString> nomes;
        nomes.reserve(FVinculos.size());
        // Reads every worker name, not only those of the bonds read; only PIS values that match a
        // bond are used.
        banco.PercorrerQuery(ConsultaNomes, {},
                             [&](const TClientDataSet& d) { nomes.emplace(Numero(d, 0), Texto(d, 1)); });
        for (TLinhaVinculo& v : FVinculos)
            if (const auto n = nomes.find(v.Chave.PIS); n != nomes.end())
                v.Nome = n->second;
    }

    // The bond read with that key, or null.
    TLinhaVinculo* Vinculo(const TChaveVinculo& chave)
    {
        const auto e = FIndiceEmpresa.constFind({chave.TipoInscricao, chave.Inscricao});
        if (e == FIndiceEmpresa.cend())
            return nullptr;
        // A probe with only the compared fields set. lower_bound finds the equal key or the next
        // one; AntesVinculo(alvo, *v) being true means there is no exact match.
        TLinhaVinculo alvo;
        alvo.Chave = chave;
        alvo.Empresa = *e;
        const auto v = std::lower_bound(FVinculos.begin(), FVinculos.end(), alvo, AntesVinculo);
        return v == FVinculos.end() || AntesVinculo(alvo, *v) ? nullptr : &*v;
    }

    void LerConta(const TClientDataSet& d)
    {
        if (TLinhaVinculo* v = Vinculo(LerChave(d)))
            v->Contas.push_back({Texto(d, 5), static_cast<int>(Numero(d, 6)), static_cast<int>(Numero(d, 7)),
                                 Numero(d, 8), !d.Fields(8).IsNull(), false});
    }

    void LerPendente(const TClientDataSet& d)
    {
        // A pending change without an operator worker number can match no account.
        if (d.Fields(5).IsNull())
            return;
        if (TLinhaVinculo* v = Vinculo(LerChave(d)))
            for (TLinhaConta& c : v->Contas)
                if (c.TemNumero && c.Numero == Numero(d, 5))
                    c.Pendente = true;
    }

    static std::unique_ptr<TRecArvore> RegistroVinculo(const TChaveVinculo& v, const QString& tipo, int situacao)
    {
        auto r = std::make_unique<TRecArvore>();
        // The record starts with the bond key through its TChaveVinculo base; the other fields
        // keep their defaults.
        static_cast<TChaveVinculo&>(*r) = v;
        r->Tipo = tipo;
        r->SituacaoConta = situacao;
        return r;
    }

    // The worker takes the lowest situation among its accounts; each of them
    // whose name divergence is pending adds a change node, in that order.
    static void AdicionarTrabalhador(TNoArvore* empresa, TLinhaVinculo& v,
                                     std::vector<std::unique_ptr<TNoArvore>>& filhos, TArrArvore& registros)
    {
        // stable_sort keeps read order among equal situations. The front account then has the
        // lowest worker situation, and the change nodes come in a fixed order.
        std::stable_sort(v.Contas.begin(), v.Contas.end(), [](const TLinhaConta& a, const TLinhaConta& b) {
            return a.SituacaoEmpregado < b.SituacaoEmpregado;
        });
        const bool temConta = !v.Contas.empty();
        // The company's accounts all carry its situation; a worker without
        // one must not hide it.
        if (temConta && empresa->Registro->SituacaoConta < 0)
            empresa->Registro->SituacaoConta = v.Contas.front().SituacaoEmpresa;
        // -1 marks a worker that has no account at all.
        auto r = RegistroVinculo(v.Chave, TipoNo::Trabalhador, temConta ? v.Contas.front().SituacaoEmpregado : -1);
        r->Estado = v.Estado;
        r->Inconsistente = v.Inconsistente;
        // The node holds a raw pointer. Ownership of the record moves into `registros`, which
        // TArvore::Pendurar hands to FRegistros.
        filhos.push_back(CriarNo(empresa, r.get(), v.Nome));
        registros.push_back(std::move(r));
        TNoArvore* trabalhador = filhos.back().get();
        for (const TLinhaConta& c : v.Contas) {
            if (!c.Pendente)
                continue;
            auto alteracao = RegistroVinculo(v.Chave, TipoNo::Alteracao, c.SituacaoEmpregado);
            // Linha is set later, when Pendurar sorts the siblings and renumbers every level.
            trabalhador->Filhos.push_back(CriarNo(trabalhador, alteracao.get(), c.Nome));
            registros.push_back(std::move(alteracao));
        }
    }
};

// The hidden top node is at level -1, so the root is level 0, companies 1, workers 2 and changes
// 3. Imagem and the level checks depend on this.
TArvore::TArvore(TIbxUtils& banco) : TNegocio(banco) { FTopo.Nivel = -1; }

TArvore::~TArvore() = default;

void TArvore::Inicializar() { Esvaziar(); }

void TArvore::Limpar()
{
    // Clears only the selection and its copy; the tree stays as it is.
    FIndiceAtual = -1;
    FAtual = TRecArvore();
}

void TArvore::AdicionarObservador(TObservadorArvore* observador) { FObservadores.push_back(observador); }

void TArvore::RemoverObservador(TObservadorArvore* observador) { std::erase(FObservadores, observador); }

void TArvore::Esvaziar()
{
    // The clearing sits between the reset notices, so observers drop their view of the old nodes
    // before they are destroyed.
    Avisar([](TObservadorArvore* o) { o->AntesReiniciar(); });
    FTopo.Filhos.clear();
    FRegistros.clear();
    Limpar();
    Avisar([](TObservadorArvore* o) { o->DepoisReiniciar(); });
}

bool TArvore::MontarArvore(const TProgresso& progresso)
{
    // The tree is cleared inside a reset that ConcluirMontagem closes with DepoisReiniciar, on
    // success and on failure alike.
    Avisar([](TObservadorArvore* o) { o->AntesReiniciar(); });
    FTopo.Filhos.clear();
    FRegistros.clear();
    Limpar();
    FErroMontagem.clear();
    bool ok = false;
    try {
        ok = Montar(progresso);
    } catch (...) {
        // The view must hear of the tree as far as it was built before the failure goes on.
        ConcluirMontagem();
        throw;
    }
    ConcluirMontagem();
    return ok;
}

bool TArvore::Montar(const TProgresso& progresso)
{
    TMontagem montagem(*this, progresso);
    montagem.Ler(*Utils);
    // The number of rows read is kept even when the tree ends up empty.
    FLinhasMontagem = montagem.Linhas();
    if (montagem.Vazia())
        return false;
    FRegistros.reserve(montagem.QuantidadeRegistros());
    if (!montagem.AdicionarRaiz()) {
        FErroMontagem = QStringLiteral("Não existe responsável cadastrado.");
        // Returns false with a message. ConcluirMontagem still runs afterwards, so the view gets
        // the empty tree.
        return false;
    }
    montagem.AdicionarEmpresas();
    return true;
}

void TArvore::CarregarEmpresa(TNoArvore* empresa)
{
    // A null company, or one already read, is ignored.
    if (empresa && !empresa->Lido())
        LerVinculos({empresa});
}

void TArvore::CarregarEmpresas(const std::vector<TNoArvore*>& empresas)
{
    std::vector<TNoArvore*> faltam;
    for (TNoArvore* e : empresas)
        if (e && !e->Lido())
            faltam.push_back(e);
    if (!faltam.empty())
        LerVinculos(faltam);
}

void TArvore::CarregarTodas() { LerVinculos({}); }

// A few companies' records go in after each one's; many go last and the
// records are put in order once.
void TArvore::LerVinculos(const std::vector<TNoArvore*>& empresas)
{
    TLeituraVinculos leitura(*this);
    leitura.Ler(*Utils, empresas);
    // Up to 32 companies: each company's records go in right after it. More than that: they are
    // appended at the end, the whole list is reordered once, and the current index is found again
    // by address.
    if (leitura.Quantidade() <= EmpresasPorChave) {
        leitura.Pendurar(false);
        return;
    }
    // The current record is remembered by address, because reordering moves the indexes.
    const TRecArvore* atual = FIndiceAtual >= 0 ? FRegistros[size_t(FIndiceAtual)].get() : nullptr;
    leitura.Pendurar(true);
    OrdenarRegistros();
    ReindexarAtual(atual);
}

void TArvore::Pendurar(TNoArvore* empresa, std::vector<std::unique_ptr<TNoArvore>> filhos, TArrArvore registros,
                       bool noFim)
{
    // Sorting the new children also numbers Linha for them and their change nodes before the view
    // hears of them.
    OrdenarIrmaos(filhos);
    // The records in the nodes' order: each worker followed by its changes.
    std::vector<TRecArvore*> ordem;
    ordem.reserve(registros.size());
    for (const auto& trabalhador : filhos) {
        ordem.push_back(trabalhador->Registro);
        for (const auto& alteracao : trabalhador->Filhos)
            ordem.push_back(alteracao->Registro);
    }
    // Each record has its one node; nothing below can fail before the
    // records have their owner again.
    for (auto& r : registros)
        r.release();
    for (size_t i = 0; i < ordem.size(); ++i)
        registros[i].reset(ordem[i]);

    const int n = static_cast<int>(filhos.size());
    // With no children, the view only gets a change notice for the company.
    if (n > 0)
        Avisar([&](TObservadorArvore* o) { o->AntesInserir(empresa, 0, n - 1); });
    empresa->Filhos = std::move(filhos);
    // Once the summary is dropped, the company's counts come from its worker nodes.
    empresa->Resumo.reset();
    // noFim: appended at the end, and OrdenarRegistros moves them into place afterwards.
    int indice = Quantidade();
    if (!noFim) {
        // Inserted right after the company's own record. A current index at or beyond that point
        // shifts by the number of records inserted.
        indice = IndiceDe(empresa) + 1;
        if (FIndiceAtual >= indice)
            FIndiceAtual += static_cast<int>(registros.size());
    }
    FRegistros.insert(FRegistros.begin() + indice, std::make_move_iterator(registros.begin()),
                      std::make_move_iterator(registros.end()));
    if (n > 0)
        Avisar([](TObservadorArvore* o) { o->DepoisInserir(); });
    else
        Avisar([empresa](TObservadorArvore* o) { o->NoAlterado(empresa); });
    // The count read at start may be older than the bonds.
    RecalcularEmpresa(empresa);
}

void TArvore::ReindexarAtual(const TRecArvore* atual)
{
    if (!atual)
        return;
    // Linear search. The index is left as it was when the record is not found.
    for (int i = 0; i < Quantidade(); ++i)
        if (FRegistros[size_t(i)].get() == atual) {
            FIndiceAtual = i;
            return;
        }
}

void TArvore::RelerEstados()
{
    TNoArvore* raiz = Raiz();
    if (!raiz)
        return;
    QHash<TChaveEmpresa, TResumoVinculos> resumos;
    std::vector<TNoArvore*> lidas;
    // Only read companies that have workers have bond states to re-read. Unread companies are
    // refreshed from the summary instead.
    for (auto& e : raiz->Filhos)
        if (e->Lido() && !e->Filhos.empty())
            lidas.push_back(e.get());
    QHash<QString, int> estados;
    {
        TUnidadeTrabalho unidade(*Utils);
        Utils->PercorrerQuery(ConsultaResumo, {}, [&](const TClientDataSet& d) {
            // Every company's summary is recomputed from a fresh count, whether or not it was
            // read.
            resumos[LerChaveEmpresa(d)].Somar(static_cast<int>(Numero(d, 2)), static_cast<int>(Numero(d, 3)));
        });
        auto ler = [&](const TClientDataSet& d) {
            // States are keyed by the text form of the bond key and matched below with each
            // worker's own key.
            estados.insert(LerChave(d).Texto(), static_cast<int>(Numero(d, 5)));
        };
        // Up to 32 companies: one keyed query each. More than that: one full scan, which also
        // brings states of unread companies; those are never looked up.
        if (lidas.size() <= EmpresasPorChave)
            for (const TNoArvore* e : lidas)
                Utils->PercorrerQuery(
                    ConsultaEstados + QStringLiteral(" WHERE ") + TChaveVinculo::CondicaoEmpresa(),
                    TChaveVinculo{e->Registro->TipoInscricao, e->Registro->Inscricao}.ParametrosEmpresa(), ler);
        else
            Utils->PercorrerQuery(ConsultaEstados, {}, ler);
        unidade.Confirmar();
    }
    for (auto& e : raiz->Filhos) {
        if (!e->Lido())
            *e->Resumo = resumos.value(ChaveEmpresa(*e->Registro));
        for (auto& t : e->Filhos) {
            TRecArvore* r = t->Registro;
            if (r->EhTrabalhador())
                DefinirEstado(t.get(), estados.value(r->ChaveVinculo().Texto(), r->Estado));
        }
        // The company state is recomputed from the refreshed summary or worker states.
        RecalcularEmpresa(e.get());
    }
}

void TArvore::ConcluirMontagem()
{
    // Company pictures come from their workers, exactly as RecalcularEmpresa does.
    if (TNoArvore* raiz = Raiz())
        for (auto& empresa : raiz->Filhos)
            empresa->Registro->Estado = EstadoResumo(empresa.get());
    // Sorted before OrdenarRegistros: the records follow the node order, so the nodes are put in
    // name order first.
    OrdenarFilhos(&FTopo);
    OrdenarRegistros();
    // Closes the reset opened in MontarArvore.
    Avisar([](TObservadorArvore* o) { o->DepoisReiniciar(); });
}

// Records follow the nodes: root, then each company in alphabetical order
// followed by its workers in alphabetical order, each followed by its changes.
void TArvore::OrdenarRegistros()
{
    // Depth-first walk with an explicit stack. Children are pushed in reverse so they come off in
    // row order.
    std::vector<TRecArvore*> ordem;
    ordem.reserve(FRegistros.size());
    std::vector<const TNoArvore*> pilha{&FTopo};
    while (!pilha.empty()) {
        const TNoArvore* no = pilha.back();
        pilha.pop_back();
        if (no->Registro)
            ordem.push_back(no->Registro);
        for (auto f = no->Filhos.rbegin(); f != no->Filhos.rend(); ++f)
            pilha.push_back(f->get());
    }
    // A count that differs means some record has no node. OrdenarAvulsos then reorders by moving
    // owners instead.
    if (ordem.size() != FRegistros.size()) {
        OrdenarAvulsos(FRegistros, FTopo);
        return;
    }
    // Each record has its one node, so the walk met each once; nothing below
    // can fail, so no record is ever without an owner.
    for (auto& r : FRegistros)
        r.release();
    for (size_t i = 0; i < ordem.size(); ++i)
        FRegistros[i].reset(ordem[i]);
}

std::unique_ptr<TNoArvore> TArvore::CriarNo(TNoArvore* pai, TRecArvore* registro, const QString& texto)
{
    // Links both ways: the node points to the record and the record back to the node. The caller
    // places the record's owner and sets Linha.
    auto no = std::make_unique<TNoArvore>();
    no->Registro = registro;
    no->Pai = pai;
    no->Nivel = pai->Nivel + 1;
    no->Texto = texto;
    no->Chave = ChaveOrdenacao(texto);
    registro->No = no.get();
    return no;
}

TNoArvore* TArvore::AnexarNo(TNoArvore* pai, std::unique_ptr<TRecArvore> registro, const QString& texto)
{
    auto no = CriarNo(pai, registro.get(), texto);
    FRegistros.push_back(std::move(registro));
    // Appended at the end, so Linha is the old child count; a later sort renumbers it.
    no->Linha = static_cast<int>(pai->Filhos.size());
    pai->Filhos.push_back(std::move(no));
    return pai->Filhos.back().get();
}

void TArvore::OrdenarFilhos(TNoArvore* pai) { OrdenarIrmaos(pai->Filhos); }

void TArvore::OrdenarIrmaos(std::vector<std::unique_ptr<TNoArvore>>& irmaos)
{
    auto menor = [](const std::unique_ptr<TNoArvore>& a, const std::unique_ptr<TNoArvore>& b) {
        return Precede(*a, *b);
    };
    // The sort is skipped when the siblings are already in order. stable_sort keeps equal names in
    // their current order.
    if (!std::is_sorted(irmaos.begin(), irmaos.end(), menor))
        std::stable_sort(irmaos.begin(), irmaos.end(), menor);
    // Linha is renumbered on every level, whether or not that level was sorted.
    for (size_t i = 0; i < irmaos.size(); ++i) {
        irmaos[i]->Linha = static_cast<int>(i);
        if (!irmaos[i]->Filhos.empty())
            OrdenarIrmaos(irmaos[i]->Filhos);
    }
}

QString TArvore::ChaveOrdenacao(const QString& texto)
{
    // Pure ASCII is only upper-cased. Other text is split into base letters and combining marks,
    // and the marks are dropped: "Ávila" gives "AVILA" and sorts among the A's.
    const bool ascii = std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return texto.toUpper();
    QString chave;
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            chave += c;
    return chave.toUpper();
}

int TArvore::Imagem(const TNoArvore* no)
{
    const int estado = no->Registro ? no->Registro->Estado : 0;
    // For example, a company in state 2 gives ImgEmpresa0 + 2, and a worker in state 5 is clamped
    // to ImgTrabalhador0 + 3. Level 3 and deeper are change nodes.
    switch (no->Nivel) {
    case 0:
        return ImgResponsavel;
    case 1:
        return ImgEmpresa0 + std::clamp(estado, 0, 2);
    case 2:
        return ImgTrabalhador0 + std::clamp(estado, 0, 3);
    default:
        return ImgAlteracao;
    }
}

// The root is the top node's first child, or null before a tree is built.
TNoArvore* TArvore::Raiz() const { return FTopo.Filhos.empty() ? nullptr : FTopo.Filhos.front().get(); }

int TArvore::IndiceDe(const TNoArvore* no) const
{
    if (!no || !no->Registro)
        return -1;
    // Linear search by record address. Gives -1 for a null node, a node without a record, or a
    // record not in the list.
    for (int i = 0; i < Quantidade(); ++i)
        if (FRegistros[i].get() == no->Registro)
            return i;
    return -1;
}

void TArvore::TornarAtual(int indice)
{
    FIndiceAtual = indice;
    // FAtual is a copy, and later edits reach it only where the code refreshes it.
    FAtual = *FRegistros[indice];
}

bool TArvore::SelecionarNo(const TNoArvore* no)
{
    const int i = IndiceDe(no);
    if (i < 0)
        return false;
    TornarAtual(i);
    return true;
}

bool TArvore::LocalizarNoEmpresa(qint64 inscricao)
{
    // Starts at 1, past the root record, so the root never matches. PIS 0 keeps the search to
    // company records.
    for (int i = 1; i < Quantidade(); ++i) {
        const TRecArvore& r = *FRegistros[i];
        if ((r.Tipo == TipoNo::Empresa || r.Tipo == TipoNo::Ambos) && r.Inscricao == inscricao && r.PIS == 0) {
            TornarAtual(i);
            return true;
        }
    }
    return false;
}

TNoArvore* TArvore::NoEmpresa(int tipo, qint64 inscricao) const
{
    if (const TNoArvore* raiz = Raiz())
        for (const auto& e : raiz->Filhos)
            if (e->Registro->TipoInscricao == tipo && e->Registro->Inscricao == inscricao)
                return e.get();
    return nullptr;
}

// Workers and changes live under their company's node only: that company is
// read and searched, no other.
bool TArvore::LocalizarPrimeiroTrabalhador(int tipo, qint64 inscricao)
{
    TNoArvore* empresa = NoEmpresa(tipo, inscricao);
    // CarregarEmpresa accepts null, so an unknown company simply yields false.
    CarregarEmpresa(empresa);
    return empresa && !empresa->Filhos.empty() && SelecionarNo(empresa->Filhos.front().get());
}

bool TArvore::LocalizarNoTrabalhador(int tipo, int categoria, const QString& tipoNo, TDateTime admissao, qint64 pis,
                                     qint64 inscricao)
{
    TNoArvore* empresa = NoEmpresa(tipo, inscricao);
    if (!empresa)
        return false;
    CarregarEmpresa(empresa);
    auto confere = [&](const TNoArvore* no) {
        const TRecArvore& r = *no->Registro;
        // The admission date is compared by day only. The node type tells a worker from its change
        // nodes, which share the bond key.
        return r.Tipo == tipoNo && r.PIS == pis && r.Categoria == categoria && MesmoDia(r.DataAdmissao, admissao);
    };
    for (const auto& trabalhador : empresa->Filhos) {
        if (confere(trabalhador.get()))
            return SelecionarNo(trabalhador.get());
        for (const auto& alteracao : trabalhador->Filhos)
            if (confere(alteracao.get()))
                return SelecionarNo(alteracao.get());
    }
    return false;
}

bool TArvore::PrimeiroRegistro()
{
    // An empty tree raises instead of returning false.
    if (FRegistros.empty())
        throw ENegocio(QStringLiteral("Árvore vazia."));
    TornarAtual(0);
    return true;
}

// The walk reads each company as it reaches it, so it meets every bond.
bool TArvore::ProximoRegistro()
{
    if (FRegistros.empty())
        throw ENegocio(QStringLiteral("Árvore vazia."));
    // At the last record it returns false and keeps the current one.
    if (FIndiceAtual + 1 >= Quantidade())
        return false;
    TornarAtual(FIndiceAtual + 1);
    // Reaching an unread company loads its bonds right after it, so the next step lands on its
    // first worker.
    CarregarEmpresa(FRegistros[size_t(FIndiceAtual)]->No);
    return true;
}

int TArvore::FimDoBloco(int indice) const
{
    // Returns the index just past the node's subtree, using the depth-first order in which
    // descendants are contiguous. For example, a company at 4 with two workers, one of them with a
    // change, gives 8.
    const TNoArvore* no = FRegistros[indice]->No;
    int j = indice + 1;
    while (j < Quantidade() && EhDescendente(FRegistros[j]->No, no))
        ++j;
    return j;
}

int TArvore::QuantidadeFilhos(TNoArvore* empresa)
{
    // Company nodes only. Counts workers plus their change nodes, after loading the company.
    if (!empresa || empresa->Nivel != 1)
        return 0;
    CarregarEmpresa(empresa);
    int n = 0;
    for (const auto& trabalhador : empresa->Filhos)
        n += 1 + static_cast<int>(trabalhador->Filhos.size());
    return n;
}

bool TArvore::TemFilhos(const TNoArvore* empresa)
{
    // An unread company with a positive summary counts as having children before its bonds are
    // loaded.
    return empresa && (!empresa->Filhos.empty() || (empresa->Resumo && empresa->Resumo->Total() > 0));
}

// Change records carry state 0 by definition and are not workers: the state
// counts look at workers only. A company not read yet counts by its summary.
int TArvore::ContarTrabalhadores(const QList<int>& estados, bool pararNoPrimeiro) const
{
    const TNoArvore* raiz = Raiz();
    if (!raiz)
        return 0;
    int n = 0;
    for (const auto& empresa : raiz->Filhos) {
        n += ContarTrabalhadoresDaEmpresa(empresa.get(), estados);
        // pararNoPrimeiro turns the count into a 0 or 1 answer that stops at the first company
        // with a match.
        if (pararNoPrimeiro && n > 0)
            return 1;
    }
    return n;
}

int TArvore::ContarTrabalhadoresDaEmpresa(const TNoArvore* no, const QList<int>& estados) const
{
    if (!no || no->Nivel != 1)
        return 0;
    if (no->Resumo)
        return no->Resumo->Contar(estados);
    int n = 0;
    for (const auto& trabalhador : no->Filhos)
        if (trabalhador->Registro->EhTrabalhador() && Contem(estados, trabalhador->Registro->Estado))
            ++n;
    return n;
}

// Participants are workers in state 1.
int TArvore::QuantidadeParticipantes() const { return ContarTrabalhadores({1}, false); }

TNoArvore* TArvore::PrimeiroTrabalhador(const QList<int>& estados)
{
    TNoArvore* raiz = Raiz();
    if (!raiz)
        return nullptr;
    for (const auto& empresa : raiz->Filhos) {
        // The count, taken from the summary when the company is unread, avoids loading companies
        // that have no match.
        if (ContarTrabalhadoresDaEmpresa(empresa.get(), estados) == 0)
            continue;
        CarregarEmpresa(empresa.get());
        for (const auto& trabalhador : empresa->Filhos)
            if (trabalhador->Registro->EhTrabalhador() && Contem(estados, trabalhador->Registro->Estado))
                return trabalhador.get();
    }
    return nullptr;
}

QString TArvore::NomeEmpresaAtual() const
{
    // The company key is taken from the current record, whatever its level.
    const TChaveVinculo empresa{FAtual.TipoInscricao, FAtual.Inscricao};
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE ")
                                   + TChaveVinculo::CondicaoEmpresa(),
                               empresa.ParametrosEmpresa());
    return ds->IsEmpty() ? QString() : ds->Fields(0).AsString().toUpper().trimmed();
}

QString TArvore::NomeTrabalhadorAtual() const
{
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ?"),
                               {Sql::Numero(FAtual.PIS)});
    return ds->IsEmpty() ? QString() : ds->Fields(0).AsString().toUpper().trimmed();
}

int TArvore::SituacaoEmpresa(int tipo, qint64 inscricao) const
{
    // Only states 0-3 are fetched, the same rule as EstadoResumo, read directly from the database.
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT COALESCE(IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO "
                                              "FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ")
                                   + TChaveVinculo::CondicaoEmpresa()
                                   + QStringLiteral(" AND COALESCE(IC_ESTADO_MOVIMENTO, 0) IN (0, 1, 2, 3)"),
                               TChaveVinculo{tipo, inscricao}.ParametrosEmpresa());
    // A company with no such bonds gives 0.
    if (ds->IsEmpty())
        return 0;
    bool aberto = false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int estado = ds->Fields(0).AsInteger();
        if (estado == 1)
            return 1;
        aberto = aberto || estado == 0;
    }
    return aberto ? 0 : 2;
}

void TArvore::GravarEstadoVinculo(const TChaveVinculo& chave, int estado)
{
    const qint64 linhas = Utils->ExecuteSQL(
        QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ")
            + TChaveVinculo::Condicao(),
        TParametros{Sql::Numero(estado)} + chave.Parametros());
    if (linhas == 0)
        throw ENegocio::ComCodigo(QStringLiteral("0144")); // the bond is gone
}

void TArvore::GravarEstadoEmpresa(int tipo, qint64 inscricao, int novoEstado, const QList<int>& estados)
{
    TParametros parametros = TParametros{Sql::Numero(novoEstado)} + TChaveVinculo{tipo, inscricao}.ParametrosEmpresa();
    const QString marcas = MarcasNumeros(estados, parametros);
    // Only the company's bonds whose state is in `estados` change. A null state counts as 0 in
    // that test.
    Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ")
                          + TChaveVinculo::CondicaoEmpresa()
                          + QStringLiteral(" AND COALESCE(IC_ESTADO_MOVIMENTO, 0) IN (%1)").arg(marcas),
                      parametros);
}

TNoArvore* TArvore::IncluirNo(const TRecArvore& registro, const QString& tipo, const QString& texto, TNoArvore* pai)
{
    // A null parent means the top node, which is where the root goes.
    if (!pai)
        pai = &FTopo;
    // An unread parent is loaded first. A child of the same type and key found there is renamed
    // and returned, not inserted twice.
    if (!pai->Lido()) {
        // Its bonds are read first; the new one may be among them already.
        CarregarEmpresa(pai);
        for (const auto& f : pai->Filhos)
            if (f->Registro->Tipo == tipo && f->Registro->ChaveVinculo().Texto() == registro.ChaveVinculo().Texto()) {
                DefinirTexto(f.get(), texto);
                if (f->Registro->EhTrabalhador())
                    RenomearTrabalhadores(f->Registro->PIS, texto);
                return f.get();
            }
    }
    int indice = 0;
    if (pai != &FTopo) {
        const int i = IndiceDe(pai);
        // Record position: after the top node, index 0. Under the root, whose subtree is the whole
        // list, the end. Otherwise right after the parent's subtree.
        indice = pai->Nivel == 0 ? Quantidade() : FimDoBloco(i);
    }
    auto r = std::make_unique<TRecArvore>(registro);
    r->Tipo = tipo;
    auto no = CriarNo(pai, r.get(), texto);
    TNoArvore* novo = no.get();

    auto& irmaos = pai->Filhos;
    // The insertion row comes after any siblings that sort equal, found by binary search in the
    // already sorted siblings.
    const int linha = static_cast<int>(
        std::upper_bound(irmaos.begin(), irmaos.end(), novo,
                         [](const TNoArvore* x, const std::unique_ptr<TNoArvore>& y) { return Precede(*x, *y); })
        - irmaos.begin());
    Avisar([&](TObservadorArvore* o) { o->AntesInserir(pai, linha, linha); });
    irmaos.insert(irmaos.begin() + linha, std::move(no));
    // Rows from the insertion point on shift down by one and are renumbered.
    Renumerar(pai, linha, static_cast<int>(irmaos.size()) - 1);
    FRegistros.insert(FRegistros.begin() + indice, std::move(r));
    // The current index moves along when the new record lands at or before it.
    if (FIndiceAtual >= indice)
        ++FIndiceAtual;
    Avisar([](TObservadorArvore* o) { o->DepoisInserir(); });

    // A worker's name belongs to its PIS, so every bond with that PIS takes the same text.
    if (novo->Registro->EhTrabalhador())
        RenomearTrabalhadores(novo->Registro->PIS, texto);
    return novo;
}

void TArvore::DefinirTexto(TNoArvore* no, const QString& texto)
{
    // An unchanged text does nothing. This also stops RenomearTrabalhadores from notifying nodes
    // that already match.
    if (no->Texto == texto)
        return;
    no->Texto = texto;
    no->Chave = ChaveOrdenacao(texto);
    Avisar([no](TObservadorArvore* o) { o->NoAlterado(no); });
    // A new key may move the node among its siblings.
    Reposicionar(no);
}

void TArvore::Reposicionar(TNoArvore* no)
{
    TNoArvore* pai = no->Pai;
    auto& irmaos = pai->Filhos;
    const int de = no->Linha;
    const int n = static_cast<int>(irmaos.size());
    auto antesDe = [](const TNoArvore* x, const std::unique_ptr<TNoArvore>& y) { return Precede(*x, *y); };
    int destino = de; // Qt's convention: the row it goes before, counted before the move
    // Only the side where the node now belongs is searched. Example: siblings A, C, D with D
    // renamed to B at row 2. B precedes C, so upper_bound over rows 0-1 gives 1 and the node moves
    // before C.
    if (de > 0 && Precede(*no, *irmaos[de - 1]))
        destino = static_cast<int>(std::upper_bound(irmaos.begin(), irmaos.begin() + de, no, antesDe) - irmaos.begin());
    else if (de + 1 < n && Precede(*irmaos[de + 1], *no))
        destino = static_cast<int>(std::upper_bound(irmaos.begin() + de + 1, irmaos.end(), no, antesDe)
                                   - irmaos.begin());
    // A destination of de or de+1 leaves the node where it is.
    if (destino == de || destino == de + 1)
        return;
    Avisar([&](TObservadorArvore* o) { o->AntesMover(pai, de, destino); });
    auto proprio = std::move(irmaos[de]);
    irmaos.erase(irmaos.begin() + de);
    // After the erase, destinations beyond the old row shift down by one: moving row 0 before row
    // 3 lands at row 2.
    const int para = destino > de ? destino - 1 : destino;
    irmaos.insert(irmaos.begin() + para, std::move(proprio));
    Renumerar(pai, std::min(de, para), std::max(de, para));
    Avisar([](TObservadorArvore* o) { o->DepoisMover(); });
}

void TArvore::RenomearNo(const QString& texto, const QString& tipo, TNoArvore* no)
{
    if (!no || !no->Registro)
        return;
    TRecArvore* r = no->Registro;
    // The type changes only for the root or a company; worker and change types stay as they are.
    if (no->Nivel <= 1 && !tipo.isEmpty())
        r->Tipo = tipo;
    DefinirTexto(no, texto);
    // A responsible party that is also the company is shown twice, so renaming one renames the
    // other.
    if (tipo == TipoNo::Ambos) {
        if (no->Nivel == 0) {
            for (auto& empresa : no->Filhos)
                if (empresa->Registro->TipoInscricao == r->TipoInscricao
                    && empresa->Registro->Inscricao == r->Inscricao) {
                    DefinirTexto(empresa.get(), texto);
                    break;
                }
        } else if (no->Nivel == 1 && Raiz()) {
            DefinirTexto(Raiz(), texto);
        }
    }
    if (no->Nivel == 1 && (tipo == TipoNo::Ambos || tipo == TipoNo::Empresa)) {
        const int i = IndiceDe(no);
        // The company's key is copied to every record of its subtree, workers and changes alike.
        // Their nodes keep their places.
        for (int j = i + 1, fim = FimDoBloco(i); j < fim; ++j) {
            FRegistros[j]->TipoInscricao = r->TipoInscricao;
            FRegistros[j]->Inscricao = r->Inscricao;
        }
    }
    if (tipo == TipoNo::Trabalhador)
        RenomearTrabalhadores(r->PIS, texto);
    // Refreshes the current copy, which may be one of the records just changed.
    if (FIndiceAtual >= 0)
        FAtual = *FRegistros[FIndiceAtual];
}

void TArvore::RenomearTrabalhadores(qint64 pis, const QString& nome)
{
    // Every bond of that worker, in any company already read, shows the same name.
    for (const auto& r : FRegistros)
        if (r->EhTrabalhador() && r->PIS == pis)
            DefinirTexto(r->No, nome);
}

void TArvore::RemoverFilho(TNoArvore* no)
{
    TNoArvore* pai = no->Pai;
    const int linha = no->Linha;
    // Children after the removed row move up by one and are renumbered.
    Avisar([&](TObservadorArvore* o) { o->AntesRemover(pai, linha); });
    pai->Filhos.erase(pai->Filhos.begin() + linha);
    Renumerar(pai, linha, static_cast<int>(pai->Filhos.size()) - 1);
    Avisar([](TObservadorArvore* o) { o->DepoisRemover(); });
}

TArrArvore TArvore::RemoverRegistros(int inicio, int fim)
{
    // Records are moved out, not destroyed; the caller decides how long they live.
    TArrArvore removidos(std::make_move_iterator(FRegistros.begin() + inicio),
                         std::make_move_iterator(FRegistros.begin() + fim));
    FRegistros.erase(FRegistros.begin() + inicio, FRegistros.begin() + fim);
    // Example: removing 5 up to 8 with the current index at 10 gives 7. A current index of 6 is
    // inside the block and becomes -1.
    if (FIndiceAtual >= fim)
        FIndiceAtual -= fim - inicio;
    else if (FIndiceAtual >= inicio)
        FIndiceAtual = -1;
    return removidos;
}

void TArvore::RemoverNo(TNoArvore* no)
{
    const int i = IndiceDe(no);
    if (i < 0)
        return;
    TNoArvore* pai = no->Pai;
    // Computed before the removal, because the indexes shift afterwards.
    const bool eraAtual = FIndiceAtual >= i && FIndiceAtual < FimDoBloco(i);
    const bool trabalhador = no->Registro->EhTrabalhador();
    // The records outlive the node's removal: the view, told of it, may
    // still look at the node's children while it moves its selection.
    const TArrArvore removidos = RemoverRegistros(i, FimDoBloco(i));
    RemoverFilho(no);
    if (eraAtual) {
        // When the removed block held the selection, it moves to the parent, or is cleared when
        // the parent has no record.
        const int p = IndiceDe(pai);
        if (p >= 0)
            TornarAtual(p);
        else
            Limpar();
    } else if (FIndiceAtual >= 0) {
        FAtual = *FRegistros[FIndiceAtual];
    }
    // Only a worker affects its company's state; a change node does not.
    if (trabalhador)
        RecalcularEmpresa(pai);
}

void TArvore::RemoverAlteracoes(TNoArvore* trabalhador)
{
    if (!trabalhador)
        return;
    // Backwards, so each removal leaves the indexes of the earlier children unchanged.
    for (int k = static_cast<int>(trabalhador->Filhos.size()) - 1; k >= 0; --k)
        RemoverNo(trabalhador->Filhos[k].get());
}

void TArvore::RecalcularEmpresa(TNoArvore* empresa)
{
    // Companies only; the state follows EstadoResumo, from the summary or from the workers.
    if (empresa && empresa->Nivel == 1)
        DefinirEstado(empresa, EstadoResumo(empresa));
}

void TArvore::DefinirEstado(TNoArvore* no, int estado)
{
    // No notice when the state is unchanged.
    if (!no || !no->Registro || no->Registro->Estado == estado)
        return;
    no->Registro->Estado = estado;
    // The current copy is updated only when this record is the current one.
    if (FIndiceAtual >= 0 && FRegistros[FIndiceAtual].get() == no->Registro)
        FAtual.Estado = estado;
    Avisar([no](TObservadorArvore* o) { o->NoAlterado(no); });
}
