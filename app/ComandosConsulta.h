#pragma once

#include "model/ExclusaoSaldos.h"
#include "model/TChaveVinculo.h"
#include "util/Datas.h"

#include <QList>
#include <QStringList>

class TIbxUtils;

// The deletes of the consultation windows, as the windows and drav-cli run
// them. Each is one unit of work: everything asked is deleted, or, failed or
// interrupted, nothing.
namespace ComandosConsulta {

// Loaded balances: a company's accounts (but those of closed or processed
// bonds), or one account of a bond.
ExclusaoSaldos::TResultadoEmpresa ExcluirSaldosEmpresa(TIbxUtils& banco, int tipo, qint64 inscricao);
void ExcluirContaSaldo(TIbxUtils& banco, const TChaveVinculo& vinculo, qint64 conta);
// Guides by typeable line; a line that is not stored refuses them all.
void ExcluirGuias(TIbxUtils& banco, const QStringList& linhasDigitaveis);
// Loaded key occurrence files, or companies of one file.
void ExcluirOcorrenciasChave(TIbxUtils& banco, const QStringList& arquivos);
void ExcluirEmpresasChave(TIbxUtils& banco, const QString& arquivo, const QList<int>& linhas);
// A sent file's protocol with its lines, companies and workers.
void ExcluirProtocolo(TIbxUtils& banco, const QString& protocolo, TDateTime dataEnvio);

} // namespace ComandosConsulta
