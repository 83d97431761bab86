#pragma once

#include "util/TControleTarefa.h"

#include <QObject>
#include <exception>
#include <functional>

class QThread;
class QWidget;

// Runs a window's long job on a thread of its own. The job's progress reaches
// the window only through the queued Progresso signal, and Terminada is
// delivered on the window's thread once the job has returned, with what it
// raised kept in Excecao for the window to show. The job may use the database
// connection; the window does not touch it until Terminada.
class TExecutorTarefa : public QObject {
    Q_OBJECT
public:
    using TTrabalho = std::function<void(TControleTarefa&)>;

    explicit TExecutorTarefa(QObject* pai = nullptr);
    // Waits for a running job: it is never freed under it.
    ~TExecutorTarefa() override;

    // Starts `trabalho` with `controle`, which must outlive the run. The
    // controle's progress is wired to Progresso.
    void Iniciar(TControleTarefa& controle, TTrabalho trabalho);
    // Iniciar, then Aguardar: returns once the job has ended and Terminada
    // has been delivered.
    void Executar(TControleTarefa& controle, TTrabalho trabalho);
    // Waits in an event loop of its own, as a modal window does: the window
    // keeps painting and its "Cancelar" keeps working.
    void Aguardar();
    bool Rodando() const { return FThread != nullptr; }
    // The job's thread while it runs.
    QThread* Thread() const { return FThread; }
    // Asks the running job to stop at its next safe point.
    void Cancelar();
    // From any thread: whether a stop was asked of the running job.
    bool CancelamentoPedido() const { return FControle && FControle->Cancelada(); }

    // The window is not closed under its running job: its close (title bar,
    // Alt+F4, close()) and Escape are refused while the job runs.
    void ProtegerFechamento(QWidget* janela);

    // Called from the job's thread: runs `pergunta` on the window's thread
    // (a message box) and hands its answer back to the job.
    bool PerguntarNaJanela(const std::function<bool()>& pergunta);

    // After Terminada: whether the job stopped at a cancel, and what it raised.
    bool Cancelada() const { return FCancelada; }
    std::exception_ptr Excecao() const { return FExcecao; }
    // Raises again what the job raised, if anything.
    void RelancarExcecao() const;

signals:
    void Progresso(const QString& etapa, int posicao, int maximo);
    void Terminada();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void Encerrar();

    QThread* FThread = nullptr;
    TControleTarefa* FControle = nullptr;
    bool FCancelada = false;
    std::exception_ptr FExcecao;
};
