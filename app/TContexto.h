#pragma once

#include "app/TConfiguracao.h"
#include "util/Datas.h"

#include <memory>

class TArvore;
class TCatalogoMensagens;
class TIbxUtils;

// Everything one run of the program shares: the database connection, the
// navigation tree, the message catalogue, the switches of the configuration
// and the dates of the open movement. A run (a call of the module, a drav-cli
// command, a test) makes one and hands it, or the part of it needed, to whoever
// works; everything made from it lives shorter than it. The connection object
// stays the same for the context's whole life (a reconnect reuses it), so a
// reference to it never dangles.
class TContexto {
public:
    TContexto();
    ~TContexto();
    TContexto(const TContexto&) = delete;
    TContexto& operator=(const TContexto&) = delete;

    TIbxUtils& Banco() const { return *FBanco; }
    TArvore& Arvore() const { return *FArvore; }

    TConfiguracao Configuracao;
    TDateTime DataPagamento = DataNula;
    TDateTime DataEditalProrata = DataNula;

    // Reads the payment date of the open movement (empty when none is open).
    void LerDataPagamento();
    // Reads the edital date of the prorata index table (empty when none).
    void LerDataEditalProrata();

private:
    std::unique_ptr<TIbxUtils> FBanco;
    std::unique_ptr<TCatalogoMensagens> FCatalogo;
    std::unique_ptr<TArvore> FArvore;
};
