#include "app/cli/TComandoImportarFolha.h"

#include "app/TContexto.h"
#include "app/TInterrupcao.h"
#include "db/TIbxUtils.h"
#include "exchange/TArqFolha.h"
#include "model/TInconsistencia.h"
#include "util/TUtilitarios.h"

#include <QFileInfo>

namespace {

const char* const Uso = "uso: drav-cli importar-folha ARQUIVO [--sobre]\n";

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
    return !banco
                .OpenQuery(QStringLiteral("SELECT FIRST 1 1 FROM VTQTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', "
                                          "'A')"))
                ->IsEmpty()
        || !banco.OpenQuery(QStringLiteral("SELECT FIRST 1 1 FROM VTQTBG04_VINCULO_EMPREGATICIO"))->IsEmpty();
}

// "linha 12 [40] 0109 - <message>: <content>", one finding a line.
void ListarAchados(TIbxUtils& banco, QTextStream& erros)
{
    TInconsistencia achados(banco);
    if (!achados.Listar(QString::number(InconsistenciaFolha)))
        return;
    for (achados.Primeiro(); !achados.Fim(); achados.Proximo()) {
        const QString codigo = QString::number(achados.NumeroMensagem).rightJustified(4, u'0');
        TTipoMensagem tipo = TTipoMensagem::Erro;
        const QString texto = TUtilitarios::TextoMensagem(QStringLiteral("99") + codigo, {}, {}, tipo);
        erros << "linha " << achados.LinhaErro;
        if (!achados.Registro.trimmed().isEmpty())
            erros << " [" << achados.Registro.trimmed() << ']';
        erros << ' ' << texto;
        if (!achados.ConteudoCampo.trimmed().isEmpty())
            erros << " (" << achados.ConteudoCampo.trimmed() << ')';
        erros << '\n';
    }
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
    TIbxUtils& banco = contexto.Banco();
    if (!sobre && HaCadastro(banco)) {
        erros << "Já há empresas ou vínculos cadastrados. Para importar sobre eles (os vínculos do arquivo "
                 "substituem os cadastrados), use --sobre.\n";
        return Falha;
    }
    auto carregador = std::make_unique<TCarregadorFolha>(banco, QFileInfo(arquivo).absoluteFilePath());
    TTarefa tarefa(banco, TModoTarefa::Folha, std::move(carregador));
    QString etapa;
    tarefa.AoProgredir = [&](const QString& texto, int, int) {
        if (TInterrupcao::Sinal())
            tarefa.Cancelar(); // the job rolls back at its next check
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
        ListarAchados(banco, erros);
        return Recusado;
    }
    saida << "Importação concluída.\n";
    erros << "A solicitação de saldo dos trabalhadores importados não foi enviada.\n";
    return Sucesso;
}
