#pragma once

#include "reports/OrdensRelatorio.h"
#include "reports/TListagem.h"

#include <QList>
#include <QPair>

class TIbxUtils;

// What the sent-files listings select: the protocol's file type, optionally
// one protocol (with or without its dots), an extra order and the companies
// (type, inscription).
struct TFiltroEnvios {
    int TipoArquivo = 3;
    QString Protocolo;
    TOrdemEnvios Ordem;
    QList<QPair<int, qint64>> Empresas;
};

// The listings of sent files: rescission files (types 3 and 9), resend
// requests (6) and balance requests (7). Each raises ENegocio "RE0086" when it
// has no rows.
class TRelEnvios {
public:
    explicit TRelEnvios(TIbxUtils& banco);

    TListagem ArquivosEnviados(const TFiltroEnvios& filtro);
    TListagem ArqSolicitaReenvio(const TFiltroEnvios& filtro);
    TListagem ArqSolicitaSaldo(const TFiltroEnvios& filtro);

private:
    TIbxUtils& FBanco;
    std::unique_ptr<TClientDataSet> Consultar(const TFiltroEnvios& filtro, bool trabalhadores);
};
