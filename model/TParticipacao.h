#pragma once

#include "model/TChaveVinculo.h"
#include "util/Datas.h"
#include "util/Decimal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "db/TParametro.h"

class TIbxUtils;
class TVinculo;
class TRescisao;
class TEstabelecimento;

// Why a bond is checked: the finding 0454 arises only when a company or every
// worker is marked.
enum class TOperacaoParticipacao { Participar, ParticiparEmpresa, ParticiparResp, Simulacao, Fechamento };

// What a marking of several bonds did.
struct TResultadoMarcacao {
    int Marcados = 0;
    int Recusados = 0; // their findings are stored under kind 3
};

// What the eligibility check of a bond reads besides the bond and its
// rescission row.
struct TDadosVerificacao {
    bool AlteracaoPendente = false; // a name divergence (406) not yet settled
    int Contas = 0;                 // balance accounts in situations 0 to 3
    TDateTime GravacaoPrimeiraConta = DataNula;
    bool SaldoPISSituacao2 = false; // an account of PIS situation 2 with a balance
    Decimal SomaSaldos;             // of every account
};

// What a participant's row shows of the checks it might fail, for a caller
// that already holds the participants in memory (the simulation).
struct TSinaisFalha {
    TDateTime DataAdmissao = DataNula;
    TDateTime DataMovimentacao = DataNula;
    QString CodigoMovimentacao;
    bool ValidacaoPendente = false;  // IC_VALIDACAO_VINCULO 'S'
    bool AlteracaoCadastral = false; // any registration change (a 406 not settled among them)
    bool TemRescisao = false;
    TDateTime DataDissidio = DataNula;
    Decimal SomaRescisao; // the six amounts of its rescission row
    // Recording dates of its accounts in situations 0 to 3 (null dates left
    // out), the earliest and the latest; DataNula without such an account.
    TDateTime PrimeiraGravacaoConta = DataNula, UltimaGravacaoConta = DataNula;
};

// The movement states of the bonds: marking (state 1) after the eligibility
// check, unmarking, and the withdrawal of a closing (states 2 and 3 back to
// 0). A key filter with zero parts means "every": the empty key every bond, a
// key with PIS 0 every bond of its company. Window and drav-cli share it; the
// window then brings its tree in step.
//
// Each change is one unit of work that first takes the bonds of its scope
// (another workstation changing them waits or is refused with 0600, never
// interleaved), then reads what the checks need for the whole scope in a few
// queries and decides bond by bond in memory.
class TParticipacao {
public:
    TParticipacao(TIbxUtils& banco, TDateTime dataPagamento);
    ~TParticipacao();

    // The failed checks of a loaded bond, by their message numbers in order;
    // only the first when `pararNaPrimeira`. A bond flagged inconsistent is
    // checked again first and, failing, yields that code alone.
    QStringList Verificar(TVinculo& vinculo, TOperacaoParticipacao operacao, bool pararNaPrimeira);
    // Stores the findings of a bond under kind 3 (codes not in the catalogue store nothing).
    void Registrar(TVinculo& vinculo, const QStringList& codigos);

    // One bond: the code of the first failed check, empty when it was marked
    // (or `resposta`, the answer to the account question, was No). ENegocio
    // "FE0062" without an open movement; a closed or processed bond cannot be
    // changed (ItemFechado).
    QString MarcarVinculo(const TChaveVinculo& chave, bool resposta);
    // Every open bond of a company (PIS 0 in the filter) or of every company
    // (the empty key). Findings of kind 3 are cleared first and stored;
    // without `resposta` bonds whose account situation is 3 are left alone.
    TResultadoMarcacao Marcar(const TChaveVinculo& filtro, bool resposta);
    // Bonds in state 1 of the filter go to 0; closed ones raise ItemFechado
    // for a single bond and are left alone otherwise.
    int Desmarcar(const TChaveVinculo& filtro);
    // Withdraws the closing of the filter's bonds in one unit of work: their
    // computed lines cleared, states 2 and 3 back to 0, complements
    // recomputed, registration changes deleted. The bonds withdrawn.
    int RetirarFechamento(const TChaveVinculo& filtro);
    // Checks every participant of the filter as the closing or the
    // simulation does: the failures leave the movement and their findings are
    // stored under kind 3 (cleared first), in one unit of work. The bonds
    // that failed. Only the few that might fail are read and checked; a
    // caller that knows none can (`podeFalhar` false, see PodeFalhar) has
    // the findings cleared and nothing read.
    int VerificarParticipantes(const TChaveVinculo& filtro, TOperacaoParticipacao operacao, bool podeFalhar = true);
    // Whether the participants' check would read the bond as one that might
    // fail: every bond it selects does (a few more may).
    bool PodeFalhar(const TSinaisFalha& sinais) const;

    // The bonds of the filter in state 1.
    int QuantidadeParticipantes(const TChaveVinculo& filtro);

    // The account question to ask before marking ("0416" all, "0415"/"0417"
    // a company, "0418"/"0435" a bond), empty when there is none.
    QString AvisoSituacaoConta(const TChaveVinculo& filtro);

    static const QString ItemFechado; // "O item selecionado não pode ser modificado."

private:
    class TLote;

    TIbxUtils& FBanco;
    TDateTime FDataPagamento;
    TEstabelecimento* Responsavel();
    std::unique_ptr<TEstabelecimento> FResponsavel;
    QList<TChaveVinculo> Vinculos(const TChaveVinculo& filtro, const QString& condicao, const TParametros& extras = {});
    bool ContasSemSaldoDivergentes(const TChaveVinculo& filtro);
    bool MovimentoAberto() const;
    void ExigirAbertura() const;
    // Takes the scope's bonds for this unit of work.
    void Travar(const TChaveVinculo& filtro);
    // The participants that might fail a check (alias V), with their values.
    QString CondicaoSuspeitos(TParametros& parametros) const;
    // The checks after the registration re-check, on values already read.
    QStringList Decidir(const TVinculo& v, TRescisao& rescisao, const TDadosVerificacao& dados,
                        TOperacaoParticipacao operacao, bool pararNaPrimeira) const;
    TDadosVerificacao LerDados(const TChaveVinculo& chave);
    // The checks of every bond the condition (alias V) selects, read set-wise;
    // `decidido` hears each bond's failures (empty when it passed).
    void VerificarLote(const QString& condicao, const TParametros& parametros, TOperacaoParticipacao operacao,
                       const std::function<void(const TChaveVinculo&, const QStringList&)>& decidido);
    void Registrar(const TChaveVinculo& chave, const QString& nomeTrabalhador, const QString& nomeEmpresa,
                   const QStringList& codigos);
};
