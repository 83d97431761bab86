#pragma once

#include "model/TInconsistencia.h"

#include <QTextStream>

class TIbxUtils;

// The stored findings of the last run on a kind of file, one a line:
// "linha 12 [40] <message> (<content>)", or "arquivo: <message> (<content>)"
// for a finding about the whole file. The messages that name the prorata
// window name that of the edital.
void ListarAchados(TIbxUtils& banco, TDateTime dataEditalProrata, TTipoArquivoInconsistencia tipo,
                   QTextStream& erros);
