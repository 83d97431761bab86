#pragma once

#include "model/TInconsistencia.h"

#include <QTextStream>

class TIbxUtils;

// The stored findings of the last run on a kind of file, one a line:
// "linha 12 [40] <message> (<content>)", or "arquivo: <message> (<content>)"
// for a finding about the whole file.
void ListarAchados(TIbxUtils& banco, TTipoArquivoInconsistencia tipo, QTextStream& erros);
