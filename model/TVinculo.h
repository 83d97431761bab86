#pragma once

#include "db/TNegocio.h"
#include "model/TChaveVinculo.h"

#include <QHash>
#include <QList>
#include <memory>
#include <unordered_map>

class TConferenciaCadastro;
class TIbxUtils;

// The answers of the two lookups of a bond's dates in its registration check,
// read once for many bonds: the first admission of each worker and the last
// complement month of each bond.
struct TDatasCadastro {
    QHash<qint64, TDateTime> PrimeiraAdmissao; // by PIS
    // yyyymm, by the bond's key (its admission day without the time)
    std::unordered_map<TChaveVinculo, int, HashChaveVinculo> UltimoComplemento;

    bool AdmissoesLidas = false;

    // Of every stored bond (no condition), or of the bonds a condition on
    // alias V selects and every bond of their workers.
    static TDatasCadastro Ler(TIbxUtils& banco, const QString& condicao = {}, const TParametros& parametros = {});
    // The last complement months alone, of every stored bond: for checks
    // that never compare a birth with the worker's admissions.
    static TDatasCadastro LerComplementos(TIbxUtils& banco);
    // Another bond of the worker admitted before this date; asked only when
    // AdmissoesLidas (a bond asks the database otherwise).
    bool AdmissaoAnterior(qint64 pis, TDateTime data) const;
    // A complement of the bond after this year and month (yyyymm).
    bool ComplementoPosterior(const TChaveVinculo& chave, int anoMes) const;
};

class TEmpresa;
class TEstabelecimento;
class TRescisao;
class TTrabalhador;

// Result of the full registration check of bonds.
struct TRetValidaCadastro {
    QString Codigo;             // code of the last failed rule of the last bond checked
    bool Inconsistente = false; // at least one inconsistency was recorded
};

// A payroll record as the admission check reads it: type, PIS and admission.
struct TRegistroAdmissao {
    int Tipo = 0;
    qint64 PIS = 0;
    TDateTime Admissao = DataNula;
};

// An employment bond: one worker's admission in one company in one category,
// with the data of the contract's end. The unit that takes part in a movement.
class TVinculo : public TNegocio {
public:
    explicit TVinculo(TIbxUtils& banco);
    ~TVinculo() override;

    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = -1; // -1: not informed
    TDateTime DataAdmissao = DataNula;
    int EstadoMovimento = 0;
    int TipoInscricaoTomador = 0;
    qint64 InscricaoTomador = 0;
    int HorasSemanais = 0;
    int AvisoPrevio = 0;
    QString ReposicaoVagas;
    QString CBO;
    QString CodigoMovimentacao;
    QString DescricaoMovimentacao;
    QString CodigoSaque;
    TDateTime DataOpcao = DataNula;
    TDateTime DataMovimentacao = DataNula;
    TDateTime DataInicioAviso = DataNula;
    bool InconsistenteCadastro = false;
    QString Banco, Agencia, Conta;

    void Inicializar() override;
    // The columns CarregarCampos reads, of the bond of `alias` and its
    // movement type: the select list and the tables, for a caller's own query.
    static QString Selecao(const QString& alias);
    static QString Origem(const QString& alias);
    void Limpar() override;
    void CarregarCampos() override;

    TChaveVinculo Chave() const;
    void DefinirChave(const TChaveVinculo& chave);

    TEmpresa* GetEmpresa();
    TTrabalhador* GetTrabalhador();
    TRescisao* GetRescisao();
    // The worker that owns this bond (set by the worker); not owned here.
    void DefinirTrabalhadorDono(TTrabalhador* trabalhador) { FTrabalhadorDono = trabalhador; }

    QString DescricaoAvisoPrevio() const;

    // Loads raise EBancoDados on a database failure. By the object's own key
    // or the given one: false when the bond is not stored.
    bool CarregarVinculo();
    bool CarregarPorChave(const TChaveVinculo& chave);
    // The bonds taking part in the movement; each part of the filter above 0
    // narrows them (the empty key: every participant).
    void CarregarParticipantes(const TChaveVinculo& filtro = TChaveVinculo());
    void CarregarTodosVinculos();

    bool ValidarCategoria(bool semRegrasFpas);
    bool ValidarCBO();
    bool ValidarMovimentacao();
    bool ValidarDataAdmissao(bool verificarTrabalhador, const QList<TRegistroAdmissao>* registros = nullptr);
    bool ValidarDataOpcao();
    bool ValidarDataMovimentacao();
    bool ValidarMovimentacaoAcordo();
    bool ValidarAvisoPrevio();
    bool ValidarDataInicioAviso();
    bool ValidarHorasSemanais();
    bool ValidarReposicaoVagas();
    bool ValidarCodigoSaque();
    bool ValidarTipoTomador();
    bool ValidarInscricaoTomador();
    // The service taker's rules on its values alone: the failed rule's code,
    // null when it passes (a reader checks these without building a bond).
    static const char* ErroTipoTomador(int tipo, qint64 inscricao);
    static const char* ErroInscricaoTomador(int tipo, qint64 inscricao);
    bool ValidarBanco();
    bool ValidarAgencia();
    bool ValidarConta();

    // Checks every loaded bond from the current row on, records findings of
    // the movement when asked, and flags each bond (GravarValidacao), all in
    // one unit of work: a failure keeps none of it and raises.
    void ValidarCadastro(bool registrarInconsistencias, TEstabelecimento* responsavel, TRetValidaCadastro& retorno);
    // The same check of the current row alone, within the caller's unit of
    // work; the failing code, empty when it passed.
    QString ValidarLinhaCadastro(bool registrarInconsistencias, TEstabelecimento* responsavel,
                                 TRetValidaCadastro& retorno);
    // While set, the worker, company and rescission of the registration
    // check come from rows read beforehand for many bonds.
    void DefinirConferencia(TConferenciaCadastro* conferencia) { FConferencia = conferencia; }
    // While set, the two date lookups alone come from these answers (a file
    // whose checks run before anything of it is stored).
    void DefinirDatas(const TDatasCadastro* datas) { FDatas = datas; }
    // Flags every bond, or this one (ENegocio 0144 when it is not stored).
    void GravarValidacao(bool todosVinculos, bool inconsistente);

    // The stored movement code of a bond, empty when there is none.
    QString CodigoMovimentacaoDe(const TChaveVinculo& chave);
    // The stored dissídio value of a bond's rescission row, zero when there is none.
    Decimal ValorDissidioDe(const TChaveVinculo& chave);

private:
    QString ConsultaBase() const { return ClausulaSelect + ClausulaFrom; }
    static const QString Ordem;
    // The first failing check of the registration, with the code on the object that failed.
    QString PrimeiraFalhaCadastro();

    std::unique_ptr<TEmpresa> FEmpresa;
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TRescisao> FRescisao;
    TTrabalhador* FTrabalhadorDono = nullptr;
    TConferenciaCadastro* FConferencia = nullptr;
    const TDatasCadastro* FDatas = nullptr;
    TColunasLidas FColunas;
};

// The registration re-check of many bonds at once: the bonds a condition on
// alias V selects, their workers, companies and rescission rows, the first
// admission of each of their workers and the last complement month of each
// bond are read in a few queries; each bond is then judged by the same rules
// in memory and its flag stored as ValidarCadastro stores it.
class TConferenciaCadastro {
public:
    TConferenciaCadastro(TIbxUtils& banco, const QString& condicao, const TParametros& parametros);
    ~TConferenciaCadastro();
    TConferenciaCadastro(const TConferenciaCadastro&) = delete;
    TConferenciaCadastro& operator=(const TConferenciaCadastro&) = delete;

    // The check of one of those bonds; the failing code, empty when it passed
    // or is none of them (a bond whose movement code is unknown is not read).
    QString Conferir(const TChaveVinculo& chave, TEstabelecimento* responsavel);

private:
    friend class TVinculo;
    void CarregarEmpresa(TEmpresa& empresa, int tipo, qint64 inscricao);
    void CarregarTrabalhador(TTrabalhador& trabalhador, const TChaveVinculo& chave);
    void CarregarRescisao(TRescisao& rescisao, const TChaveVinculo& chave);

    std::unique_ptr<TVinculo> FVinculos;
    std::unique_ptr<TClientDataSet> FEmpresas, FTrabalhadores, FRescisoes;
    QHash<QString, int> FLinhaVinculo, FLinhaEmpresa, FLinhaTrabalhador, FLinhaRescisao;
    TDatasCadastro FDatas;
};
