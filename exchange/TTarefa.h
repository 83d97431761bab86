#pragma once

#include "util/TControleTarefa.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class TArvore;
class TIbxUtils;
class TTarefa;

// The kinds of background job; the numbers are the ones the windows use.
enum class TModoTarefa { Folha = 1, Saldo = 2, Chave = 3, Guias = 4, Rescisorio = 6 };

// Where a load's file comes from: a file received from the mailbox (its
// bytes), a file on disk, or the fixed local file of the mode, which the loader
// opens itself.
struct TOrigemCarga {
    QString Nome;        // the file's name, or its path on disk
    QByteArray Conteudo; // the received bytes; empty for a file on disk or the local file
    QString DataGeracao; // dd/mm/aaaa, as the listing gave it
    bool Local = false;  // the fixed local file stands in for the mailbox
};

// The file work of one job. It runs on the job's thread, inside the job's unit
// of work on the shared connection, reports its progress through the job and
// checks the job's cancel flag (VerificarCancelamento) before each line.
class TCarregador {
public:
    virtual ~TCarregador() = default;
    // The success of the run. A failure it wants stored (its findings) is a
    // false return; a raise rolls the whole run back.
    virtual bool Executar(TTarefa& tarefa) = 0;
    // The file object's last code after the run; empty on success.
    virtual QString CodigoResultado() const { return {}; }
    // What a successful run changes in the navigation tree, applied by the
    // completion on the thread that owns the tree; empty when nothing.
    virtual std::function<void(TArvore&)> AtualizacaoArvore() const { return {}; }
};

// How a job ended, as its completion on the main thread receives it.
struct TResultadoTarefa {
    enum class TSituacao { Sucesso, Falha, Cancelada, Excecao };
    TSituacao Situacao = TSituacao::Falha;
    QString Codigo;             // the result code; empty on success
    std::exception_ptr Excecao; // set when the run raised
    // The loader's change of the navigation tree, for the completion to apply.
    std::function<void(TArvore&)> AtualizarArvore;
    bool Sucesso() const { return Situacao == TSituacao::Sucesso; }
    bool Cancelada() const { return Situacao == TSituacao::Cancelada; }
};

// A background job: a loader run in its own unit of work, with a progress
// callback and a cancel flag. Executar may run on any thread; it touches no
// widget and never lets an exception escape: the result carries it.
class TTarefa : public TControleTarefa {
public:
    TTarefa(TIbxUtils& banco, TModoTarefa modo, std::unique_ptr<TCarregador> carregador);
    ~TTarefa();

    TModoTarefa Modo() const { return FModo; }
    TIbxUtils& Banco() const { return FBanco; }

    // Runs the loader inside a unit of work: committed when the loader returns,
    // rolled back when it raises or the job is cancelled.
    TResultadoTarefa Executar();

private:
    TIbxUtils& FBanco;
    TModoTarefa FModo;
    std::unique_ptr<TCarregador> FCarregador;
};

// The loaders of the file kinds received from the mailbox, by mode. A mode
// without a loader is told as unavailable.
namespace CarregadoresTarefa {

using TFabrica = std::function<std::unique_ptr<TCarregador>(TIbxUtils& banco, const TOrigemCarga& origem)>;

// Installs (or, with an empty factory, removes) the loader of a mode.
void Registrar(TModoTarefa modo, TFabrica fabrica);
bool Existe(TModoTarefa modo);
// The loader for a file; null when the mode has none.
std::unique_ptr<TCarregador> Criar(TModoTarefa modo, TIbxUtils& banco, const TOrigemCarga& origem);

// "A carga de arquivo de saldo rescisório (QRS)": what the load of a mode is called.
QString Descricao(TModoTarefa modo);
// The text told when a mode has no loader yet.
QString TextoIndisponivel(TModoTarefa modo);
// The mailbox file type of a mode ("QRS", "QRR", "QRP").
QString TipoArquivo(TModoTarefa modo);
// The fixed local file of a mode and the name the listing shows for it.
QString ArquivoLocal(TModoTarefa modo);

// Whether a mailbox message is removed after its load: processed guides always
// (they can be requested again), key occurrences only when the load succeeded,
// balances never.
bool RemoverDaCaixa(TModoTarefa modo, const TResultadoTarefa& resultado);

} // namespace CarregadoresTarefa
