/*
 * Answers message lookups by number from a hash that is filled with the whole VTQTBT13 table on
 * the first call.
 */
#include "db/TCatalogoMensagens.h"

#include "db/TIbxUtils.h"

std::optional<QString> TCatalogoMensagens::Texto(int numero) const
{
    if (!FLido) {
        auto ds = FBanco.OpenQuery(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM FROM VTQTBT13_MENSAGEM_SISTEMA"));
        QHash<int, QString> textos;
        for (ds->First(); !ds->Eof(); ds->Next())
            textos.insert(ds->Fields(0).AsInteger(), ds->Fields(1).AsString());
        // The hash is stored and flagged only after the read completes, so a failed query is
        // retried at the next lookup.
        FTextos = std::move(textos);
        FLido = true;
    }
    const auto achado = FTextos.constFind(numero);
    if (achado == FTextos.constEnd())
        return std::nullopt;
    return *achado;
}
