#pragma once

#include "util/CatalogoMensagens.h"

#include <QHash>

class TIbxUtils;

// The message catalogue of the database (VTQTBT13), read whole at the first
// lookup and kept: a message can still be shown after the connection failed.
class TCatalogoMensagens : public ICatalogoMensagens {
public:
    explicit TCatalogoMensagens(TIbxUtils& banco) : FBanco(banco) {}
    std::optional<QString> Texto(int numero) const override;

private:
    TIbxUtils& FBanco;
    mutable QHash<int, QString> FTextos;
    mutable bool FLido = false;
};
