#include "ui/ImportacaoFolha.h"

#include "exchange/TSolicitacaoSaldoRecisorio.h"
#include "model/TInconsistencia.h"
#include "reports/TRelInconsistencia.h"
#include "ui/TVisualizacaoRelatorio.h"

#include "app/TContexto.h"
#include "model/TArvore.h"
#include "ui/AvisoIndisponivel.h"
#include "ui/ConcluirTarefa.h"
#include "ui/RecarregarArvore.h"
#include "ui/TfrmProgImporta.h"
#include "util/TUtilitarios.h"

#include <QApplication>
#include <QProgressBar>

namespace {

TResultadoMensagem Mostrar(const QString& codigo, TTipoMensagem tipo, TBotoesMensagem botoes = BotoesOK,
                           TBotaoMensagem padrao = TBotaoMensagem::OK, const QString& literal = {})
{
    return TUtilitarios::MostrarMensagem(codigo, tipo, botoes, padrao, QStringList(), literal);
}

// Step 4 on the window's thread: the tree belongs to it.
void PrepararVisualizacao(TContexto& contexto, TfrmProgImporta& progresso)
{
    progresso.MarcarEtapa(4);
    QProgressBar* barra = progresso.Barra();
    RecarregarArvore(contexto, 1, [barra] {
        if (barra->value() < barra->maximum())
            barra->setValue(barra->value() + 1);
    });
    // The rows were counted before the import added its companies.
    barra->setValue(barra->maximum());
    progresso.MarcarEtapa(8);
}

void Sucesso(TfrmProgImporta& progresso, const TArrRegRegistro& chaves, const TGanchosFolha& ganchos)
{
    Mostrar(QStringLiteral("990074"), TTipoMensagem::Informacao);
    if (Mostrar(QStringLiteral("990075"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim)
        != TResultadoMensagem::Sim)
        return;
    if (!ganchos.SolicitarSaldo) {
        AvisarIndisponivel(QStringLiteral("A solicitação de saldo"));
        return;
    }
    progresso.setCursor(Qt::WaitCursor);
    struct Restaurar {
        TfrmProgImporta& p;
        ~Restaurar() { p.unsetCursor(); }
    } restaurar{progresso};
    ganchos.SolicitarSaldo(chaves);
}

void Falha(const TResultadoTarefa& r, const TGanchosFolha& ganchos)
{
    if (r.Codigo == QLatin1String("0396")) {
        Mostrar(QStringLiteral("990396"), TTipoMensagem::Erro);
        return;
    }
    const QString pergunta = QStringLiteral("990209 - Não foi possível finalizar a validação do arquivo. Deseja "
                                            "visualizar/imprimir o relatório de inconsistência?");
    if (Mostrar(QStringLiteral("990209"), TTipoMensagem::Confirmacao, BotoesSimNao, TBotaoMensagem::Sim, pergunta)
        != TResultadoMensagem::Sim)
        Mostrar(QStringLiteral("990476"), TTipoMensagem::Informacao);
    else if (ganchos.RelatorioInconsistencias)
        ganchos.RelatorioInconsistencias();
    else
        AvisarIndisponivel(QStringLiteral("O relatório de inconsistências"));
}

} // namespace

void ConcluirImportacaoFolha(TContexto& contexto, TfrmProgImporta& progresso, const TResultadoTarefa& resultado,
                             const TArrRegRegistro& chaves, const TGanchosFolha& ganchos)
{
    // A cancelled run shows nothing; an exception is told as every job tells it.
    if (resultado.Cancelada() || resultado.Excecao) {
        ConcluirTarefa(TModoTarefa::Folha, resultado);
        return;
    }
    if (!resultado.Sucesso()) {
        Falha(resultado, ganchos);
        return;
    }
    PrepararVisualizacao(contexto, progresso);
    Sucesso(progresso, chaves, ganchos);
}

bool ImportarFolhaPagamento(QWidget* pai, TContexto& contexto, const QString& arquivo, const TGanchosFolha& ganchos)
{
    TfrmProgImporta progresso(pai);
    progresso.ConfigurarTarefa(TModoTarefa::Folha, QStringLiteral("Importação de Folha de Pagamento"),
                               {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                                QStringLiteral("Incluindo informações na base"),
                                QStringLiteral("Preparando visualização da tela")});
    // The tree's part of the bar is the rows its rebuild reads, one step
    // each, as the last build read them. Read here: the tree belongs to this
    // thread, the job only counts with it.
    auto carregador =
        std::make_unique<TCarregadorFolha>(contexto.Banco(), arquivo, contexto.Arvore().LinhasUltimaMontagem());
    const TCarregadorFolha* folha = carregador.get();
    auto tarefa = std::make_unique<TTarefa>(contexto.Banco(), TModoTarefa::Folha, std::move(carregador));
    return progresso
        .Executar(std::move(tarefa),
                  [&](const TResultadoTarefa& r) {
                      ConcluirImportacaoFolha(contexto, progresso, r, folha->Chaves(), ganchos);
                  })
        .Sucesso();
}

TGanchosFolha GanchosFolhaPrograma(TContexto& contexto, QWidget* pai)
{
    TGanchosFolha ganchos;
    ganchos.SolicitarSaldo = [&contexto](const TArrRegRegistro& chaves) {
        TSolicitacaoSaldoRecisorio solicitacao(contexto.Banco(), contexto.ComponentePLX(),
                                               contexto.Configuracao.SelecionaArquivo == QLatin1String("N"));
        solicitacao.Solicitar(TSolicitacaoSaldoRecisorio::DaTabelaChaves(chaves));
        TUtilitarios::MostrarAvisos(solicitacao.Avisos());
    };
    ganchos.RelatorioInconsistencias = [&contexto, pai] {
        TVisualizacaoRelatorio::Imprimir(
            [&contexto] {
                contexto.LerDataEditalProrata();
                return TRelInconsistencia(contexto.Banco(), contexto.DataEditalProrata).Montar(InconsistenciaFolha);
            },
            pai, QStringLiteral("ImportarFolha"));
    };
    return ganchos;
}
