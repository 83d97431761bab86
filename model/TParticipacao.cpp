/*
 * Decides which bonds of a movement may participate, sets their IC_ESTADO_MOVIMENTO and records
 * each refusal as a movement inconsistency. A filter key selects one bond (PIS > 0), one company
 * (Inscricao > 0) or every bond, and Condicao turns it into SQL on alias V with its parameters.
 * MarcarVinculo, Marcar, Desmarcar and RetirarFechamento each run in a TUnidadeTrabalho, lock the
 * selected bond rows first with Travar and confirm only at the end. Many bonds are checked through
 * TLote, which reads bonds, rescission rows, accounts and pending alterations in bulk and feeds
 * them to Decidir, the same rules Verificar applies to one bond after reading its data query by
 * query.
 */
#include "model/TParticipacao.h"

#include "db/ParametrosSql.h"
#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TComplementoSaldo.h"
#include "model/TContaSaldoTrabalhador.h"
#include "model/TEmpresa.h"
#include "model/TInconsistencia.h"
#include "model/TRescisao.h"
#include "model/TResponsavel.h"
#include "model/TTrabalhador.h"
#include "model/TVinculo.h"
#include "util/ENegocio.h"
#include "util/ERegraTexto.h"

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Bonds whose state is neither 2 nor 3; a null state counts as 0 and is included.
const QString Aberto = QStringLiteral("COALESCE(V.IC_ESTADO_MOVIMENTO, 0) NOT IN (2, 3)");
// An account of the bond of alias V meeting the condition (situation 3 of a column).
const QString SituacaoConta3 = QStringLiteral(
    "EXISTS (SELECT 1 FROM VTQTBG10_CONTA_EMPREGADO_FGTS C WHERE C.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND "
    "C.NU_INSCRICAO = V.NU_INSCRICAO AND C.NU_PIS = V.NU_PIS AND C.NU_CATEGORIA = V.NU_CATEGORIA AND "
    "C.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO AND %1)");

// The row of alias `a` belongs to the bond of alias V.
QString MesmoVinculo(const QString& a = QStringLiteral("X"))
{
    // Equality of the five key columns between alias a and V, e.g. MesmoVinculo("R") gives
    // R.NU_PIS = V.NU_PIS and the other four.
    return QStringLiteral("%1.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND %1.NU_INSCRICAO = V.NU_INSCRICAO AND "
                          "%1.NU_PIS = V.NU_PIS AND %1.NU_CATEGORIA = V.NU_CATEGORIA AND "
                          "%1.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO")
        .arg(a);
}

// The participants that might fail a check, in one query: a superset of the
// failures (a balance file far from the payment date is suspect whatever the
// bond's origin), so that only these few are read and checked.
// Parameters: the payment date, it plus 30 days, it again, it minus and plus 15 days.
const QString TextoSuspeitos =
    QStringLiteral("V.IC_ESTADO_MOVIMENTO = 1 AND (V.IC_VALIDACAO_VINCULO = 'S' OR V.DT_ADMISSAO_VINCULO > ? OR "
                   "V.DT_MOVIMENTACAO_VINCULO > ? OR EXISTS (SELECT 1 FROM VTQTBG05_ALTERACAO_CADASTRAL X WHERE ")
    + MesmoVinculo()
    + QStringLiteral(" AND X.NU_TIPO_ALTERACAO = 406 AND X.IC_CONFIRMACAO = 'N') OR EXISTS (SELECT 1 FROM "
                     "VTQTBG06_INFORMACAO_RESCISAO X WHERE ")
    + MesmoVinculo()
    + QStringLiteral(" AND X.DT_DISSIDIO > ?) OR (COALESCE(V.CO_MOVIMENTACAO, '') <> 'I3' AND NOT EXISTS (SELECT 1 "
                     "FROM VTQTBG06_INFORMACAO_RESCISAO X WHERE ")
    + MesmoVinculo()
    + QStringLiteral(" AND COALESCE(X.VR_REMUNERACAO_ANTERIOR_RSCSO, 0) + COALESCE(X.VR_REMUNERACAO_RESCISAO, 0) + "
                     "COALESCE(X.VR_AVISO_PREVIO, 0) + COALESCE(X.VR_SALDO_RESCISORIO, 0) + COALESCE(X.VR_DISSIDIO, 0) "
                     "+ COALESCE(X.VR_DEPOSITO_CMPLO_SALDO, 0) <> 0)) OR EXISTS (SELECT 1 FROM "
                     "VTQTBG10_CONTA_EMPREGADO_FGTS X WHERE ")
    + MesmoVinculo()
    + QStringLiteral(" AND COALESCE(X.NU_SITUACAO_CONTA_EMPREGADO, 0) IN (0, 1, 2, 3) AND (X.DT_GRAVACAO_ARQUIVO < ? "
                     "OR X.DT_GRAVACAO_ARQUIVO > ?)))");

// The bonds the check reads: those whose movement code is known.
const QString ComMovimentacao = QStringLiteral(
    "EXISTS (SELECT 1 FROM VTQTBT07_TIPO_MOVIMENTACAO TIPMOV WHERE TIPMOV.CO_MOVIMENTACAO = V.CO_MOVIMENTACAO)");

// TLote and Vinculos both visit bonds in this key order, with the admission date before the
// category.
const QString OrdemChave = QStringLiteral(
    " ORDER BY %1.NU_TIPO_INSO_EMPRA, %1.NU_INSCRICAO, %1.NU_PIS, %1.DT_ADMISSAO_VINCULO, %1.NU_CATEGORIA");

// Sets one bond's state; the parameters are the new state followed by the key's own, in the order
// TChaveVinculo::Condicao expects.
const QString GravarEstado = QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ")
    + TChaveVinculo::Condicao();

// A filter names one bond when its PIS is set and one company when its inscription is; Condicao
// checks the bond case first.
bool UmVinculo(const TChaveVinculo& filtro) { return filtro.PIS > 0; }
bool UmaEmpresa(const TChaveVinculo& filtro) { return filtro.Inscricao > 0; }

// The filter as a condition on alias V.
QString Condicao(const TChaveVinculo& filtro, TParametros& parametros)
{
    // The filter's parameters are appended after any the caller already holds, matching the order
    // of the ? in the text it returns.
    if (UmVinculo(filtro)) {
        parametros = parametros + filtro.Parametros();
        return QStringLiteral(" AND ") + TChaveVinculo::Condicao(QStringLiteral("V"));
    }
    if (UmaEmpresa(filtro)) {
        parametros = parametros + filtro.ParametrosEmpresa();
        return QStringLiteral(" AND ") + TChaveVinculo::CondicaoEmpresa(QStringLiteral("V"));
    }
    // No filter gives an empty string, so the caller's condition alone selects the bonds.
    return {};
}

// The filter in the "-1 is every" convention of the complements and computed lines.
TChaveVinculo Todos(const TChaveVinculo& filtro)
{
    // E.g. a company filter keeps its inscription but gets PIS -1, so the complements and computed
    // lines cover all its workers; no filter sets all three to -1.
    TChaveVinculo t = filtro;
    if (!UmaEmpresa(filtro))
        t.TipoInscricao = -1, t.Inscricao = -1;
    if (!UmVinculo(filtro))
        t.PIS = -1;
    return t;
}

} // namespace

const QString TParticipacao::ItemFechado = QStringLiteral("O item selecionado não pode ser modificado.");

TParticipacao::TParticipacao(TIbxUtils& banco, TDateTime dataPagamento) : FBanco(banco), FDataPagamento(dataPagamento)
{
}

TParticipacao::~TParticipacao() = default;

TEstabelecimento* TParticipacao::Responsavel()
{
    // The responsible establishment is loaded once, on first use, and reused for every finding and
    // re-check of this object.
    if (!FResponsavel) {
        auto r = std::make_unique<TResponsavel>(FBanco);
        r->CarregarResponsavel();
        FResponsavel = std::move(r);
    }
    return FResponsavel.get();
}

// The seat's date may be older than another seat's closing, which ended the
// movement: the stored opening decides.
bool TParticipacao::MovimentoAberto() const
{
    // A zero payment date means no movement without asking the database; otherwise any row in the
    // opening table counts as an open movement.
    return FDataPagamento > 0
        && !FBanco.OpenQuery(QStringLiteral("SELECT 1 FROM VTQTBG01_ABERTURA_RECOLHIMENTO"))->IsEmpty();
}

void TParticipacao::ExigirAbertura() const
{
    // Callers run this before changing any state, so a closed movement raises FE0062 with nothing
    // written.
    if (!MovimentoAberto())
        throw ENegocio::ComCodigo(QStringLiteral("FE0062"));
}

QList<TChaveVinculo> TParticipacao::Vinculos(const TChaveVinculo& filtro, const QString& condicao,
                                             const TParametros& extras)
{
    // The caller's extras come first because its condition precedes the filter's in the text.
    TParametros parametros = extras;
    const QString sql = QStringLiteral("SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, "
                                       "V.DT_ADMISSAO_VINCULO FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE ")
        + condicao + Condicao(filtro, parametros) + OrdemChave.arg(QStringLiteral("V"));
    QList<TChaveVinculo> chaves;
    auto ds = FBanco.OpenQuery(sql, parametros);
    for (ds->First(); !ds->Eof(); ds->Next())
        chaves << TChaveVinculo::Ler(*ds);
    return chaves;
}

// The rows are locked as they are read: a workstation that changed one of
// them since this unit began, or holds it now, makes this one wait and then
// fail with a conflict instead of deciding on stale states.
void TParticipacao::Travar(const TChaveVinculo& filtro)
{
    TParametros parametros;
    const QString condicao = Condicao(filtro, parametros);
    // The result is not read: the query runs only for its row locks, taken on each bond the filter
    // selects, every bond when there is no filter.
    FBanco.OpenQuery(QStringLiteral("SELECT V.NU_PIS FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE 1 = 1") + condicao
                         + QStringLiteral(" WITH LOCK"),
                     parametros);
}

// What the checks of many bonds need, read in four queries: the bonds, their
// rescission rows, their balance accounts and their pending name
// divergences. The condition selects the bonds on alias V; they are visited
// in key order.
class TParticipacao::TLote {
public:
    // Every bulk query joins its table to V under the same condition, so all four see the same
    // bonds and take the same parameters unchanged.
    TLote(TIbxUtils& banco, const QString& condicao, const TParametros& parametros)
        : FBanco(banco), FVinculo(banco), FRescisao(banco)
    {
        // Related records are not loaded per bond; the names a finding needs are read apart by
        // Nomes.
        FVinculo.CarregaRelacionados = false;
        FRescisao.CarregaRelacionados = false;
        // The rescission is tied to the lot's single TVinculo, which Proximo reloads in place for
        // each bond.
        FRescisao.DefinirVinculo(&FVinculo);
        const QString onde = QStringLiteral(" WHERE ") + condicao;
        const auto juntar = [](const QString& alias) {
            return QStringLiteral(" INNER JOIN VTQTBG04_VINCULO_EMPREGATICIO V ON ") + MesmoVinculo(alias);
        };
        // The bond itself is alias V: joining it to itself by key would cost
        // an index lookup per bond.
        FVinculo.SetDataSet(banco.OpenQuery(TVinculo::Selecao(QStringLiteral("V")) + TVinculo::Origem(QStringLiteral("V"))
                                                + onde + OrdemChave.arg(QStringLiteral("V")),
                                            parametros));
        // All rescission rows of the selected bonds in one query; the map below keeps each key's
        // record number so Proximo can jump straight to it.
        FRescisao.SetDataSet(banco.OpenQuery(QStringLiteral("SELECT R0.* FROM VTQTBG06_INFORMACAO_RESCISAO R0")
                                                 + juntar(QStringLiteral("R0")) + onde,
                                             parametros));
        TClientDataSet* r = FRescisao.GetDataSet();
        // A bond with several rescission rows keeps the last one read, since each later row
        // overwrites the map entry.
        for (r->First(); !r->Eof(); r->Next())
            FLinhaRescisao[TChaveVinculo::Ler(*r)] = r->RecNo();
        LerContas(banco, juntar(QStringLiteral("C0")) + onde, parametros);
        auto alteracoes = banco.OpenQuery(QStringLiteral("SELECT A0.NU_TIPO_INSO_EMPRA, A0.NU_INSCRICAO, A0.NU_PIS, "
                                                         "A0.NU_CATEGORIA, A0.DT_ADMISSAO_VINCULO FROM "
                                                         "VTQTBG05_ALTERACAO_CADASTRAL A0")
                                              + juntar(QStringLiteral("A0")) + onde
                                              + QStringLiteral(" AND A0.NU_TIPO_ALTERACAO = 406 AND "
                                                               "A0.IC_CONFIRMACAO = 'N'"),
                                          parametros);
        // Only whether a pending type-406 alteration exists matters, so repeated rows just set the
        // flag again.
        for (alteracoes->First(); !alteracoes->Eof(); alteracoes->Next())
            FDados[TChaveVinculo::Ler(*alteracoes)].AlteracaoPendente = true;
        // Positions on the first bond; the first call of Proximo loads it without advancing.
        FVinculo.GetDataSet()->First();
    }

    // Loads the next bond and its rescission row; false past the last.
    bool Proximo()
    {
        TClientDataSet* ds = FVinculo.GetDataSet();
        // FInicio makes the first call read the row the constructor positioned on instead of
        // skipping it.
        if (FInicio)
            FInicio = false;
        else
            ds->Next();
        if (ds->Eof())
            return false;
        FVinculo.CarregarCampos();
        FChave = FVinculo.Chave();
        const auto linha = FLinhaRescisao.find(FChave);
        if (linha == FLinhaRescisao.end()) {
            FRescisao.Inicializar(); // a bond without its row is checked on empty values
        } else {
            FRescisao.GetDataSet()->MoverPara(linha->second);
            FRescisao.CarregarCampos();
        }
        // The key is set on both paths, so an emptied rescission still carries the bond it belongs
        // to.
        FRescisao.Chave = FVinculo.Chave();
        return true;
    }

    TVinculo& Vinculo() { return FVinculo; }
    TRescisao& Rescisao() { return FRescisao; }
    // A bond with no accounts and no pending alteration has no entry and gets default data: no
    // accounts, zero sum, no flags.
    TDadosVerificacao Dados() const
    {
        const auto d = FDados.find(FChave);
        return d == FDados.end() ? TDadosVerificacao() : d->second;
    }
    // The names a finding carries, read only for a bond that fails: most
    // lots have no failure.
    const QString& NomeTrabalhador() { return Nomes().first; }
    const QString& NomeEmpresa() { return Nomes().second; }

private:
    TIbxUtils& FBanco;
    std::pair<QString, QString> FNomes; // of the bond FNomesDe
    std::optional<TChaveVinculo> FNomesDe;
    // Company names by type and inscription, kept for the whole lot since many failing bonds share
    // a company.
    std::map<std::pair<int, qint64>, QString> FEmpresas;
    TVinculo FVinculo;
    TRescisao FRescisao;
    std::unordered_map<TChaveVinculo, int, HashChaveVinculo> FLinhaRescisao;
    std::unordered_map<TChaveVinculo, TDadosVerificacao, HashChaveVinculo> FDados;
    TChaveVinculo FChave;
    bool FInicio = true;

    // Each failing bond's names by its keys: the lot's condition may no
    // longer select it (the re-check clears the flags it looks at).
    const std::pair<QString, QString>& Nomes()
    {
        // The pair is reused while the lot stays on one bond, so NomeTrabalhador followed by
        // NomeEmpresa queries once.
        if (FNomesDe && *FNomesDe == FChave)
            return FNomes;
        const auto primeiro = [&](const QString& sql, const TParametros& parametros) {
            auto ds = FBanco.OpenQuery(sql, parametros);
            // A missing employee or company gives an empty name rather than an error.
            return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
        };
        const std::pair<int, qint64> empresa{FChave.TipoInscricao, FChave.Inscricao};
        auto razao = FEmpresas.find(empresa);
        // A company not in the table is cached as an empty name too, so it is asked only once per
        // lot.
        if (razao == FEmpresas.end())
            razao = FEmpresas
                        .emplace(empresa, primeiro(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM VTQTBG02_EMPRESA WHERE ")
                                                       + TChaveVinculo::CondicaoEmpresa(),
                                                   FChave.ParametrosEmpresa()))
                        .first;
        FNomes = {primeiro(QStringLiteral("SELECT NO_EMPREGADO FROM VTQTBG03_EMPREGADO WHERE NU_PIS = ?"),
                           {Sql::Numero(FChave.PIS)}),
                  razao->second};
        FNomesDe = FChave;
        return FNomes;
    }

    // Within a bond the accounts come in the order its own query meets them
    // (storage order, through the bond index), so that "the first account" is
    // the same one: no ORDER BY, which would impose another.
    void LerContas(TIbxUtils& banco, const QString& juncao, const TParametros& parametros)
    {
        auto contas = banco.OpenQuery(
            QStringLiteral("SELECT C0.NU_TIPO_INSO_EMPRA, C0.NU_INSCRICAO, C0.NU_PIS, C0.NU_CATEGORIA, "
                           "C0.DT_ADMISSAO_VINCULO, COALESCE(C0.NU_SITUACAO_CONTA_EMPREGADO, 0) AS SITUACAO, "
                           "C0.NU_SITUACAO_PIS, C0.VR_SALDO_RESCISORIO, C0.DT_GRAVACAO_ARQUIVO FROM "
                           "VTQTBG10_CONTA_EMPREGADO_FGTS C0")
                + juncao,
            parametros);
        // Field positions are looked up once, not for every row.
        const int situacao = contas->IndiceCampo(QStringLiteral("SITUACAO"));
        const int pis = contas->IndiceCampo(QStringLiteral("NU_SITUACAO_PIS"));
        const int saldo = contas->IndiceCampo(QStringLiteral("VR_SALDO_RESCISORIO"));
        const int gravacao = contas->IndiceCampo(QStringLiteral("DT_GRAVACAO_ARQUIVO"));
        for (contas->First(); !contas->Eof(); contas->Next()) {
            TDadosVerificacao& d = FDados[TChaveVinculo::Ler(*contas)];
            const qint64 s = contas->Fields(situacao).AsInt64();
            // Only situations 0 to 3 count, and the first such account read gives the file date;
            // e.g. situations 5, 2, 1 in that order count 2 and take the date of the situation-2
            // account, since the post-increment tests the count before adding.
            if (s >= 0 && s <= 3 && d.Contas++ == 0)
                d.GravacaoPrimeiraConta = contas->Fields(gravacao).AsDateTime();
            const Decimal valor = contas->Fields(saldo).AsDecimal();
            // The PIS-situation-2 flag and the sum take every account whatever its own situation,
            // unlike the count above.
            if (!contas->Fields(pis).IsNull() && contas->Fields(pis).AsInt64() == 2 && valor > Decimal())
                d.SaldoPISSituacao2 = true;
            d.SomaSaldos += valor;
        }
    }
};

QStringList TParticipacao::Verificar(TVinculo& v, TOperacaoParticipacao operacao, bool pararNaPrimeira)
{
    // A bond flagged for registration re-validation is checked first: a failing code comes back
    // alone, and only a pass clears the flag on this object.
    if (v.InconsistenteCadastro) {
        TRetValidaCadastro r;
        v.ValidarCadastro(false, Responsavel(), r);
        if (!r.Codigo.isEmpty())
            return {r.Codigo};
        v.InconsistenteCadastro = false;
    }
    // A closed movement refuses with 0062 before any participation rule is tried.
    if (!MovimentoAberto())
        return {QStringLiteral("0062")};
    return Decidir(v, *v.GetRescisao(), LerDados(v.Chave()), operacao, pararNaPrimeira);
}

TDadosVerificacao TParticipacao::LerDados(const TChaveVinculo& chave)
{
    TDadosVerificacao d;
    // The same inputs TLote reads in bulk, here by single-bond queries: a pending unconfirmed
    // type-406 alteration, then the accounts loaded for situations 0 to 3.
    d.AlteracaoPendente = !FBanco
                               .OpenQuery(QStringLiteral("SELECT 1 FROM VTQTBG05_ALTERACAO_CADASTRAL WHERE ")
                                              + TChaveVinculo::Condicao()
                                              + QStringLiteral(" AND NU_TIPO_ALTERACAO = 406 AND IC_CONFIRMACAO = 'N'"),
                                          chave.Parametros())
                               ->IsEmpty();
    TContaSaldoTrabalhador conta(FBanco);
    conta.DefinirChave(chave);
    conta.CarregarDoVinculo({0, 1, 2, 3});
    d.Contas = conta.QuantidadeRegistros();
    if (d.Contas > 0) {
        conta.Primeiro();
        d.GravacaoPrimeiraConta = conta.DataGravacaoArquivo;
    }
    d.SaldoPISSituacao2 = conta.ExisteSaldoPISSituacao2();
    d.SomaSaldos = conta.SomaSaldos();
    return d;
}

QStringList TParticipacao::Decidir(const TVinculo& v, TRescisao& rescisao, const TDadosVerificacao& d,
                                   TOperacaoParticipacao operacao, bool pararNaPrimeira) const
{
    QStringList codigos;
    // Each failure is appended; the lambda's answer tells the rule whether to stop, so with
    // pararNaPrimeira false every rule runs and all codes come back.
    const auto falhou = [&](const QString& codigo) {
        codigos << codigo;
        return pararNaPrimeira;
    };
    // Rules run in a fixed order (0139, the rescission values' own code, 0141, 0142, 0454, 0223,
    // 0420), which decides the code returned when stopping at the first.
    if (d.AlteracaoPendente && falhou(QStringLiteral("0139")))
        return codigos;
    if (!rescisao.ValidarValores() && falhou(rescisao.CodigoErro))
        return codigos;
    if (FDataPagamento < v.DataAdmissao && falhou(QStringLiteral("0141")))
        return codigos;

    // The account rules apply only with no positive ValorDissidio, a movement code other than I3
    // and an effective balance origin starting with C or N.
    const QString origem = rescisao.OrigemSaldoEfetiva();
    if (!(rescisao.ValorDissidio > Decimal()) && v.CodigoMovimentacao != QLatin1String("I3")
        && (origem.startsWith(u'C') || origem.startsWith(u'N'))) {
        if (d.Contas > 0) {
            // Whole days either way, e.g. a file written on day 100 against payment on day 84.6
            // gives floor(15.4) = 15 and passes, while 16 days fail with 0142.
            const double dias = std::floor(std::fabs(d.GravacaoPrimeiraConta - FDataPagamento));
            if (dias > 15 && falhou(QStringLiteral("0142")))
                return codigos;
        }
        // 0454 applies only to company-wide or responsible-wide participation and only to bonds
        // still at state 0, when some account of PIS situation 2 has a balance and the stored
        // balance differs from the accounts' sum.
        const bool varios = operacao == TOperacaoParticipacao::ParticiparEmpresa
            || operacao == TOperacaoParticipacao::ParticiparResp;
        if (varios && v.EstadoMovimento == 0 && d.SaldoPISSituacao2 && rescisao.SaldoRescisorio != d.SomaSaldos
            && falhou(QStringLiteral("0454")))
            return codigos;
    }
    // A movement date more than 30 days after payment fails, e.g. payment on day 100 fails a
    // movement on day 131 but not one on day 130.
    if (FDataPagamento + 30 < v.DataMovimentacao && falhou(QStringLiteral("0223")))
        return codigos;
    // A zero dissídio date means none and never fails.
    if (rescisao.DataDissidio > 0 && rescisao.DataDissidio > FDataPagamento && falhou(QStringLiteral("0420")))
        return codigos;
    return codigos;
}

void TParticipacao::VerificarLote(const QString& condicao, const TParametros& parametros,
                                  TOperacaoParticipacao operacao,
                                  const std::function<void(const TChaveVinculo&, const QStringList&)>& decidido)
{
    // Reference rows the registration re-check asks for again and again.
    const TMemoriaReferencias referencias(FBanco);
    // The lot's bulk queries all run here, before the first bond is visited.
    TLote lote(FBanco, condicao, parametros);
    // The flagged bonds of the scope, read together when the first is met.
    std::optional<TConferenciaCadastro> conferencia;
    // The opening is read once for the whole lot instead of once per bond.
    const bool aberto = MovimentoAberto();
    while (lote.Proximo()) {
        TVinculo& v = lote.Vinculo();
        const TChaveVinculo chave = v.Chave();
        QStringList codigos;
        if (v.InconsistenteCadastro) {
            // Built on the first flagged bond, so a lot without one never reads the re-check data;
            // it covers only the lot's bonds flagged with IC_VALIDACAO_VINCULO = 'S'.
            if (!conferencia)
                conferencia.emplace(FBanco, condicao + QStringLiteral(" AND V.IC_VALIDACAO_VINCULO = 'S'"), parametros);
            if (const QString codigo = conferencia->Conferir(chave, Responsavel()); !codigo.isEmpty())
                codigos << codigo;
        }
        // A registration failure stands in place of the movement rules; a pass goes on to Decidir,
        // or to 0062 when the movement is closed.
        if (codigos.isEmpty())
            codigos = aberto ? Decidir(v, lote.Rescisao(), lote.Dados(), operacao, false)
                             : QStringList{QStringLiteral("0062")};
        // Each refused bond writes one register row per code, with names read by its key.
        if (!codigos.isEmpty())
            Registrar(chave, lote.NomeTrabalhador(), lote.NomeEmpresa(), codigos);
        // The callback sees every visited bond, with an empty list for a pass.
        decidido(chave, codigos);
    }
}

void TParticipacao::Registrar(TVinculo& v, const QStringList& codigos)
{
    // The single-bond path takes the names from the bond's loaded records.
    Registrar(v.Chave(), v.GetTrabalhador()->Nome, v.GetEmpresa()->RazaoSocial, codigos);
}

void TParticipacao::Registrar(const TChaveVinculo& chave, const QString& nomeTrabalhador, const QString& nomeEmpresa,
                              const QStringList& codigos)
{
    TEstabelecimento* r = Responsavel();
    // A responsible type of 0 or less stores empty type and inscription, while its name is stored
    // as loaded.
    const QString tipoResponsavel = r->TipoInscricao > 0 ? QString::number(r->TipoInscricao) : QString();
    const QString inscricaoResponsavel = r->TipoInscricao > 0 ? r->InscricaoFormatada() : QString();
    TInconsistencia inconsistencia(FBanco);
    // The worker's name is trimmed and upper-cased, the company's goes as given, and the admission
    // date is written ddmmyyyy, e.g. 5 March 2019 as "05032019".
    for (const QString& codigo : codigos)
        inconsistencia.IncluirMovimento(codigo, tipoResponsavel, nomeTrabalhador.trimmed().toUpper(),
                                        FormatDateTime(QStringLiteral("ddmmyyyy"), chave.DataAdmissao),
                                        QString::number(chave.Categoria), QString::number(chave.PIS), nomeEmpresa,
                                        QString::number(chave.Inscricao), QString::number(chave.TipoInscricao),
                                        r->RazaoSocial, inscricaoResponsavel);
}

QString TParticipacao::MarcarVinculo(const TChaveVinculo& chave, bool resposta)
{
    // Everything below runs in one unit confirmed only at the end; an exception skips Confirmar.
    TUnidadeTrabalho unidade(FBanco);
    // Locked before loading, so the state read below cannot be changed by another workstation
    // during this unit.
    Travar(chave);
    TVinculo v(FBanco);
    if (!v.CarregarPorChave(chave))
        throw ERegraTexto(QStringLiteral("Vínculo não encontrado."));
    // States 2 and 3 refuse with ItemFechado before the opening is checked.
    if (v.EstadoMovimento == 2 || v.EstadoMovimento == 3)
        throw ERegraTexto(ItemFechado);
    ExigirAbertura();
    // A negative answer returns an empty code once the state and opening checks have passed.
    if (!resposta)
        return {};
    const QStringList codigos = Verificar(v, TOperacaoParticipacao::Participar, true);
    // A refusal keeps what the registration re-check stored (the bond's flag).
    if (codigos.isEmpty())
        FBanco.ExecuteSQL(GravarEstado, TParametros{Sql::Numero(1)} + chave.Parametros());
    unidade.Confirmar();
    // The first refusal code, or an empty string when the bond was marked.
    return codigos.value(0);
}

TResultadoMarcacao TParticipacao::Marcar(const TChaveVinculo& filtro, bool resposta)
{
    TUnidadeTrabalho unidade(FBanco);
    Travar(filtro);
    ExigirAbertura();
    // The previous movement findings are deleted before the lot writes new ones, so the register
    // holds only this run's refusals.
    ExcluirInconsistencias(FBanco, InconsistenciaMovimento);
    QString condicao = Aberto;
    // With a negative answer, bonds with an employee account in situation 3 are left out of the
    // lot.
    if (!resposta)
        condicao += QStringLiteral(" AND NOT ") + SituacaoConta3.arg(QStringLiteral("C.NU_SITUACAO_CONTA_EMPREGADO = 3"));
    TParametros parametros;
    condicao += Condicao(filtro, parametros);
    // Any filter with an inscription checks as ParticiparEmpresa, otherwise as ParticiparResp;
    // both let rule 0454 apply.
    const TOperacaoParticipacao operacao = UmaEmpresa(filtro) ? TOperacaoParticipacao::ParticiparEmpresa
                                                              : TOperacaoParticipacao::ParticiparResp;
    TResultadoMarcacao resultado;
    std::vector<TChaveVinculo> aceitos;
    VerificarLote(condicao, parametros, operacao, [&](const TChaveVinculo& chave, const QStringList& codigos) {
        if (!codigos.isEmpty()) {
            ++resultado.Recusados;
            return;
        }
        aceitos.push_back(chave);
        ++resultado.Marcados;
    });
    // The bulk update adds ComMovimentacao to the lot's condition, so it sets state 1 only on
    // bonds whose movement code is in VTQTBT07.
    if (resultado.Recusados == 0) {
        // Every bond the check visited passed: one statement marks them all.
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO V SET V.IC_ESTADO_MOVIMENTO = 1 WHERE ")
                              + condicao + QStringLiteral(" AND ") + ComMovimentacao,
                          parametros);
    } else {
        // With refusals, accepted bonds are marked one by one, e.g. 3 passes among 5 bonds cost 3
        // updates.
        for (const TChaveVinculo& chave : aceitos)
            FBanco.ExecuteSQL(GravarEstado, TParametros{Sql::Numero(1)} + chave.Parametros());
    }
    unidade.Confirmar();
    return resultado;
}

int TParticipacao::Desmarcar(const TChaveVinculo& filtro)
{
    TUnidadeTrabalho unidade(FBanco);
    Travar(filtro);
    // Only a single-bond filter is checked for existence and closed state; a company or global
    // unmarking just resets the marked rows in scope.
    if (UmVinculo(filtro)) {
        TVinculo v(FBanco);
        if (!v.CarregarPorChave(filtro))
            throw ERegraTexto(QStringLiteral("Vínculo não encontrado."));
        if (v.EstadoMovimento == 2 || v.EstadoMovimento == 3)
            throw ERegraTexto(ItemFechado);
    }
    TParametros parametros;
    const QString condicao = Condicao(filtro, parametros);
    const auto desmarcados = static_cast<int>(
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO V SET V.IC_ESTADO_MOVIMENTO = 0 WHERE "
                                         "V.IC_ESTADO_MOVIMENTO = 1")
                              + condicao,
                          parametros));
    unidade.Confirmar();
    // The count is the rows the update changed, that is the bonds that were at state 1.
    return desmarcados;
}

int TParticipacao::RetirarFechamento(const TChaveVinculo& filtro)
{
    TUnidadeTrabalho unidade(FBanco);
    Travar(filtro);
    // Complements, computed lines and alterations use the -1 form of the filter; the bond update
    // uses the plain one.
    const TChaveVinculo t = Todos(filtro);
    // Computed values are cleared before the states are reopened.
    TRescisao(FBanco).LimparCalculo(t);
    TParametros parametros;
    const QString condicao = Condicao(filtro, parametros);
    const auto retirados = static_cast<int>(
        FBanco.ExecuteSQL(QStringLiteral("UPDATE VTQTBG04_VINCULO_EMPREGATICIO V SET V.IC_ESTADO_MOVIMENTO = 0 WHERE "
                                         "V.IC_ESTADO_MOVIMENTO IN (2, 3)")
                              + condicao,
                          parametros));
    // The complements are recomputed once their bonds are open again.
    TComplementoSaldo complementos(FBanco);
    complementos.Recalcular(t.TipoInscricao, t.Inscricao, t.PIS, t.Categoria, t.DataAdmissao);
    complementos.AtualizarTotais(t.TipoInscricao, t.Inscricao, t.PIS, t.Categoria, t.DataAdmissao);
    TAlteracaoCadastral alteracoes(FBanco);
    if (UmaEmpresa(filtro)) {
        alteracoes.TipoInscricao = QString::number(filtro.TipoInscricao);
        alteracoes.Inscricao = QString::number(filtro.Inscricao);
    }
    if (UmVinculo(filtro)) {
        alteracoes.PIS = QString::number(filtro.PIS);
        alteracoes.Categoria = QString::number(filtro.Categoria);
        alteracoes.DataAdmissao = filtro.DataAdmissao;
    }
    // Excluir gets true only when the filter has no inscription.
    alteracoes.Excluir(!UmaEmpresa(filtro));
    unidade.Confirmar();
    return retirados;
}

QString TParticipacao::CondicaoSuspeitos(TParametros& parametros) const
{
    // With the movement closed every marked bond is a suspect, since VerificarLote then refuses
    // each with 0062.
    if (!MovimentoAberto())
        return QStringLiteral("V.IC_ESTADO_MOVIMENTO = 1");
    // Cut to whole days, then the five dates in the order of the ? in TextoSuspeitos, e.g. payment
    // on day 100 gives 100, 130, 100, 85, 115.
    const TDateTime pagamento = std::floor(FDataPagamento);
    parametros = parametros
        + TParametros{Sql::Data(pagamento), Sql::Data(pagamento + 30), Sql::Data(pagamento), Sql::Data(pagamento - 15),
                      Sql::Data(pagamento + 15)};
    return TextoSuspeitos;
}

// TextoSuspeitos on values in memory; a movement that is not open makes
// every participant a suspect, which the caller tells by its own reading.
bool TParticipacao::PodeFalhar(const TSinaisFalha& v) const
{
    const TDateTime pagamento = std::floor(FDataPagamento);
    // No rescission row, or one whose values sum to zero, counts as no values.
    const bool semValores = !v.TemRescisao || v.SomaRescisao.Sinal() == 0;
    // The window fails when the first account was written before payment minus 15 or the last
    // after payment plus 15, e.g. with payment on day 100, days 86 and 114 pass and day 84 fails.
    const bool contaForaDaJanela = v.PrimeiraGravacaoConta != DataNula
        && (v.PrimeiraGravacaoConta < pagamento - 15 || v.UltimaGravacaoConta > pagamento + 15);
    return v.ValidacaoPendente || v.DataAdmissao > pagamento || v.DataMovimentacao > pagamento + 30
        || v.AlteracaoCadastral || (v.TemRescisao && v.DataDissidio > pagamento)
        || (v.CodigoMovimentacao != QLatin1String("I3") && semValores) || contaForaDaJanela;
}

int TParticipacao::VerificarParticipantes(const TChaveVinculo& filtro, TOperacaoParticipacao operacao, bool podeFalhar)
{
    TUnidadeTrabalho unidade(FBanco);
    ExcluirInconsistencias(FBanco, InconsistenciaMovimento);
    // A caller that knows no participant can fail still gets the old findings deleted, and 0 back.
    if (!podeFalhar) {
        unidade.Confirmar();
        return 0;
    }
    TParametros parametros;
    QString condicao = CondicaoSuspeitos(parametros);
    condicao += Condicao(filtro, parametros);
    int falhas = 0;
    VerificarLote(condicao, parametros, operacao, [&](const TChaveVinculo& chave, const QStringList& codigos) {
        if (codigos.isEmpty())
            return;
        // A failing bond goes back to state 0, leaving the participants.
        FBanco.ExecuteSQL(GravarEstado, TParametros{Sql::Numero(0)} + chave.Parametros());
        ++falhas;
    });
    unidade.Confirmar();
    return falhas;
}

int TParticipacao::QuantidadeParticipantes(const TChaveVinculo& filtro)
{
    TParametros parametros;
    const QString condicao = Condicao(filtro, parametros);
    // Counts the bonds at state 1 within the filter.
    return static_cast<int>(FBanco
                                .OpenQuery(QStringLiteral("SELECT COUNT(*) FROM VTQTBG04_VINCULO_EMPREGATICIO V WHERE "
                                                          "V.IC_ESTADO_MOVIMENTO = 1")
                                               + condicao,
                                           parametros)
                                ->Fields(0)
                                .AsInt64());
}

// A bond with a fine (not "I3") whose balance came from the accounts or from
// none, whose accounts hold no balance above 0 and whose stored balance is
// not their sum.
bool TParticipacao::ContasSemSaldoDivergentes(const TChaveVinculo& filtro)
{
    const QString contas = QStringLiteral("FROM VTQTBG10_CONTA_EMPREGADO_FGTS C WHERE ")
        + MesmoVinculo(QStringLiteral("C"));
    const QString condicao =
        QStringLiteral("EXISTS (SELECT 1 ") + contas + QStringLiteral(") AND NOT EXISTS (SELECT 1 ") + contas
        + QStringLiteral(
            " AND C.VR_SALDO_RESCISORIO > 0) AND COALESCE(V.CO_MOVIMENTACAO, '') <> ? AND EXISTS (SELECT 1 "
            "FROM VTQTBG06_INFORMACAO_RESCISAO R WHERE ")
        + MesmoVinculo(QStringLiteral("R"))
        + QStringLiteral(" AND R.IC_ORIGEM_SALDO_RESCISORIO IN (?, ?) AND COALESCE(R.VR_SALDO_RESCISORIO, 0) <> "
                         "(SELECT COALESCE(SUM(C.VR_SALDO_RESCISORIO), 0) ")
        + contas + QStringLiteral("))");
    // Parameters follow the order of the ? in the condition: I3 for the movement code, then C and
    // N for the balance origin.
    return !Vinculos(filtro, condicao,
                     {Sql::TextoLiteral(QStringLiteral("I3")), Sql::TextoLiteral(QStringLiteral("C")),
                      Sql::TextoLiteral(QStringLiteral("N"))})
                .isEmpty();
}

QString TParticipacao::AvisoSituacaoConta(const TChaveVinculo& filtro)
{
    const QString empregado = SituacaoConta3.arg(QStringLiteral("C.NU_SITUACAO_CONTA_EMPREGADO = 3"));
    const QString empresa = SituacaoConta3.arg(QStringLiteral("C.NU_SITUACAO_CONTA_EMPRESA = 3"));
    // Single bond: an employee account in situation 3 gives 0418 first, otherwise a divergent
    // balance with no positive account balance gives 0435.
    if (UmVinculo(filtro)) {
        if (!Vinculos(filtro, empregado).isEmpty())
            return QStringLiteral("0418");
        return ContasSemSaldoDivergentes(filtro) ? QStringLiteral("0435") : QString();
    }
    // Company: a company account in situation 3 on any of its bonds, open or not, gives 0415;
    // otherwise an open bond with an employee account in situation 3 gives 0417.
    if (UmaEmpresa(filtro)) {
        if (!Vinculos(filtro, empresa).isEmpty())
            return QStringLiteral("0415");
        return Vinculos(filtro, Aberto + QStringLiteral(" AND ") + empregado).isEmpty() ? QString()
                                                                                        : QStringLiteral("0417");
    }
    // One look at each bond's accounts for either situation.
    const QString qualquer = SituacaoConta3.arg(
        QStringLiteral("(C.NU_SITUACAO_CONTA_EMPREGADO = 3 OR C.NU_SITUACAO_CONTA_EMPRESA = 3)"));
    // No filter: any open bond with either situation gives 0416.
    return Vinculos(filtro, Aberto + QStringLiteral(" AND ") + qualquer).isEmpty()
        ? QString()
        : QStringLiteral("0416");
}
