#include "app/TContexto.h"

#include "db/TCatalogoMensagens.h"
#include "db/TIbxUtils.h"
#include "exchange/TComponentePLX.h"
#include "model/TArvore.h"

namespace {
TDateTime PrimeiraData(TIbxUtils& banco, const QString& sql)
{
    auto ds = banco.OpenQuery(sql);
    if (ds->IsEmpty() || ds->Fields(0).IsNull())
        return DataNula;
    return ds->Fields(0).AsDateTime();
}
} // namespace

TContexto::TContexto()
    : FBanco(std::make_unique<TIbxUtils>()), FCatalogo(std::make_unique<TCatalogoMensagens>(*FBanco)),
      FArvore(std::make_unique<TArvore>(*FBanco))
{
    DefinirCatalogoMensagens(FCatalogo.get());
}

TContexto::~TContexto()
{
    if (CatalogoMensagens() == FCatalogo.get())
        DefinirCatalogoMensagens(nullptr);
}

TComponentePLX& TContexto::ComponentePLX() const
{
    if (!FComponentePLX)
        FComponentePLX = std::make_unique<TComponentePLX>(TComponentePLX::CaminhoPadrao());
    return *FComponentePLX;
}

void TContexto::LerDataPagamento()
{
    DataPagamento = PrimeiraData(*FBanco, QStringLiteral("SELECT DT_PAGAMENTO FROM VTQTBG01_ABERTURA_RECOLHIMENTO"));
}

void TContexto::LerDataEditalProrata()
{
    DataEditalProrata = PrimeiraData(
        *FBanco, QStringLiteral("SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM VTQTBT18_INDICE_PRORATA"));
}
