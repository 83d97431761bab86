#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <functional>

// Raised by VerificarCancelamento; whoever runs the job turns it into a
// cancelled result.
class ETarefaCancelada : public std::exception {
public:
    const char* what() const noexcept override { return "tarefa cancelada"; }
};

// What a long job shares with whoever runs it: the progress it reports and
// the cancel flag it checks at its safe points. The job's code calls it on
// its own thread; Cancelar may come from any thread.
class TControleTarefa {
public:
    using TProgresso = std::function<void(const QString& etapa, int posicao, int maximo)>;

    virtual ~TControleTarefa() = default;

    // Called on the job's thread; whoever listens posts it to its own thread.
    TProgresso AoProgredir;

    // Only sets the flag; the job stops at its next check.
    void Cancelar() { FCancelada.store(true); }
    bool Cancelada() const { return FCancelada.load(); }
    // Raises ETarefaCancelada once the flag is set.
    void VerificarCancelamento() const
    {
        if (Cancelada())
            throw ETarefaCancelada();
    }

    // The current step's text, then the position and the maximum within it.
    void Etapa(const QString& texto)
    {
        FEtapa = texto;
        Progredir(0, 0);
    }
    void Progredir(int posicao, int maximo)
    {
        if (AoProgredir)
            AoProgredir(FEtapa, posicao, maximo);
    }

private:
    std::atomic<bool> FCancelada{false};
    QString FEtapa;
};
