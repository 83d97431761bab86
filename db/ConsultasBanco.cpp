#include "db/ConsultasBanco.h"

#include "db/TIbxUtils.h"

namespace ConsultasBanco {

TDateTime DataHoraServidor(TIbxUtils& banco, bool comHora)
{
    auto ds = banco.OpenQuery(QStringLiteral("Select current_timestamp AS DATA from rdb$database"));
    const TDateTime agora = ds->FieldByName(QStringLiteral("DATA")).AsDateTime();
    return comHora ? agora : DateOf(agora);
}

QList<TItemLista> ItensLista(TIbxUtils& banco, const QString& sql, bool manterTexto)
{
    QList<TItemLista> itens;
    auto ds = banco.OpenQuery(sql);
    const bool comValor = ds->FieldCount() >= 2;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TItemLista item;
        item.Texto = ds->Fields(0).AsString();
        if (!manterTexto)
            item.Texto = item.Texto.trimmed();
        if (comValor) {
            item.Valor = ds->Fields(1).AsInteger();
            item.TemValor = true;
        }
        itens << item;
    }
    return itens;
}

QStringList ImpressaoLinha(const TClientDataSet& ds, const QStringList& ignorar)
{
    QStringList valores;
    if (ds.IsEmpty() || ds.Eof())
        return valores;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        if (ignorar.contains(ds.Definicao(i).Nome, Qt::CaseInsensitive))
            continue;
        const TField campo = ds.Fields(i);
        valores << (campo.IsNull() ? QStringLiteral("\u0001NULL") : campo.AsString());
    }
    return valores;
}

} // namespace ConsultasBanco
