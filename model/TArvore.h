#pragma once

#include "db/TNegocio.h"
#include "model/TChaveVinculo.h"
#include "util/Datas.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct TRecArvore;

// What is known of a company's bonds before they are read: how many there
// are in each movement state (NULL counting as 0).
struct TResumoVinculos {
    std::vector<std::pair<int, int>> PorEstado; // state, count

    void Somar(int estado, int quantidade);
    int Contar(const QList<int>& estados) const;
    int Total() const;
};

// One node of the navigation tree. Siblings are kept in alphabetical order of
// their text, so the view never sorts and a rename moves one row only.
struct TNoArvore {
    TRecArvore* Registro = nullptr; // null only for the invisible top
    TNoArvore* Pai = nullptr;
    std::vector<std::unique_ptr<TNoArvore>> Filhos;
    QString Texto;
    QString Chave;  // Texto without case and accents: the sort key
    int Linha = 0;  // position among the siblings
    int Nivel = -1; // 0 responsible, 1 company, 2 worker, 3 name divergence
    // Set on a company whose bonds are not read yet; they are read the first
    // time something needs them (the view opening it, a search, a count of
    // its records), and it goes away then.
    std::unique_ptr<TResumoVinculos> Resumo;

    bool Lido() const { return !Resumo; }
};

// Kinds of record: "R" responsible only, "A" responsible and company, "E"
// company only, "F" worker, "C" pending name divergence.
namespace TipoNo {
inline const QString Responsavel = QStringLiteral("R");
inline const QString Ambos = QStringLiteral("A");
inline const QString Empresa = QStringLiteral("E");
inline const QString Trabalhador = QStringLiteral("F");
inline const QString Alteracao = QStringLiteral("C");
} // namespace TipoNo

// One record per node, in building order: root first, each company followed
// by its workers, each worker followed by its change records. The key is the
// bond's (PIS 0 for the root and the companies).
struct TRecArvore : TChaveVinculo {
    int Estado = 0; // workers: movement state; companies: summary; others 0
    TNoArvore* No = nullptr;
    // -1 when the bond or company has no balance account; a company's comes
    // with its bonds, when they are read.
    int SituacaoConta = -1;
    QString Tipo;
    bool Inconsistente = false; // IC_VALIDACAO_VINCULO = "S": the last registration check failed

    bool EhTrabalhador() const { return Tipo == TipoNo::Trabalhador; }
    bool EhTrabalhadorOuAlteracao() const { return EhTrabalhador() || Tipo == TipoNo::Alteracao; }
    const TChaveVinculo& ChaveVinculo() const { return *this; }
};

using TArrArvore = std::vector<std::unique_ptr<TRecArvore>>;

// Hears every structural change of the tree (the item model of the view).
// Parents are given as nodes; the invisible top stands for "no parent".
class TObservadorArvore {
public:
    virtual ~TObservadorArvore() = default;
    virtual void AntesReiniciar() = 0;
    virtual void DepoisReiniciar() = 0;
    virtual void AntesInserir(TNoArvore* pai, int primeira, int ultima) = 0;
    virtual void DepoisInserir() = 0;
    virtual void AntesRemover(TNoArvore* pai, int linha) = 0;
    virtual void DepoisRemover() = 0;
    // `destino` counts rows before the move, as Qt's beginMoveRows does.
    virtual void AntesMover(TNoArvore* pai, int origem, int destino) = 0;
    virtual void DepoisMover() = 0;
    virtual void NoAlterado(TNoArvore* no) = 0;
};

// Model of the navigation tree: the responsible party, its companies, their
// workers' bonds and pending name divergences, with their movement states.
class TArvore : public TNegocio {
public:
    using TProgresso = std::function<void()>;
    // Pictures, one per level and state.
    enum TImagem {
        ImgResponsavel = 0,
        ImgEmpresa0 = 1,     // + company state 0..2
        ImgTrabalhador0 = 4, // + worker state 0..3
        ImgAlteracao = 8,
        QuantidadeImagens = 9
    };

    explicit TArvore(TIbxUtils& banco);
    ~TArvore() override;

    void Inicializar() override;
    void Limpar() override; // forgets the current record

    // Rebuilds the root and the companies from the database, each company
    // with the count of its bonds per state; the bonds themselves are read
    // company by company when needed (CarregarEmpresa). `progresso` is called
    // once per row read. False when there is nothing to show or no
    // responsible party (ErroMontagem tells); the tree then stays as far as it
    // was built. A database failure raises EBancoDados, the tree as far as built.
    bool MontarArvore(const TProgresso& progresso = {});
    // Reads the company's bonds and hangs them under it, if not read yet. A
    // database failure raises EBancoDados and leaves the company unread.
    void CarregarEmpresa(TNoArvore* empresa);
    // Those of the companies not read yet, in one snapshot.
    void CarregarEmpresas(const std::vector<TNoArvore*>& empresas);
    // Every company not read yet, in one pass over each table.
    void CarregarTodas();
    // After a command changed movement states in the database: bonds read
    // take their stored state, companies their new summary.
    void RelerEstados();
    void Esvaziar();
    QString ErroMontagem() const { return FErroMontagem; }
    // Rows the last build read, each a call of its `progresso`: about what
    // the next build will read, for a progress bar sized beforehand.
    int LinhasUltimaMontagem() const { return FLinhasMontagem; }

    const TArrArvore& Registros() const { return FRegistros; }
    int Quantidade() const { return static_cast<int>(FRegistros.size()); }
    TNoArvore* Topo() { return &FTopo; }
    const TNoArvore* Topo() const { return &FTopo; }
    TNoArvore* Raiz() const;
    int IndiceDe(const TNoArvore* no) const;

    // The current record: its index and a copy of its fields.
    int IndiceAtual() const { return FIndiceAtual; }
    const TRecArvore& Atual() const { return FAtual; }
    bool SelecionarNo(const TNoArvore* no);
    bool LocalizarNoEmpresa(qint64 inscricao);
    bool LocalizarPrimeiroTrabalhador(int tipo, qint64 inscricao);
    bool LocalizarNoTrabalhador(int tipo, int categoria, const QString& tipoNo, TDateTime admissao, qint64 pis,
                                qint64 inscricao);
    // Walk over the records; "Árvore vazia." (ENegocio) on an empty tree.
    bool PrimeiroRegistro();
    bool ProximoRegistro();

    // Worker and change records of the company (read for it).
    int QuantidadeFilhos(TNoArvore* empresa);
    // Whether the company has workers, read or not.
    static bool TemFilhos(const TNoArvore* empresa);
    int ContarTrabalhadores(const QList<int>& estados, bool pararNoPrimeiro) const;
    int ContarTrabalhadoresDaEmpresa(const TNoArvore* no, const QList<int>& estados) const;
    int QuantidadeParticipantes() const;
    // First worker node whose state is in the set, or null; reads the company it is in.
    TNoArvore* PrimeiroTrabalhador(const QList<int>& estados);
    QString NomeEmpresaAtual() const;
    QString NomeTrabalhadorAtual() const;

    int SituacaoEmpresa(int tipo, qint64 inscricao) const;
    // Stores a bond's movement state; ENegocio "0144" when the bond is not stored.
    void GravarEstadoVinculo(const TChaveVinculo& chave, int estado);
    // Moves the company's bonds in one of the states (NULL counting as 0) to the new state.
    void GravarEstadoEmpresa(int tipo, qint64 inscricao, int novoEstado, const QList<int>& estados);

    // Keeping the tree in step with the registration screens.
    TNoArvore* IncluirNo(const TRecArvore& registro, const QString& tipo, const QString& texto, TNoArvore* pai);
    void RenomearNo(const QString& texto, const QString& tipo, TNoArvore* no);
    void RemoverNo(TNoArvore* no);
    void RecalcularEmpresa(TNoArvore* empresa);
    // Every worker node of the PIS takes the name.
    void RenomearTrabalhadores(qint64 pis, const QString& nome);
    // Removes the name-divergence nodes under a worker.
    void RemoverAlteracoes(TNoArvore* trabalhador);
    // New state of a record; its picture follows.
    void DefinirEstado(TNoArvore* no, int estado);

    static int Imagem(const TNoArvore* no);
    static QString ChaveOrdenacao(const QString& texto);

    void AdicionarObservador(TObservadorArvore* observador);
    void RemoverObservador(TObservadorArvore* observador);

private:
    class TMontagem;
    class TLeituraVinculos;

    TNoArvore FTopo;
    TArrArvore FRegistros;
    int FIndiceAtual = -1;
    TRecArvore FAtual;
    QString FErroMontagem;
    int FLinhasMontagem = 0;
    std::vector<TObservadorArvore*> FObservadores;

    bool Montar(const TProgresso& progresso);
    void ConcluirMontagem(); // company states, order and the observers' notice
    void TornarAtual(int indice);
    TNoArvore* NoEmpresa(int tipo, qint64 inscricao) const;
    // Hangs a company's worker nodes, read or made for it, and their records.
    void Pendurar(TNoArvore* empresa, std::vector<std::unique_ptr<TNoArvore>> filhos, TArrArvore registros,
                  bool ordenarRegistros);
    void ReindexarAtual(const TRecArvore* atual);
    void RelerVinculos(const std::vector<TNoArvore*>& empresas);
    // Empty: every company not read yet.
    void LerVinculos(const std::vector<TNoArvore*>& empresas);
    int FimDoBloco(int indice) const; // first index after a record's workers or changes
    static std::unique_ptr<TNoArvore> CriarNo(TNoArvore* pai, TRecArvore* registro, const QString& texto);
    static void OrdenarIrmaos(std::vector<std::unique_ptr<TNoArvore>>& irmaos);
    // Appends while building: no notice, sorted afterwards.
    TNoArvore* AnexarNo(TNoArvore* pai, std::unique_ptr<TRecArvore> registro, const QString& texto);
    TArrArvore RemoverRegistros(int inicio, int fim);
    void RemoverFilho(TNoArvore* no);
    void DefinirTexto(TNoArvore* no, const QString& texto);
    void Reposicionar(TNoArvore* no);
    static void OrdenarFilhos(TNoArvore* pai);
    void OrdenarRegistros();
    template <typename F> void Avisar(F&& f)
    {
        for (TObservadorArvore* o : FObservadores)
            f(o);
    }
};
