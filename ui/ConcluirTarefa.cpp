#include "ui/ConcluirTarefa.h"

#include "ui/AvisoIndisponivel.h"
#include "util/TUtilitarios.h"

namespace {

int Mostrar(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes = BotoesOK, int padrao = mbOK)
{
    return TUtilitarios::MostrarMensagem(codigo, tipo, botoes, padrao);
}

void ConcluirSaldo(const TResultadoTarefa& r)
{
    if (r.Sucesso()) {
        if (Mostrar(QStringLiteral("CT0076"), TTipoMensagem::Confirmacao, BotoesSimNao, mbSim) == mrSim)
            AvisarIndisponivel(QStringLiteral("A consulta de saldos rescisórios carregados"));
    } else if (r.Codigo == QLatin1String("0253")) {
        Mostrar(QStringLiteral("CT0253"), TTipoMensagem::Informacao);
    } else if (!r.Codigo.isEmpty()) {
        Mostrar(QStringLiteral("CT") + r.Codigo, TTipoMensagem::Erro);
    }
}

void ConcluirGuias(const TResultadoTarefa& r)
{
    if (r.Sucesso() || r.Codigo.isEmpty())
        return;
    if (r.Codigo == QLatin1String("0396")) {
        Mostrar(QStringLiteral("99") + r.Codigo, TTipoMensagem::Erro);
        return;
    }
    if (Mostrar(QStringLiteral("CT") + r.Codigo, TTipoMensagem::Confirmacao, BotoesSimNao, mbSim) == mrSim)
        AvisarIndisponivel(QStringLiteral("O relatório de inconsistências"));
    else
        Mostrar(QStringLiteral("990476"), TTipoMensagem::Informacao);
}

} // namespace

void ConcluirTarefa(TModoTarefa modo, const TResultadoTarefa& resultado)
{
    if (resultado.Cancelada())
        return;
    if (resultado.Excecao) {
        try {
            std::rethrow_exception(resultado.Excecao);
        } catch (const std::exception& e) {
            TUtilitarios::TratarExcecao(QStringLiteral("TfrmProgImporta"), e);
        }
        return;
    }
    switch (modo) {
    case TModoTarefa::Saldo:
        ConcluirSaldo(resultado);
        break;
    case TModoTarefa::Chave:
        if (!resultado.Codigo.isEmpty())
            Mostrar(QStringLiteral("990385"), TTipoMensagem::Erro);
        break;
    case TModoTarefa::Guias:
        ConcluirGuias(resultado);
        break;
    case TModoTarefa::Folha:
    case TModoTarefa::Rescisorio:
        break;
    }
}
