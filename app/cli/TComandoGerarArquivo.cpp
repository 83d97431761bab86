/*
 * Generates the rescission collection file through the TTarefa job. It builds the loader with
 * CriarGeracaoRescisorio, runs it with a callback that cancels on interrupt, and then reads the
 * outcome. The warnings are shown first, even when an exception follows. A failure lists the
 * movement's stored findings, and a success re-reads the payment date and prints the protocol and
 * totals from the loader's TArqRescisorio. The loader is reached through a reference taken before
 * ownership moves into the job.
 */
#include "app/cli/TComandoGerarArquivo.h"

#include "app/GeracaoRescisorio.h"
#include "app/TContexto.h"
#include "app/TInterrupcao.h"
#include "exchange/TArqRescisorio.h"
#include "exchange/TTarefa.h"
#include "model/TInconsistencia.h"
#include "util/TUtilitarios.h"

#include <QFile>

namespace {

// Two decimals with a comma separator: a value of 1234.5 prints as "1234,50".
QString Quantia(const Decimal& valor) { return valor.Arredondado(2).Texto(2, QLatin1Char(',')); }

void MostrarTotais(const TArqRescisorio& arquivo, QTextStream& saida)
{
    const TTotaisRescisorio& t = arquivo.TotaisArquivo();
    // The path is printed even when the file is gone. When the file does not exist at that moment,
    // a note is added that the file was removed after sending.
    saida << "Protocolo: " << arquivo.Protocolo() << '\n'
          << "Arquivo: " << arquivo.CaminhoArquivo()
          << (QFile::exists(arquivo.CaminhoArquivo()) ? "" : " (removido após o envio: GRAVA_ARQUIVO não é S)") << '\n'
          << "Empresas: " << arquivo.QuantidadeEmpresas() << '\n'
          << "Trabalhadores: " << t.Registros40 << '\n'
          << "Registros 40/42/44/45/46: " << t.Registros40 << '/' << t.Registros42 << '/' << t.Registros44 << '/'
          << t.Registros45 << '/' << t.Registros46 << '\n'
          << "Remuneração: " << Quantia(t.Remuneracao) << '\n'
          << "Depósito: " << Quantia(t.Deposito) << '\n'
          << "JAM: " << Quantia(t.Jam) << '\n'
          << "Multa: " << Quantia(t.Multa) << '\n'
          << "Contribuição social: " << Quantia(t.Contribuicao) << '\n'
          << "Multa da contribuição: " << Quantia(t.MultaContribuicao) << '\n'
          << "Total recolhido: " << Quantia(t.TotalGuia()) << '\n';
}

} // namespace

void MostrarInconsistenciasMovimento(TIbxUtils& banco, QTextStream& erros)
{
    TInconsistencia i(banco);
    // When Listar fails, nothing at all is written.
    if (!i.Listar(QString::number(InconsistenciaMovimento)))
        return;
    for (i.Primeiro(); !i.Fim(); i.Proximo()) {
        // The message number is padded to four digits, so 7 shows as "0007".
        erros << "Inconsistência " << QString::number(i.NumeroMensagem).rightJustified(4, u'0') << " (registro "
              << i.Registro << ')';
        // Worker details are added only for findings that carry a non-blank PIS.
        if (!i.PIS.trimmed().isEmpty())
            erros << ": PIS " << i.PIS.trimmed() << ' ' << i.NomeEmpregado.trimmed() << ", empresa "
                  << i.InscricaoEmpresa.trimmed();
        if (!i.ConteudoCampo.trimmed().isEmpty())
            erros << " - " << i.ConteudoCampo.trimmed();
        erros << '\n';
    }
}

int TComandoGerarArquivo::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                   QTextStream& erros)
{
    if (!argumentos.isEmpty()) {
        erros << "uso: drav-cli gerar-arquivo\n";
        return Falha;
    }
    QString motivo;
    auto carregador = CriarGeracaoRescisorio(contexto, motivo);
    if (!carregador) {
        erros << motivo << '\n';
        return Falha;
    }
    // This reference must be taken before the move into TTarefa, which empties carregador. The
    // totals and warnings are read through it after the run.
    const TCarregadorRescisorio& geracao = *carregador;
    TTarefa tarefa(contexto.Banco(), TModoTarefa::Rescisorio, std::move(carregador));
    tarefa.AoProgredir = [&](const QString&, int, int) {
        if (TInterrupcao::Sinal())
            tarefa.Cancelar(); // the job rolls back at its next check
    };
    const TResultadoTarefa resultado = tarefa.Executar();
    // Warnings are shown before any rethrow, so they still appear when the job ended in an
    // exception.
    TUtilitarios::MostrarAvisos(geracao.Arquivo().Avisos());
    if (resultado.Excecao && !resultado.Cancelada())
        std::rethrow_exception(resultado.Excecao);
    if (resultado.Cancelada()) {
        erros << "Geração interrompida; nada foi gravado.\n";
        return Falha;
    }
    if (!resultado.Sucesso()) {
        MostrarInconsistenciasMovimento(contexto.Banco(), erros);
        erros << "A geração do arquivo falhou";
        if (!resultado.Codigo.isEmpty())
            erros << " com o código " << resultado.Codigo;
        erros << ".\n";
        return Falha;
    }
    // Re-reads the payment date into the context after a successful generation.
    contexto.LerDataPagamento();
    MostrarTotais(geracao.Arquivo(), saida);
    return Sucesso;
}
