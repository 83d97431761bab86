#include "util/InterfaceUsuario.h"

namespace {
TInterfaceRoteirizada& Padrao()
{
    static TInterfaceRoteirizada padrao;
    return padrao;
}
TInterfaceUsuario* Atual = nullptr;
} // namespace

TResultadoMensagem ResultadoDoBotao(TBotaoMensagem botao)
{
    using B = TBotaoMensagem;
    using R = TResultadoMensagem;
    switch (botao) {
    case B::Sim:
        return R::Sim;
    case B::Nao:
        return R::Nao;
    case B::OK:
        return R::OK;
    case B::Cancelar:
        return R::Cancelar;
    case B::Abortar:
        return R::Abortar;
    case B::Repetir:
        return R::Repetir;
    case B::Ignorar:
        return R::Ignorar;
    case B::Todos:
        return R::Todos;
    case B::NaoParaTodos:
        return R::NaoParaTodos;
    case B::SimParaTodos:
        return R::SimParaTodos;
    case B::Ajuda:
        return R::Nenhum;
    }
    return R::Nenhum;
}

QString LegendaDoBotao(TBotaoMensagem botao)
{
    using B = TBotaoMensagem;
    switch (botao) {
    case B::Sim:
        return QStringLiteral("&Sim");
    case B::Nao:
        return QStringLiteral("&Não");
    case B::OK:
        return QStringLiteral("OK");
    case B::Cancelar:
        return QStringLiteral("Cancelar");
    case B::Abortar:
        return QStringLiteral("&Abortar");
    case B::Repetir:
        return QStringLiteral("&Repetir");
    case B::Ignorar:
        return QStringLiteral("&Ignorar");
    case B::Todos:
        return QStringLiteral("&Todos");
    case B::NaoParaTodos:
        return QStringLiteral("Nã&o para Todos");
    case B::SimParaTodos:
        return QStringLiteral("&Sim para Todos");
    case B::Ajuda:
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

TResultadoMensagem TInterfaceRoteirizada::MostrarDialogo(const TDialogoMensagem& dialogo)
{
    Mostrados.append(dialogo);
    if (!Respostas.isEmpty())
        return Respostas.takeFirst();
    if (dialogo.Botoes.Contem(dialogo.BotaoPadrao))
        return ResultadoDoBotao(dialogo.BotaoPadrao);
    for (TBotaoMensagem b : OrdemDosBotoes)
        if (dialogo.Botoes.Contem(b))
            return ResultadoDoBotao(b);
    return TResultadoMensagem::Nenhum;
}

void TInterfaceRoteirizada::CaixaErro(const QString& texto, const QString& titulo)
{
    Mostrados.append({TTipoMensagem::Erro, titulo, texto, BotoesOK, TBotaoMensagem::OK});
}

TInterfaceUsuario& InterfaceUsuario() { return Atual ? *Atual : Padrao(); }

void DefinirInterfaceUsuario(TInterfaceUsuario* interface) { Atual = interface; }
