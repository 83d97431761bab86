#include "model/TArvore.h"

#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "util/ENegocio.h"
#include "util/Exception.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

bool Precede(const TNoArvore& a, const TNoArvore& b)
{
    const int c = QString::compare(a.Chave, b.Chave);
    return c != 0 ? c < 0 : a.Texto < b.Texto;
}

bool MesmoDia(TDateTime a, TDateTime b) { return std::floor(a) == std::floor(b); }

bool Contem(const QList<int>& estados, int estado) { return estados.contains(estado); }

bool EhDescendente(const TNoArvore* no, const TNoArvore* ancestral)
{
    for (const TNoArvore* p = no ? no->Pai : nullptr; p; p = p->Pai)
        if (p == ancestral)
            return true;
    return false;
}

void Renumerar(TNoArvore* pai, int de, int ate)
{
    for (int i = de; i <= ate && i < static_cast<int>(pai->Filhos.size()); ++i)
        pai->Filhos[i]->Linha = i;
}

// The company summary: 1 when a worker takes part; 2 when every worker is
// closed or processed; 0 otherwise. States outside 0-3 are not counted.
int EstadoResumo(const TNoArvore* empresa)
{
    bool algum = false, aberto = false;
    for (const auto& filho : empresa->Filhos) {
        const TRecArvore* r = filho->Registro;
        if (!r->EhTrabalhador() || r->Estado < 0 || r->Estado > 3)
            continue;
        if (r->Estado == 1)
            return 1;
        algum = true;
        aberto = aberto || r->Estado == 0;
    }
    return algum && !aberto ? 2 : 0;
}

// One row per company, bond and balance account, grouped by company and bond;
// the nodes are sorted by name afterwards, so the query needs no text order.
const QString ConsultaMontagem = QStringLiteral(
    "SELECT E.NU_TIPO_INSO_EMPRA, E.NU_INSCRICAO, E.NO_RAZAO_SOCIAL, COALESCE(V.NU_PIS, 0) AS NU_PIS, "
    "T.NO_EMPREGADO, COALESCE(V.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO, E.IC_ESTADO_EMPRESA, "
    "V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, V.IC_VALIDACAO_VINCULO, C.NO_EMPREGADO AS NO_EMPREGADO_ALT_CAD, "
    "CASE WHEN C.NU_PIS IS NULL THEN -1 ELSE COALESCE(C.NU_SITUACAO_CONTA_EMPRESA, 0) END "
    "AS NU_SITUACAO_CONTA_EMPRESA, "
    "CASE WHEN C.NU_PIS IS NULL THEN -1 ELSE COALESCE(C.NU_SITUACAO_CONTA_EMPREGADO, 0) END "
    "AS NU_SITUACAO_CONTA_EMPREGADO, "
    "CASE WHEN C.NU_PIS IS NULL THEN 'S' WHEN EXISTS (SELECT 1 FROM VTQTBG05_ALTERACAO_CADASTRAL A "
    "WHERE A.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND A.NU_INSCRICAO = V.NU_INSCRICAO "
    "AND A.NU_PIS = V.NU_PIS AND A.NU_CATEGORIA = V.NU_CATEGORIA "
    "AND A.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO AND A.NU_TIPO_ALTERACAO = 406 "
    "AND A.IC_CONFIRMACAO = 'N' AND A.NU_EMPREGADO_VORNA_ALT_CDSTL = C.NU_EMPREGADO_VORNA) "
    "THEN 'N' ELSE 'S' END AS IC_CONFIRMACAO "
    "FROM VTQTBG02_EMPRESA E "
    "LEFT JOIN VTQTBG04_VINCULO_EMPREGATICIO V ON V.NU_TIPO_INSO_EMPRA = E.NU_TIPO_INSO_EMPRA "
    "AND V.NU_INSCRICAO = E.NU_INSCRICAO "
    "LEFT JOIN VTQTBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS "
    "LEFT JOIN VTQTBG10_CONTA_EMPREGADO_FGTS C ON C.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA "
    "AND C.NU_INSCRICAO = V.NU_INSCRICAO AND C.NU_PIS = V.NU_PIS AND C.NU_CATEGORIA = V.NU_CATEGORIA "
    "AND C.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO "
    "ORDER BY 1, 2, 4, 8, 9, 13");

} // namespace

// One pass over the rows of the building query.
class TArvore::TMontagem {
public:
    TMontagem(TArvore& arvore, TClientDataSet& ds) : A(arvore), D(ds)
    {
        for (const char* nome :
             {"NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NO_RAZAO_SOCIAL", "NU_PIS", "NO_EMPREGADO", "IC_ESTADO_MOVIMENTO",
              "IC_ESTADO_EMPRESA", "NU_CATEGORIA", "DT_ADMISSAO_VINCULO", "IC_VALIDACAO_VINCULO",
              "NO_EMPREGADO_ALT_CAD", "NU_SITUACAO_CONTA_EMPRESA", "NU_SITUACAO_CONTA_EMPREGADO", "IC_CONFIRMACAO"})
            FCol.push_back(D.IndiceCampo(QLatin1String(nome)));
    }

    // False when there is neither a responsible party nor one that is also a company.
    bool AdicionarRaiz()
    {
        int linha = -1;
        for (const QString& estado : {TipoNo::Responsavel, TipoNo::Ambos}) {
            for (D.First(); linha < 0 && !D.Eof(); D.Next())
                if (Texto(EstadoEmpresa) == estado)
                    linha = D.RecNo();
            if (linha >= 0)
                break;
        }
        if (linha < 0)
            return false;
        D.MoverPara(linha);
        FRaiz = Anexar(A.Topo(), RegistroEmpresa(Texto(EstadoEmpresa)), Texto(RazaoSocial));
        FRaiz->Registro->SituacaoConta = -1;
        return true;
    }

    void Percorrer(const TProgresso& progresso)
    {
        for (D.First(); !D.Eof(); D.Next()) {
            if (progresso)
                progresso();
            Linha();
        }
    }

private:
    enum Coluna {
        Tipo,
        Inscricao,
        RazaoSocial,
        PIS,
        NomeEmpregado,
        EstadoMovimento,
        EstadoEmpresa,
        Categoria,
        Admissao,
        Validacao,
        NomeAlteracao,
        SituacaoEmpresa,
        SituacaoEmpregado,
        Confirmacao
    };
    TArvore& A;
    TClientDataSet& D;
    std::vector<int> FCol;
    TNoArvore* FRaiz = nullptr;
    TNoArvore* FEmpresa = nullptr;
    TNoArvore* FTrabalhador = nullptr;
    bool FTemEmpresa = false;
    int FTipo = 0;
    qint64 FInscricao = 0;
    TChaveVinculo FVinculo;

    TField Campo(Coluna c) const { return D.Fields(FCol[c]); }
    QString Texto(Coluna c) const { return Campo(c).AsString().trimmed(); }
    qint64 Numero(Coluna c) const { return Campo(c).AsInt64(); }

    void Linha()
    {
        const int tipo = static_cast<int>(Numero(Tipo));
        const qint64 inscricao = Numero(Inscricao);
        const TChaveVinculo vinculo{tipo, inscricao, Numero(PIS), static_cast<int>(Numero(Categoria)),
                                    Campo(Admissao).AsDateTime()};
        if (!FTemEmpresa || tipo != FTipo || inscricao != FInscricao) {
            FTemEmpresa = true;
            FTipo = tipo;
            FInscricao = inscricao;
            FTrabalhador = nullptr;
            const QString estado = Texto(EstadoEmpresa);
            FEmpresa = estado == TipoNo::Ambos || estado == TipoNo::Empresa
                ? Anexar(FRaiz, RegistroEmpresa(estado), Texto(RazaoSocial))
                : nullptr;
        } else if (FTrabalhador && MesmoVinculo(vinculo)) {
            AdicionarAlteracao();
            return;
        }
        if (!FEmpresa)
            return;
        // The company's accounts all carry its situation; a worker without
        // one must not hide it.
        if (FEmpresa->Registro->SituacaoConta < 0)
            FEmpresa->Registro->SituacaoConta = static_cast<int>(Numero(SituacaoEmpresa));
        if (vinculo.PIS != 0)
            AdicionarTrabalhador(vinculo);
    }

    bool MesmoVinculo(const TChaveVinculo& v) const
    {
        return v.PIS == FVinculo.PIS && v.Categoria == FVinculo.Categoria
            && MesmoDia(v.DataAdmissao, FVinculo.DataAdmissao);
    }

    std::unique_ptr<TRecArvore> RegistroEmpresa(const QString& tipo) const
    {
        auto r = std::make_unique<TRecArvore>();
        r->TipoInscricao = static_cast<int>(Numero(Tipo));
        r->Inscricao = Numero(Inscricao);
        r->Tipo = tipo;
        r->SituacaoConta = static_cast<int>(Numero(SituacaoEmpresa));
        return r;
    }

    std::unique_ptr<TRecArvore> RegistroVinculo(const TChaveVinculo& v, const QString& tipo) const
    {
        auto r = std::make_unique<TRecArvore>();
        static_cast<TChaveVinculo&>(*r) = v;
        r->Tipo = tipo;
        r->SituacaoConta = static_cast<int>(Numero(SituacaoEmpregado));
        return r;
    }

    void AdicionarTrabalhador(const TChaveVinculo& v)
    {
        auto r = RegistroVinculo(v, TipoNo::Trabalhador);
        r->Estado = static_cast<int>(Numero(EstadoMovimento));
        r->Inconsistente = Texto(Validacao) == QLatin1String("S");
        FTrabalhador = Anexar(FEmpresa, std::move(r), Texto(NomeEmpregado));
        FVinculo = v;
        AdicionarAlteracao();
    }

    void AdicionarAlteracao()
    {
        if (Texto(Confirmacao) != QLatin1String("N"))
            return;
        Anexar(FTrabalhador, RegistroVinculo(FVinculo, TipoNo::Alteracao), Texto(NomeAlteracao));
    }

    TNoArvore* Anexar(TNoArvore* pai, std::unique_ptr<TRecArvore> registro, const QString& texto)
    {
        return A.AnexarNo(pai, std::move(registro), texto);
    }
};

TArvore::TArvore(TIbxUtils& banco) : TNegocio(banco) { FTopo.Nivel = -1; }

TArvore::~TArvore() = default;

void TArvore::Inicializar() { Esvaziar(); }

void TArvore::Limpar()
{
    FIndiceAtual = -1;
    FAtual = TRecArvore();
}

void TArvore::AdicionarObservador(TObservadorArvore* observador) { FObservadores.push_back(observador); }

void TArvore::RemoverObservador(TObservadorArvore* observador) { std::erase(FObservadores, observador); }

void TArvore::Esvaziar()
{
    Avisar([](TObservadorArvore* o) { o->AntesReiniciar(); });
    FTopo.Filhos.clear();
    FRegistros.clear();
    Limpar();
    Avisar([](TObservadorArvore* o) { o->DepoisReiniciar(); });
}

bool TArvore::MontarArvore(const TProgresso& progresso)
{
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
    auto ds = Utils->OpenQuery(ConsultaMontagem);
    if (ds->IsEmpty())
        return false;
    FRegistros.reserve(ds->RecordCount() + 1);
    TMontagem montagem(*this, *ds);
    if (!montagem.AdicionarRaiz()) {
        FErroMontagem = QStringLiteral("Não existe responsável cadastrado.");
        return false;
    }
    montagem.Percorrer(progresso);
    return true;
}

void TArvore::ConcluirMontagem()
{
    // Company pictures come from their workers, exactly as RecalcularEmpresa does.
    if (TNoArvore* raiz = Raiz())
        for (auto& empresa : raiz->Filhos)
            empresa->Registro->Estado = EstadoResumo(empresa.get());
    OrdenarFilhos(&FTopo);
    OrdenarRegistros();
    Avisar([](TObservadorArvore* o) { o->DepoisReiniciar(); });
}

// Records follow the nodes: root, then each company in alphabetical order
// followed by its workers in alphabetical order, each followed by its changes.
void TArvore::OrdenarRegistros()
{
    // Records move between owners, never through raw pointers: nothing leaks
    // whatever fails on the way.
    std::unordered_map<const TRecArvore*, size_t> posicao;
    posicao.reserve(FRegistros.size());
    for (size_t i = 0; i < FRegistros.size(); ++i)
        posicao.emplace(FRegistros[i].get(), i);
    TArrArvore ordenados;
    ordenados.reserve(FRegistros.size());
    std::vector<const TNoArvore*> pilha{&FTopo};
    while (!pilha.empty()) {
        const TNoArvore* no = pilha.back();
        pilha.pop_back();
        if (no->Registro)
            ordenados.push_back(std::move(FRegistros[posicao.at(no->Registro)]));
        for (auto f = no->Filhos.rbegin(); f != no->Filhos.rend(); ++f)
            pilha.push_back(f->get());
    }
    for (auto& r : FRegistros)
        if (r)
            ordenados.push_back(std::move(r));
    FRegistros = std::move(ordenados);
}

std::unique_ptr<TNoArvore> TArvore::CriarNo(TNoArvore* pai, TRecArvore* registro, const QString& texto)
{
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
    no->Linha = static_cast<int>(pai->Filhos.size());
    pai->Filhos.push_back(std::move(no));
    return pai->Filhos.back().get();
}

void TArvore::OrdenarFilhos(TNoArvore* pai)
{
    auto& f = pai->Filhos;
    auto menor = [](const std::unique_ptr<TNoArvore>& a, const std::unique_ptr<TNoArvore>& b) {
        return Precede(*a, *b);
    };
    if (!std::is_sorted(f.begin(), f.end(), menor))
        std::stable_sort(f.begin(), f.end(), menor);
    Renumerar(pai, 0, static_cast<int>(f.size()) - 1);
    for (auto& filho : f)
        if (!filho->Filhos.empty())
            OrdenarFilhos(filho.get());
}

QString TArvore::ChaveOrdenacao(const QString& texto)
{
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

TNoArvore* TArvore::Raiz() const { return FTopo.Filhos.empty() ? nullptr : FTopo.Filhos.front().get(); }

int TArvore::IndiceDe(const TNoArvore* no) const
{
    if (!no || !no->Registro)
        return -1;
    for (int i = 0; i < Quantidade(); ++i)
        if (FRegistros[i].get() == no->Registro)
            return i;
    return -1;
}

void TArvore::TornarAtual(int indice)
{
    FIndiceAtual = indice;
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
    for (int i = 1; i < Quantidade(); ++i) {
        const TRecArvore& r = *FRegistros[i];
        if ((r.Tipo == TipoNo::Empresa || r.Tipo == TipoNo::Ambos) && r.Inscricao == inscricao && r.PIS == 0) {
            TornarAtual(i);
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarPrimeiroTrabalhador(int tipo, qint64 inscricao)
{
    for (int i = 0; i < Quantidade(); ++i) {
        const TRecArvore& r = *FRegistros[i];
        if (r.EhTrabalhadorOuAlteracao() && r.TipoInscricao == tipo && r.Inscricao == inscricao) {
            TornarAtual(i);
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarNoTrabalhador(int tipo, int categoria, const QString& tipoNo, TDateTime admissao, qint64 pis,
                                     qint64 inscricao)
{
    for (int i = 0; i < Quantidade(); ++i) {
        const TRecArvore& r = *FRegistros[i];
        if (r.Tipo == tipoNo && r.TipoInscricao == tipo && r.Inscricao == inscricao && r.PIS == pis
            && r.Categoria == categoria && MesmoDia(r.DataAdmissao, admissao)) {
            TornarAtual(i);
            return true;
        }
    }
    return false;
}

bool TArvore::PrimeiroRegistro()
{
    if (FRegistros.empty())
        throw ENegocio(QStringLiteral("Árvore vazia."));
    TornarAtual(0);
    return true;
}

bool TArvore::ProximoRegistro()
{
    if (FRegistros.empty())
        throw ENegocio(QStringLiteral("Árvore vazia."));
    if (FIndiceAtual + 1 >= Quantidade())
        return false;
    TornarAtual(FIndiceAtual + 1);
    return true;
}

int TArvore::FimDoBloco(int indice) const
{
    const TNoArvore* no = FRegistros[indice]->No;
    int j = indice + 1;
    while (j < Quantidade() && EhDescendente(FRegistros[j]->No, no))
        ++j;
    return j;
}

int TArvore::QuantidadeFilhos(const TNoArvore* empresa) const
{
    const int i = IndiceDe(empresa);
    return i < 0 ? 0 : FimDoBloco(i) - i - 1;
}

// Change records carry state 0 by definition and are not workers: the state
// counts look at workers only.
int TArvore::ContarTrabalhadores(const QList<int>& estados, bool pararNoPrimeiro) const
{
    int n = 0;
    for (const auto& r : FRegistros) {
        if (r->EhTrabalhador() && Contem(estados, r->Estado)) {
            ++n;
            if (pararNoPrimeiro)
                break;
        }
    }
    return n;
}

int TArvore::ContarTrabalhadoresDaEmpresa(const TNoArvore* no, const QList<int>& estados) const
{
    const int i = IndiceDe(no);
    if (i < 0)
        return 0;
    int n = 0;
    for (int j = i + 1, fim = FimDoBloco(i); j < fim; ++j)
        if (FRegistros[j]->EhTrabalhador() && Contem(estados, FRegistros[j]->Estado))
            ++n;
    return n;
}

int TArvore::QuantidadeParticipantes() const { return ContarTrabalhadores({1}, false); }

TNoArvore* TArvore::PrimeiroTrabalhador(const QList<int>& estados) const
{
    for (const auto& r : FRegistros)
        if (r->EhTrabalhador() && Contem(estados, r->Estado))
            return r->No;
    return nullptr;
}

QString TArvore::NomeEmpresaAtual() const
{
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
    auto ds = Utils->OpenQuery(QStringLiteral("SELECT COALESCE(IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO "
                                              "FROM VTQTBG04_VINCULO_EMPREGATICIO WHERE ")
                                   + TChaveVinculo::CondicaoEmpresa()
                                   + QStringLiteral(" AND COALESCE(IC_ESTADO_MOVIMENTO, 0) IN (0, 1, 2, 3)"),
                               TChaveVinculo{tipo, inscricao}.ParametrosEmpresa());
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
    Utils->ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ")
                          + TChaveVinculo::CondicaoEmpresa()
                          + QStringLiteral(" AND COALESCE(IC_ESTADO_MOVIMENTO, 0) IN (%1)").arg(marcas),
                      parametros);
}

TNoArvore* TArvore::IncluirNo(const TRecArvore& registro, const QString& tipo, const QString& texto, TNoArvore* pai)
{
    if (!pai)
        pai = &FTopo;
    int indice = 0;
    if (pai != &FTopo) {
        const int i = IndiceDe(pai);
        indice = pai->Nivel == 0 ? Quantidade() : FimDoBloco(i);
    }
    auto r = std::make_unique<TRecArvore>(registro);
    r->Tipo = tipo;
    auto no = CriarNo(pai, r.get(), texto);
    TNoArvore* novo = no.get();

    auto& irmaos = pai->Filhos;
    const int linha = static_cast<int>(
        std::upper_bound(irmaos.begin(), irmaos.end(), novo,
                         [](const TNoArvore* x, const std::unique_ptr<TNoArvore>& y) { return Precede(*x, *y); })
        - irmaos.begin());
    Avisar([&](TObservadorArvore* o) { o->AntesInserir(pai, linha); });
    irmaos.insert(irmaos.begin() + linha, std::move(no));
    Renumerar(pai, linha, static_cast<int>(irmaos.size()) - 1);
    FRegistros.insert(FRegistros.begin() + indice, std::move(r));
    if (FIndiceAtual >= indice)
        ++FIndiceAtual;
    Avisar([](TObservadorArvore* o) { o->DepoisInserir(); });

    if (novo->Registro->EhTrabalhador())
        RenomearTrabalhadores(novo->Registro->PIS, texto);
    return novo;
}

void TArvore::DefinirTexto(TNoArvore* no, const QString& texto)
{
    if (no->Texto == texto)
        return;
    no->Texto = texto;
    no->Chave = ChaveOrdenacao(texto);
    Avisar([no](TObservadorArvore* o) { o->NoAlterado(no); });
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
    if (de > 0 && Precede(*no, *irmaos[de - 1]))
        destino = static_cast<int>(std::upper_bound(irmaos.begin(), irmaos.begin() + de, no, antesDe) - irmaos.begin());
    else if (de + 1 < n && Precede(*irmaos[de + 1], *no))
        destino = static_cast<int>(std::upper_bound(irmaos.begin() + de + 1, irmaos.end(), no, antesDe)
                                   - irmaos.begin());
    if (destino == de || destino == de + 1)
        return;
    Avisar([&](TObservadorArvore* o) { o->AntesMover(pai, de, destino); });
    auto proprio = std::move(irmaos[de]);
    irmaos.erase(irmaos.begin() + de);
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
    if (no->Nivel <= 1 && !tipo.isEmpty())
        r->Tipo = tipo;
    DefinirTexto(no, texto);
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
        for (int j = i + 1, fim = FimDoBloco(i); j < fim; ++j) {
            FRegistros[j]->TipoInscricao = r->TipoInscricao;
            FRegistros[j]->Inscricao = r->Inscricao;
        }
    }
    if (tipo == TipoNo::Trabalhador)
        RenomearTrabalhadores(r->PIS, texto);
    if (FIndiceAtual >= 0)
        FAtual = *FRegistros[FIndiceAtual];
}

void TArvore::RenomearTrabalhadores(qint64 pis, const QString& nome)
{
    for (const auto& r : FRegistros)
        if (r->EhTrabalhador() && r->PIS == pis)
            DefinirTexto(r->No, nome);
}

void TArvore::RemoverFilho(TNoArvore* no)
{
    TNoArvore* pai = no->Pai;
    const int linha = no->Linha;
    Avisar([&](TObservadorArvore* o) { o->AntesRemover(pai, linha); });
    pai->Filhos.erase(pai->Filhos.begin() + linha);
    Renumerar(pai, linha, static_cast<int>(pai->Filhos.size()) - 1);
    Avisar([](TObservadorArvore* o) { o->DepoisRemover(); });
}

void TArvore::RemoverRegistros(int inicio, int fim)
{
    FRegistros.erase(FRegistros.begin() + inicio, FRegistros.begin() + fim);
    if (FIndiceAtual >= fim)
        FIndiceAtual -= fim - inicio;
    else if (FIndiceAtual >= inicio)
        FIndiceAtual = -1;
}

void TArvore::RemoverNo(TNoArvore* no)
{
    const int i = IndiceDe(no);
    if (i < 0)
        return;
    TNoArvore* pai = no->Pai;
    const bool eraAtual = FIndiceAtual >= i && FIndiceAtual < FimDoBloco(i);
    const bool trabalhador = no->Registro->EhTrabalhador();
    RemoverRegistros(i, FimDoBloco(i));
    RemoverFilho(no);
    if (eraAtual) {
        const int p = IndiceDe(pai);
        if (p >= 0)
            TornarAtual(p);
        else
            Limpar();
    } else if (FIndiceAtual >= 0) {
        FAtual = *FRegistros[FIndiceAtual];
    }
    if (trabalhador)
        RecalcularEmpresa(pai);
}

void TArvore::RemoverAlteracoes(TNoArvore* trabalhador)
{
    if (!trabalhador)
        return;
    for (int k = static_cast<int>(trabalhador->Filhos.size()) - 1; k >= 0; --k)
        RemoverNo(trabalhador->Filhos[k].get());
}

void TArvore::RecalcularEmpresa(TNoArvore* empresa)
{
    if (empresa && empresa->Nivel == 1)
        DefinirEstado(empresa, EstadoResumo(empresa));
}

void TArvore::DefinirEstado(TNoArvore* no, int estado)
{
    if (!no || !no->Registro || no->Registro->Estado == estado)
        return;
    no->Registro->Estado = estado;
    if (FIndiceAtual >= 0 && FRegistros[FIndiceAtual].get() == no->Registro)
        FAtual.Estado = estado;
    Avisar([no](TObservadorArvore* o) { o->NoAlterado(no); });
}
