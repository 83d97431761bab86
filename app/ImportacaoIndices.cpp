#include "app/ImportacaoIndices.h"

#include "app/TContexto.h"
#include "util/ArquivosSeguros.h"
#include "util/TUtilitarios.h"

bool ImportarIndices(TContexto& contexto, const QString& arquivo, TAvisos& avisos,
                     const TImportacaoIndices::TProgresso& progresso)
{
    ArquivosSeguros::ConferirOrigem(arquivo);
    const QString pasta = TUtilitarios::PastaTemporariaPLX(QStringLiteral("TI"), avisos);
    if (pasta.isEmpty())
        return false;
    TImportacaoIndices(contexto.Banco(), pasta).Importar(arquivo, progresso);
    contexto.DataPagamento = DataNula;
    contexto.LerDataEditalProrata();
    return true;
}
