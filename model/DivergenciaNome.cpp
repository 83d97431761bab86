/*
 * Turns the user's choice on a name divergence into the stored "S"/"N" choice and name. The
 * operator's name is validated through a TTrabalhador only when the worker takes it.
 */
#include "model/DivergenciaNome.h"

#include "model/TTrabalhador.h"
#include "util/ENegocio.h"

TResolucaoDivergencia DecidirDivergenciaNome(TIbxUtils& banco, TEscolhaDivergencia escolha,
                                             const QString& nomeOperadora)
{
    // Keeping the registered name runs no validation and returns the operator's name unchanged.
    if (escolha == TEscolhaDivergencia::NomeCadastrado)
        return {QStringLiteral("S"), nomeOperadora};
    TTrabalhador validacao(banco);
    validacao.Nome = nomeOperadora;
    if (!validacao.ValidarNome())
        throw ENegocio::ComCodigo(validacao.CodigoErro);
    // Returns whatever ValidarNome left in validacao.Nome, not the argument.
    return {QStringLiteral("N"), validacao.Nome};
}
