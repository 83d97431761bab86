#include "app/cli/TComandosMovimento.h"

#include "app/TContexto.h"
#include "app/cli/EscopoMovimento.h"
#include "app/cli/TComandoGerarArquivo.h"
#include "exchange/TComponentePLX.h"
#include "model/TAberturaRecolhimento.h"
#include "model/TParticipacao.h"
#include "model/TResponsavel.h"
#include "util/ENegocio.h"
#include "util/TUtilitarios.h"

using U = TUtilitarios;

namespace {

constexpr int Sucesso = 0;
constexpr int Recusado = 1;
constexpr int FalhaUso = 2;

// Removes the flag; whether it was there.
bool Opcao(QStringList& argumentos, const char* opcao) { return argumentos.removeAll(QLatin1String(opcao)) > 0; }

} // namespace

int TComandoAbrir::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    if (argumentos.size() != 1) {
        erros << "uso: drav-cli abrir DD/MM/AAAA\n";
        return FalhaUso;
    }
    const TDateTime data = U::DataDigitada(argumentos[0]);
    QString parametro;
    const QString codigo = ValidarDataPagamento(contexto.Banco(), contexto.DataEditalProrata, data, parametro);
    if (RecusadaSemMensagem(codigo)) {
        erros << "A data " << argumentos[0] << " não é uma data de recolhimento da tabela de índices carregada.\n";
        return Recusado;
    }
    if (!codigo.isEmpty())
        throw ENegocio::ComCodigo(QStringLiteral("FE") + codigo,
                                  parametro.isEmpty() ? QStringList() : QStringList{parametro});
    TResponsavel responsavel(contexto.Banco());
    responsavel.CarregarResponsavel();
    responsavel.DataRecolhimento = data;
    responsavel.GravarDataPagamento();
    contexto.LerDataPagamento();
    saida << "Movimento aberto com a data de pagamento " << U::DataParaTexto(data) << ".\n";
    return Sucesso;
}

int TComandoMarcar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    QStringList a = argumentos;
    const bool sim = Opcao(a, "--sim");
    const auto escopo = LerEscopoMovimento(contexto.Banco(), a, erros);
    if (!escopo) {
        erros << "uso: drav-cli marcar " << UsoEscopoMovimento << " [--sim]\n";
        return FalhaUso;
    }
    TParticipacao participacao(contexto.Banco(), contexto.DataPagamento);
    const QString aviso = contexto.DataPagamento > 0 ? participacao.AvisoSituacaoConta(*escopo) : QString();
    if (!aviso.isEmpty())
        erros << "Pergunta FE" << aviso << " respondida " << (sim ? "Sim" : "Não (use --sim para responder Sim)")
              << ".\n";
    if (escopo->PIS > 0) {
        participacao.MarcarVinculo(*escopo, aviso.isEmpty() || sim);
        saida << (aviso.isEmpty() || sim ? "Vínculo marcado.\n" : "Nada foi marcado.\n");
        return Sucesso;
    }
    const TResultadoMarcacao r = participacao.Marcar(*escopo, aviso.isEmpty() || sim);
    saida << "Marcados: " << r.Marcados << "\nRecusados: " << r.Recusados << '\n';
    if (r.Recusados == 0)
        return Sucesso;
    MostrarInconsistenciasMovimento(contexto.Banco(), erros);
    return Recusado;
}

int TComandoDesmarcar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                                QTextStream& erros)
{
    const auto escopo = LerEscopoMovimento(contexto.Banco(), argumentos, erros);
    if (!escopo) {
        erros << "uso: drav-cli desmarcar " << UsoEscopoMovimento << '\n';
        return FalhaUso;
    }
    saida << "Desmarcados: " << TParticipacao(contexto.Banco(), contexto.DataPagamento).Desmarcar(*escopo) << '\n';
    return Sucesso;
}

int TComandoRetirar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida,
                              QTextStream& erros)
{
    QStringList a = argumentos;
    const bool sim = Opcao(a, "--sim");
    const auto escopo = a.isEmpty() ? std::optional<TChaveVinculo>(TChaveVinculo{})
                                    : LerEscopoMovimento(contexto.Banco(), a, erros);
    if (!escopo) {
        erros << "uso: drav-cli retirar [" << UsoEscopoMovimento << "] --sim\n";
        return FalhaUso;
    }
    if (!sim) {
        erros << "Confirma a retirada da participação de movimento? Não (use --sim para confirmar); nada foi "
                 "alterado.\n";
        return Recusado;
    }
    saida << "Retirados: " << TParticipacao(contexto.Banco(), contexto.DataPagamento).RetirarFechamento(*escopo)
          << '\n';
    return Sucesso;
}

int TComandoFechar::Executar(TContexto& contexto, const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    if (!argumentos.isEmpty()) {
        erros << "uso: drav-cli fechar\n";
        return FalhaUso;
    }
    TIbxUtils& banco = contexto.Banco();
    TComponentePLX& componente = contexto.ComponentePLX();
    if (componente.Disponivel(TComponentePLX::TFuncao::InfoCertificado)) {
        TResponsavel responsavel(banco);
        responsavel.CarregarResponsavel();
        if (!componente.ValidarCertificado(QStringLiteral("FE"), responsavel.TipoInscricao,
                                           responsavel.InscricaoNumero()))
            return Recusado;
    }
    TParticipacao participacao(banco, contexto.DataPagamento);
    if (participacao.QuantidadeParticipantes(TChaveVinculo{}) == 0)
        throw ENegocio::ComCodigo(QStringLiteral("FE0108"));
    if (participacao.VerificarParticipantes(TChaveVinculo{}, TOperacaoParticipacao::Fechamento) > 0) {
        MostrarInconsistenciasMovimento(banco, erros);
        U::MostrarMensagem(QStringLiteral("FE0368"), TTipoMensagem::Erro, BotoesOK, mbOK);
        return Recusado;
    }
    return TComandoGerarArquivo().Executar(contexto, {}, saida, erros);
}
