#include "ui/RegrasComandos.h"

namespace {

bool Fechado(int estado) { return estado == 2 || estado == 3; }

// A closed or processed worker, or a closed company: cannot be marked or altered.
bool Travado(const TSituacaoSelecao& s)
{
    return (s.Nivel == 2 && Fechado(s.Estado)) || (s.Nivel == 1 && s.Estado == 2);
}

bool Participante(const TSituacaoSelecao& s) { return (s.Nivel == 1 || s.Nivel == 2) && s.Estado == 1; }

// "Retirar Fechamento" for the selected node of the movement tab.
bool PodeRetirar(const TSituacaoSelecao& s)
{
    switch (s.Nivel) {
    case 0:
        return s.AlgumFechado;
    case 1:
        return s.Estado == 2 || s.EmpresaComFechados;
    case 2:
        return Fechado(s.Estado);
    default:
        return false;
    }
}

void RegrasPopupMovimento(const TSituacaoSelecao& s, TEstadoComandos& e)
{
    const bool raiz = s.Nivel == 0;
    e.Popup = Participante(s) ? TPopup::Desmarcar : TPopup::Marcar;
    e.RetirarFechamento = PodeRetirar(s);

    e.Simulacao = {true, raiz ? s.AlgumParticipante : true};
    e.MarcarTodos = {raiz, s.AlgumNaoParticipante};
    e.DesmarcarTodos = {raiz && e.Simulacao.Habilitado, true};
    e.DesmarcarNo = {!raiz, true};
    bool marcar = !Travado(s) && s.Nivel != 3;
    if (s.Nivel == 1)
        marcar = marcar && s.EmpresaComTrabalhadores;
    e.MarcarNo = {!raiz, marcar};
    e.Localizar = s.Nivel != 3;
}

void RegrasEditar(const TSituacaoSelecao& s, TEstadoComandos& e)
{
    const bool movimento = s.Movimento && s.Nivel >= 0;
    e.EditarTodos = s.Nivel == 0;
    e.EditarRetirar = {movimento, PodeRetirar(s)};
    if (s.Nivel == 0) {
        e.EditarMarcar = {movimento, s.AlgumNaoParticipante};
        e.EditarDesmarcar = {movimento, s.AlgumParticipante};
        return;
    }
    const bool participante = Participante(s);
    e.EditarMarcar = {movimento && !participante, !e.EditarRetirar.Habilitado && s.Nivel != 3};
    e.EditarDesmarcar = {movimento && participante, true};
}

} // namespace

TEstadoComandos CalcularEstadoComandos(const TSituacaoSelecao& s)
{
    TEstadoComandos e;
    const bool cadastro = !s.Movimento;
    e.Localizar = true;
    if (s.Nivel < 0)
        return e;
    e.IncluirEmpresa = cadastro && s.Nivel == 0;
    e.IncluirTrabalhador = cadastro && s.Nivel == 1;
    e.Novo = e.IncluirEmpresa || e.IncluirTrabalhador;
    e.Alterar = cadastro && s.Nivel <= 2 && !Travado(s);
    e.Excluir = cadastro ? (s.Nivel == 1 || s.Nivel == 2)
                         : s.Nivel == 2 && (s.Estado == 0 || s.Estado == 1) && s.ComplementoSelecionado;
    e.ImprimirGuia = {true, s.Nivel == 2 && s.Estado == 3};
    if (cadastro)
        e.Popup = s.Nivel == 0 ? TPopup::Responsavel : s.Nivel == 1 ? TPopup::Empresa : TPopup::Trabalhador;
    else
        RegrasPopupMovimento(s, e);
    RegrasEditar(s, e);
    return e;
}
