#pragma once

#include <QString>
#include <functional>

class TControleTarefa;
class TIbxUtils;

// The backup and restore commands as the windows and drav-cli run them: the
// folders, the archive and the engine, with the messages of each outcome.
namespace OperacoesBackup {

enum class TModoRestauracao { Atual = 0, Versao133 = 1 };

// Reports what is being done ("Aguarde …", a table and its rows).
using TProgresso = std::function<void(const QString& texto)>;

// KVTA/Backup, where archives are proposed and looked for.
QString PastaBackup();
// "DRAV_db_" + the server's date and time "yyyymmddhhnn" + ".zip" in PastaBackup.
QString ArquivoProposto(TIbxUtils& banco);
// Creates PastaBackup when missing; ENegocio 990137 when it cannot.
void CriarPastaBackup();

// Writes the archive of every table at `arquivo`. ENegocio 990227 when the
// scratch folder cannot be made; EArquivo naming the file when the disk
// refuses a table's scratch file or the archive; 990107 when the export or the
// archive fails otherwise (no archive is left then). The scratch files are
// removed in every case.
// With `controle`, a cancel is honoured before each table and before the
// archive is written (ETarefaCancelada, no archive left); once the archive is
// being written the run goes to its end.
void FazerBackup(TIbxUtils& banco, const QString& arquivo, const TProgresso& progresso = {},
                 const TControleTarefa* controle = nullptr);

struct TResultadoRestauracao {
    // The registration check after the restore found inconsistencies.
    bool HaInconsistencias = false;
};

// Replaces the tables with the archive's content. `conferirCadastro` is asked
// (990477) when the archive comes from another version. ENegocio 990251 when
// the file does not exist, 990104 when the archive cannot be read or the
// restore fails, 990479 when a table's structure changed; the database is then
// as it was.
TResultadoRestauracao RestaurarBackup(TIbxUtils& banco, const QString& arquivo, TModoRestauracao modo,
                                      const std::function<bool()>& conferirCadastro, const TProgresso& progresso = {});

} // namespace OperacoesBackup
