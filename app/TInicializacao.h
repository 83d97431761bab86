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

    // Chooses the working folder of this run: the installation folder when it
    // can be written (a folder laid out by "./setup.sh run"), else the user's
    // data folder (an installed package), seeded from the installation.
    static void PrepararPastaTrabalho();
    // Copies KVTA/KVTA.ini, KVTA/BD/DRAV.FDB and PLX.ini from the installation
    // to the working folder where they are missing: a user's file is never
    // overwritten. Throws Exception when a folder or a copy cannot be made.
    static void SemearPastaTrabalho(const QString& instalacao, const QString& trabalho);

    // Reads the configuration into the context, connects its database, reads
    // the prorata edital and payment dates and applies the pending schema
    // upgrades (a failing step is logged and abandoned). False, touching
    // nothing, when KVTA.ini is missing: the front end tells it with
    // TextoSemConfiguracao under TituloSemConfiguracao and ends the run. Any
    // other failure raises.
    static bool IniciarConexao(TContexto& contexto);
    static inline const QString TextoSemConfiguracao = QStringLiteral("Arquivo KVTA.ini não existente.");
    static inline const QString TituloSemConfiguracao = QStringLiteral("DRAV Eletrônica - Arquivo não encontrado");
    // Empties the scratch folder, or creates it.
    static void PrepararPastaTemporaria();
    // Whether any company is registered.
    static bool ExisteEmpresa(TContexto& contexto);
    // Leaving with "&Sair": empties the scratch folder and disconnects (a
    // failure there is only logged: the program is closing anyway).
    static void Encerrar(TContexto& contexto);
};
