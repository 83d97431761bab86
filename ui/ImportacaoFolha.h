#pragma once

#include "exchange/TArqFolha.h"

#include <functional>

class QWidget;
class TContexto;
class TfrmProgImporta;

// What the payroll import's completion offers, filled by whoever provides it:
// the balance request of the imported workers and the payroll inconsistency
// report (file kind 1). An empty hook is told as not yet available.
struct TGanchosFolha {
    std::function<void(const TArrRegRegistro& chaves)> SolicitarSaldo;
    std::function<void()> RelatorioInconsistencias;
};

// The hooks as the program fills them: the balance request of every imported
// worker, sent at once, and the payroll inconsistency report in the preview.
TGanchosFolha GanchosFolhaPrograma(TContexto& contexto, QWidget* pai);

// Runs the import of a chosen file in the progress window (job mode 1) and
// completes it; whether the file was loaded.
bool ImportarFolhaPagamento(QWidget* pai, TContexto& contexto, const QString& arquivo, const TGanchosFolha& ganchos);

// The completion on the main thread, while the progress window still shows:
// the navigation tree rebuilt as step 4, then the messages of the outcome.
void ConcluirImportacaoFolha(TContexto& contexto, TfrmProgImporta& progresso, const TResultadoTarefa& resultado,
                             const TArrRegRegistro& chaves, const TGanchosFolha& ganchos);
