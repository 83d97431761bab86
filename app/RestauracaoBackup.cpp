#include "app/RestauracaoBackup.h"

#include "app/TContexto.h"

OperacoesBackup::TResultadoRestauracao RestaurarBackup(TContexto& contexto, const QString& arquivo,
                                                       OperacoesBackup::TModoRestauracao modo,
                                                       const std::function<bool()>& conferirCadastro,
                                                       const OperacoesBackup::TProgresso& progresso)
{
    const auto resultado = OperacoesBackup::RestaurarBackup(contexto.Banco(), arquivo, modo, conferirCadastro,
                                                            progresso);
    contexto.LerDataPagamento();
    contexto.LerDataEditalProrata();
    return resultado;
}
