#pragma once

#include "model/TChaveVinculo.h"
#include "util/Datas.h"

#include <QString>
#include <QStringList>
#include <memory>

#include "db/TParametro.h"

class TIbxUtils;
class TVinculo;
class TEstabelecimento;

// Why a bond is checked: the finding 0454 arises only when a company or every
// worker is marked.
enum class TOperacaoParticipacao { Participar, ParticiparEmpresa, ParticiparResp, Simulacao, Fechamento };

// What a marking of several bonds did.
struct TResultadoMarcacao {
    int Marcados = 0;
    int Recusados = 0; // their findings are stored under kind 3
};

// The movement states of the bonds: marking (state 1) after the eligibility
// check, unmarking, and the withdrawal of a closing (states 2 and 3 back to
// 0). A key filter with zero parts means "every": the empty key every bond, a
// key with PIS 0 every bond of its company. Window and drav-cli share it; the
// window then brings its tree in step.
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

    // One bond: ENegocio "FE" + the first failed check; "0062" without an open
    // movement; a closed or processed bond cannot be changed (ItemFechado).
    // `resposta` is the answer to the account question: No marks nothing.
    void MarcarVinculo(const TChaveVinculo& chave, bool resposta);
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
    // stored under kind 3 (cleared first). The bonds that failed. One query
    // finds the few that might fail; only those are loaded and checked.
    int VerificarParticipantes(const TChaveVinculo& filtro, TOperacaoParticipacao operacao);

    // The bonds of the filter in state 1.
    int QuantidadeParticipantes(const TChaveVinculo& filtro);

    // The account question to ask before marking ("0416" all, "0415"/"0417"
    // a company, "0418" a bond), empty when there is none.
    QString AvisoSituacaoConta(const TChaveVinculo& filtro);

    static const QString ItemFechado; // "O item selecionado não pode ser modificado."

private:
    TIbxUtils& FBanco;
    TDateTime FDataPagamento;
    TEstabelecimento* Responsavel();
    std::unique_ptr<TEstabelecimento> FResponsavel;
    QList<TChaveVinculo> Vinculos(const TChaveVinculo& filtro, const QString& condicao, const TParametros& extras = {});
    void ExigirAbertura() const;
    QList<TChaveVinculo> Suspeitos(const TChaveVinculo& filtro);
};

class TArvore;

// Brings the movement states of the tree's workers and companies in step with
// the database after a participation command; one query. Main thread only.
void SincronizarEstados(TArvore& arvore, TIbxUtils& banco);
