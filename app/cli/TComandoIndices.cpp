/*
 * Imports an index archive through ImportarIndices, echoing each stage to the error stream. On
 * failure it shows the collected warnings; on success it prints the TI0074 message. The exit code
 * is 0 or 2.
 */
#include "app/cli/TComandoIndices.h"

#include "app/ImportacaoIndices.h"
#include "app/TContexto.h"
#include "util/TUtilitarios.h"

#include <QFileInfo>

namespace {

constexpr int Sucesso = 0;
constexpr int Falha = 2;

} // namespace

int TComandoIndices::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                              QTextStream& erros)
{
    // Exactly one argument is allowed, and it must not start with "--", so a misplaced flag is not
    // taken as a path.
    if (argumentos.size() != 1 || argumentos[0].startsWith(QStringLiteral("--")) || argumentos[0].trimmed().isEmpty()) {
        erros << "uso: drav-cli indices ARQUIVO.ZIP\n";
        return Falha;
    }
    const auto progresso = [&erros](const QString& etapa) {
        erros << etapa << '\n';
        // Flushing after each stage makes progress visible while the import is still running.
        erros.flush();
    };
    TAvisos avisos;
    if (!ImportarIndices(contexto, QFileInfo(argumentos[0]).absoluteFilePath(), avisos, progresso)) {
        TUtilitarios::MostrarAvisos(avisos);
        return Falha;
    }
    TTipoMensagem tipo = TTipoMensagem::Informacao;
    saida << TUtilitarios::TextoMensagem(QStringLiteral("TI0074"), {}, {}, tipo) << '\n';
    return Sucesso;
}
