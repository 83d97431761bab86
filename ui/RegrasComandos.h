#pragma once

// What the commands of the main window may do for the selected node. Worked
// out from the node and the tree alone, so the rules can be checked without
// a window.

struct TSituacaoSelecao {
    bool Movimento = false;               // the movement tab is shown
    int Nivel = -1;                       // -1: nothing selected; 0 responsible ... 3 name divergence
    int Estado = 0;                       // state of the selected record
    bool EmpresaComTrabalhadores = false; // a selected company has worker records
    bool EmpresaComFechados = false;      // ... some of them in state 2 or 3
    bool AlgumNaoParticipante = false;    // a worker of the tree is in state 0
    bool AlgumParticipante = false;       // ... in state 1
    bool AlgumFechado = false;            // ... in state 2 or 3
    bool ComplementoSelecionado = false;  // the complement form has a row selected
};

enum class TPopup { Nenhum, Responsavel, Empresa, Trabalhador, Desmarcar, Marcar };

struct TItemComando {
    bool Visivel = true;
    bool Habilitado = false;
};

struct TEstadoComandos {
    bool IncluirEmpresa = false;
    bool IncluirTrabalhador = false;
    bool Alterar = false;
    bool Excluir = false;
    bool Localizar = false;
    bool RetirarFechamento = false; // actRetirarParticipaodeMovimento
    // The tool bar's "Novo" and the menu's "&Novo": enabled only when one of
    // their inclusion items is.
    bool Novo = false;

    TPopup Popup = TPopup::Nenhum;
    TItemComando MarcarNo, MarcarTodos, DesmarcarNo, DesmarcarTodos, Simulacao, ImprimirGuia;

    // The "&Editar" menu's participation items (visible on the movement tab only).
    TItemComando EditarMarcar, EditarDesmarcar, EditarRetirar;
    bool EditarTodos = false; // at the root they run the "all" commands
};

TEstadoComandos CalcularEstadoComandos(const TSituacaoSelecao& s);
