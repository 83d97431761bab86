/*
 * Runs backup and restore from the command line through OperacoesBackup and RestaurarBackup. A
 * backup goes to the given path, made absolute, or without one to the proposed name in the backup
 * folder, which is created first. A restore's mode is fixed when the object is built; in the
 * current mode --conferir answers yes to the question of checking the restored registrations.
 * Progress lines go to the error output, so standard output carries only the result.
 */
#include "app/cli/TComandosBackup.h"

#include "app/RestauracaoBackup.h"
#include "app/TContexto.h"

#include <QFileInfo>

namespace {

constexpr int Sucesso = 0;
constexpr int Falha = 2;

int Uso(QTextStream& erros, const char* texto)
{
    erros << "uso: drav-cli " << texto << '\n';
    return Falha;
}

OperacoesBackup::TProgresso Progresso(QTextStream& erros)
{
    // Each line is flushed so that progress shows while the work runs. The stream is captured by
    // reference, so the callback stays valid only while the caller's stream lives; both uses end
    // inside Executar.
    return [&erros](const QString& texto) {
        erros << texto << '\n';
        erros.flush();
    };
}

} // namespace

int TComandoBackup::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    if (argumentos.size() > 1)
        return Uso(erros, "backup [ARQUIVO.zip]");
    QString arquivo;
    if (argumentos.isEmpty()) {
        OperacoesBackup::CriarPastaBackup();
        arquivo = OperacoesBackup::ArquivoProposto(contexto.Banco());
    } else {
        // Made absolute so that the printed path names the file no matter the working directory.
        arquivo = QFileInfo(argumentos[0]).absoluteFilePath();
    }
    OperacoesBackup::FazerBackup(contexto.Banco(), arquivo, Progresso(erros));
    saida << "Backup gravado: " << arquivo << '\n';
    return Sucesso;
}

int TComandoRestaurar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                QTextStream& erros)
{
    const bool versao133 = FModo == OperacoesBackup::TModoRestauracao::Versao133;
    QStringList resto = argumentos;
    // Every --conferir is removed and counted, so repeating it is harmless. In the 1.3.3 mode the
    // flag is not removed, so it counts as a second argument and the usage text is printed.
    const bool conferir = !versao133 && resto.removeAll(QStringLiteral("--conferir")) > 0;
    if (resto.size() != 1)
        return Uso(erros, versao133 ? "restaurar-1.3.3 ARQUIVO.zip" : "restaurar ARQUIVO.zip [--conferir]");
    const auto resultado = RestaurarBackup(
        contexto, QFileInfo(resto[0]).absoluteFilePath(), FModo, [conferir] { return conferir; }, Progresso(erros));
    saida << "Backup restaurado.\n";
    // Success is still reported; the inconsistencies are only pointed out.
    if (resultado.HaInconsistencias)
        saida << "A conferência do cadastro encontrou inconsistências: veja o relatório de inconsistências do "
                 "fechamento.\n";
    return Sucesso;
}
