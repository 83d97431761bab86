/*
 * Imports a payroll file into the registration through the TTarefa job, with no balance request.
 * Arguments are parsed first and the file's origin is checked. A registration that already has
 * companies or bonds then needs --sobre before the job runs. Findings of a refused file are listed
 * from the database, and each progress stage is echoed once.
 */
#include "app/cli/TComandoImportarFolha.h"

#include "app/TContexto.h"
#include "app/TInterrupcao.h"
#include "app/cli/AchadosArquivo.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqFolha.h"
#include "util/ArquivosSeguros.h"

#include <QFileInfo>

namespace {

const char* const Uso = "uso: drav-cli importar-folha ARQUIVO [--sobre]\n";

// a is taken by value, so removing --sobre does not change the caller's list. Exactly one
// remaining argument is allowed, and it must be a non-blank value that does not start with "--".
bool LerArgumentos(QStringList a, QString& arquivo, bool& sobre)
{
    sobre = a.removeAll(QStringLiteral("--sobre")) > 0;
    if (a.size() != 1 || a[0].startsWith(QStringLiteral("--")) || a[0].trimmed().isEmpty())
        return false;
    arquivo = a[0];
    return true;
}

// Companies or bonds already registered.
bool HaCadastro(TIbxUtils& banco)
{
    // Either query finding a single row is enough: an 'E' or 'A' company, or any bond row.
    return !banco
                .OpenQuery(QStringLiteral("SELECT FIRST 1 1 FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', "
                                          "'A')"))
                ->IsEmpty()
        || !banco.OpenQuery(QStringLiteral("SELECT FIRST 1 1 FROM VTQTBG04_VINCULO_EMPREGATICIO"))->IsEmpty();
}

} // namespace

int TComandoImportarFolha::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                    QTextStream& erros)
{
    QString arquivo;
    bool sobre = false;
    if (!LerArgumentos(argumentos, arquivo, sobre)) {
        erros << Uso;
        return Falha;
    }
    ArquivosSeguros::ConferirOrigem(arquivo);
    TIbxUtils& banco = contexto.Banco();
    // The origin check comes first, so a refused path fails before the database is queried.
    if (!sobre && HaCadastro(banco)) {
        erros << "Já há empresas ou vínculos cadastrados. Para importar sobre eles (os vínculos do arquivo "
                 "substituem os cadastrados), use --sobre.\n";
        return Falha;
    }
    // The command sends no balance request: the workers' keys are not kept.
    auto carregador = std::make_unique<TCarregadorFolha>(banco, QFileInfo(arquivo).absoluteFilePath(), 0, false);
    TTarefa tarefa(banco, TModoTarefa::Folha, std::move(carregador));
    QString etapa;
    tarefa.AoProgredir = [&](const QString& texto, int, int) {
        if (TInterrupcao::Sinal())
            tarefa.Cancelar(); // the job rolls back at its next check
        // A stage is printed only when its text changes, so repeated progress calls for the same
        // stage add no lines.
        if (!texto.isEmpty() && texto != etapa)
            erros << (etapa = texto) << "...\n" << Qt::flush;
    };
    const TResultadoTarefa resultado = tarefa.Executar();
    if (resultado.Excecao && !resultado.Cancelada())
        std::rethrow_exception(resultado.Excecao);
    if (resultado.Cancelada()) {
        erros << "Importação interrompida; nada foi gravado.\n";
        return Falha;
    }
    if (!resultado.Sucesso()) {
        erros << "O arquivo foi recusado; nada foi gravado. Inconsistências:\n";
        ListarAchados(banco, contexto.DataEditalProrata, InconsistenciaFolha, erros);
        // A refused file gets its own exit code, 1, so it can be told apart from usage errors and
        // interruptions, which return 2.
        return Recusado;
    }
    saida << "Importação concluída.\n";
    erros << "A solicitação de saldo dos trabalhadores importados não foi enviada.\n";
    return Sucesso;
}
