#pragma once

#include <QString>

// The installation folder is the folder of the host executable: the programs
// and libraries. Every path of the system is relative to it or to the working
// folder, and written with "/".
QString PastaInstalacao();
// Sets the installation folder; the working folder then follows it.
void DefinirPastaInstalacao(const QString& pasta);
// Installation folder + "/" + relative path.
QString CaminhoInstalacao(const QString& relativo);

// The working folder holds what the program reads and writes: KVTA/ (the
// configuration, the database, scratch and exchange files), the logs and
// PLX.ini. It is the installation folder unless set otherwise (an installed
// package, whose folder the user cannot write).
QString PastaTrabalho();
void DefinirPastaTrabalho(const QString& pasta);
// Working folder + "/" + relative path.
QString CaminhoTrabalho(const QString& relativo);
// KVTA: the program's data folder (configuration, database, backups, kept
// copies and local test files).
QString PastaKVTA();
// KVTA/TEMP: the scratch folder (one spelling: the file system tells cases apart).
QString PastaTemporaria();

// The user's data folder of the program: $XDG_DATA_HOME/drav, by default
// ~/.local/share/drav.
QString PastaDadosUsuario();
