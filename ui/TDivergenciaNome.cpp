#include "ui/TDivergenciaNome.h"

#include "db/TIbxUtils.h"
#include "db/TUnidadeTrabalho.h"
#include "model/TAlteracaoCadastral.h"
#include "model/TArvore.h"
#include "model/TTrabalhador.h"
#include "util/TUtilitarios.h"

namespace {

void MostrarErro(const QString& codigo)
{
    TUtilitarios::MostrarMensagem(QStringLiteral("99") + TUtilitarios::CompletarZeros(codigo, 4), TTipoMensagem::Erro,
                                  BotoesOK, TBotaoMensagem::OK);
}

} // namespace

bool ResolverDivergenciaNome(TArvore& arvore, TNoArvore* alteracao)
{
    if (!alteracao || !alteracao->Registro || !alteracao->Pai)
        return false;
    const TRecArvore r = *alteracao->Registro;
    TNoArvore* trabalhador = alteracao->Pai;
    const TResultadoMensagem resposta = TUtilitarios::MostrarMensagem(
        QStringLiteral("990301"), TTipoMensagem::Confirmacao,
        TBotoesMensagem{TBotaoMensagem::Sim, TBotaoMensagem::Nao, TBotaoMensagem::Cancelar}, TBotaoMensagem::Nao);
    if (resposta != TResultadoMensagem::Sim && resposta != TResultadoMensagem::Nao)
        return false;

    QString nome = alteracao->Texto;
    TIbxUtils& banco = *arvore.Utils;
    TUnidadeTrabalho unidade(banco);
    TAlteracaoCadastral cadastral(banco);
    QString escolha = QStringLiteral("S");
    if (resposta == TResultadoMensagem::Nao) {
        TTrabalhador validacao(banco);
        validacao.Nome = nome;
        if (!validacao.ValidarNome()) {
            MostrarErro(validacao.CodigoErro);
            return false;
        }
        nome = validacao.Nome;
        escolha = QStringLiteral("N");
    } else {
        TUtilitarios::MostrarMensagem(QStringLiteral("990302"), TTipoMensagem::Informacao, BotoesOK,
                                      TBotaoMensagem::OK);
    }
    // A failure raises to the top level; the unit of work undoes what was stored.
    cadastral.Confirmar(r.TipoInscricao, r.Categoria, escolha, nome, r.DataAdmissao, r.PIS, r.Inscricao);
    unidade.Confirmar();
    if (escolha == QLatin1String("N"))
        arvore.RenomearTrabalhadores(r.PIS, nome);
    arvore.RemoverAlteracoes(trabalhador);
    return true;
}
