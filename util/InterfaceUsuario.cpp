#include "util/InterfaceUsuario.h"

namespace {
TInterfaceRoteirizada& Padrao()
{
    static TInterfaceRoteirizada padrao;
    return padrao;
}
TInterfaceUsuario* Atual = nullptr;
} // namespace

int ResultadoDoBotao(TBotaoMensagem botao)
{
    switch (botao) {
    case mbSim:
        return mrSim;
    case mbNao:
        return mrNao;
    case mbOK:
        return mrOK;
    case mbCancelar:
        return mrCancelar;
    case mbAbortar:
        return mrAbortar;
    case mbRepetir:
        return mrRepetir;
    case mbIgnorar:
        return mrIgnorar;
    case mbTodos:
        return mrTodos;
    case mbNaoParaTodos:
        return mrNaoParaTodos;
    case mbSimParaTodos:
        return mrSimParaTodos;
    case mbAjuda:
        return mrNenhum;
    }
    return mrNenhum;
}

QString LegendaDoBotao(TBotaoMensagem botao)
{
    switch (botao) {
    case mbSim:
        return QStringLiteral("&Sim");
    case mbNao:
        return QStringLiteral("&Não");
    case mbOK:
        return QStringLiteral("OK");
    case mbCancelar:
        return QStringLiteral("Cancelar");
    case mbAbortar:
        return QStringLiteral("&Abortar");
    case mbRepetir:
        return QStringLiteral("&Repetir");
    case mbIgnorar:
        return QStringLiteral("&Ignorar");
    case mbTodos:
        return QStringLiteral("&Todos");
    case mbNaoParaTodos:
        return QStringLiteral("Nã&o para Todos");
    case mbSimParaTodos:
        return QStringLiteral("&Sim para Todos");
    case mbAjuda:
        return QStringLiteral("&Help");
    }
    return {};
}

QString TituloDoTipo(TTipoMensagem tipo)
{
    switch (tipo) {
    case TTipoMensagem::Aviso:
        return QStringLiteral("Atenção");
    case TTipoMensagem::Erro:
        return QStringLiteral("Erro");
    case TTipoMensagem::Informacao:
        return QStringLiteral("Informação");
    case TTipoMensagem::Confirmacao:
        return QStringLiteral("Confirma");
    }
    return {};
}

int TInterfaceRoteirizada::MostrarDialogo(const TDialogoMensagem& dialogo)
{
    Mostrados.append(dialogo);
    if (!Respostas.isEmpty())
        return Respostas.takeFirst();
    const auto padrao = static_cast<TBotaoMensagem>(dialogo.BotaoPadrao);
    if (dialogo.Botoes & (1u << padrao))
        return ResultadoDoBotao(padrao);
    for (int b = mbSim; b <= mbAjuda; ++b)
        if (dialogo.Botoes & (1u << b))
            return ResultadoDoBotao(static_cast<TBotaoMensagem>(b));
    return mrNenhum;
}

void TInterfaceRoteirizada::CaixaErro(const QString& texto, const QString& titulo)
{
    Mostrados.append({TTipoMensagem::Erro, titulo, texto, BotoesOK, mbOK});
}

TInterfaceUsuario& InterfaceUsuario() { return Atual ? *Atual : Padrao(); }

void DefinirInterfaceUsuario(TInterfaceUsuario* interface) { Atual = interface; }
