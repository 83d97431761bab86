#pragma once

#include <QString>

class TContexto;

// The start-up steps that need no window: configuration, the database
// connection, the scratch folder and the company check; and the orderly exit.
class TInicializacao {
public:
    static QString CaminhoConfiguracao(); // KVTA/KVTA.ini
    static QString CaminhoBancoPadrao();  // KVTA/BD/DRAV.FDB
    static QString PastaTemporaria();     // KVTA/TEMP

    // Reads the configuration into the context, connects its database and reads
    // the prorata edital and payment dates. False when the run must end; the
    // user has then been told why.
    static bool IniciarConexao(TContexto& contexto);
    // Empties the scratch folder, or creates it.
    static void PrepararPastaTemporaria();
    // Whether any company is registered.
    static bool ExisteEmpresa(TContexto& contexto);
    // Leaving with "&Sair": empties the scratch folder and disconnects (a
    // failure there is only logged: the program is closing anyway).
    static void Encerrar(TContexto& contexto);
};
