#pragma once

class TfrmPrincipal;

// F5 ("Atualizar") rebuilds the navigation tree from the database: with
// several workstations on one server it shows what the others have saved.
// Ignored while a form is being edited, so that what is typed stays on the
// screen.
void InstalarAtualizacaoArvore(TfrmPrincipal& janela);
