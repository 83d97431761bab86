/*
 * Turns a finished job's result into the messages of its outcome. A cancelled job ends silently,
 * an exception goes to the program's common handler, and otherwise the job's mode picks a handler.
 * The handlers build message codes from the result's code and, when a callback is given, offer the
 * balance consultation or the file's inconsistency report; a missing callback is told as
 * unavailable.
 */
#include "ui/ConcluirTarefa.h"

#include "model/TInconsistencia.h"
#include "ui/AvisoIndisponivel.h"
#include "util/TUtilitarios.h"

namespace {

TResultadoMensagem Mostrar(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes = BotoesOK,
                           TBotaoMensagem padrao = TBotaoMensagem::OK)
{
    return TUtilitarios::MostrarMensagem(codigo, tipo, botoes, padrao);
}

void ConcluirSaldo(const TResultadoTarefa& r, const TConsultarSaldos& consultar)
{
    // A successful balance load asks CT0076 with Sim as default; any other answer ends without
    // consulting.
    if (r.Sucesso()) {
        if (Mostrar(QStringLiteral("CT0076"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim)
            != TResultadoMensagem::Sim)
            return;
        if (consultar)
            consultar();
        else
            AvisarIndisponivel(QStringLiteral("A consulta de saldos rescisórios carregados"));
    } else if (r.Codigo == QLatin1String("0253")) {
        Mostrar(QStringLiteral("CT0253"), TTipoMensagem::Informacao);
    } else if (!r.Codigo.isEmpty()) {
        Mostrar(QStringLiteral("CT") + r.Codigo, TTipoMensagem::Erro);
    }
}

// The question of a failed load: Yes shows the file's inconsistencies.
void OferecerInconsistencias(const QString& pergunta, int tipoArquivo, const TMostrarInconsistencias& mostrar)
{
    // Declining the report shows 990476.
    if (Mostrar(pergunta, TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim) != TResultadoMensagem::Sim)
        Mostrar(QStringLiteral("990476"), TTipoMensagem::Informacao);
    else if (mostrar)
        mostrar(tipoArquivo);
    else
        AvisarIndisponivel(QStringLiteral("O relatório de inconsistências"));
}

void ConcluirGuias(const TResultadoTarefa& r, const TMostrarInconsistencias& mostrar)
{
    // A success or a result without a code shows nothing.
    if (r.Sucesso() || r.Codigo.isEmpty())
        return;
    // Code 0396 is shown as "990396", an error, with no report offered.
    if (r.Codigo == QLatin1String("0396")) {
        Mostrar(QStringLiteral("99") + r.Codigo, TTipoMensagem::Erro);
        return;
    }
    OferecerInconsistencias(QStringLiteral("CT") + r.Codigo, InconsistenciaGuiaProcessada, mostrar);
}

// A failed key-occurrence load: its findings have a report of their own too.
void ConcluirChave(const TResultadoTarefa& r, const TMostrarInconsistencias& mostrar)
{
    // Only the code is checked here: any non-empty code is treated as a failed load.
    if (r.Codigo.isEmpty())
        return;
    // The error comes first, then the question CT0209 offering the key-occurrence inconsistencies.
    Mostrar(QStringLiteral("990385"), TTipoMensagem::Erro);
    OferecerInconsistencias(QStringLiteral("CT0209"), InconsistenciaChave, mostrar);
}

} // namespace

void ConcluirTarefa(TModoTarefa modo, const TResultadoTarefa& resultado, const TMostrarInconsistencias& inconsistencias,
                    const TConsultarSaldos& consultar)
{
    if (resultado.Cancelada())
        return;
    if (resultado.Excecao) {
        try {
            // Rethrowing recovers the std::exception so the common handler gets its message, told
            // under the name "TfrmProgImporta".
            std::rethrow_exception(resultado.Excecao);
        } catch (const std::exception& e) {
            TUtilitarios::TratarExcecao(QStringLiteral("TfrmProgImporta"), e);
        }
        return;
    }
    switch (modo) {
    case TModoTarefa::Saldo:
        ConcluirSaldo(resultado, consultar);
        break;
    case TModoTarefa::Chave:
        ConcluirChave(resultado, inconsistencias);
        break;
    case TModoTarefa::Guias:
        ConcluirGuias(resultado, inconsistencias);
        break;
    // Payroll and termination loads have no messages of their own beyond cancellation and
    // exceptions.
    case TModoTarefa::Folha:
    case TModoTarefa::Rescisorio:
        break;
    }
}
