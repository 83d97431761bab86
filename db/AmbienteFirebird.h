#pragma once

#include <QString>
#include <sys/types.h>

// What the choice of the engine's lock folder looks at. The engine keeps the
// database's lock table there, so whoever controls the folder can stop the
// program from opening its database: it must belong to the user alone.
struct TAmbienteTravas {
    QString TravaDefinida; // FIREBIRD_LOCK as the environment gives it
    QString PastaRuntime;  // XDG_RUNTIME_DIR
    QString PastaPessoal;  // the user's home folder
    uid_t Usuario = 0;
};

// The lock folder to use, prepared: FIREBIRD_LOCK when set (left as it is);
// else "drav-firebird" in the runtime folder when that folder is the user's
// alone; else ".cache/drav/firebird" in the home folder. The chosen folder is
// created 0700, and an existing one must be a real folder of the user's (its
// mode is tightened to 0700). Throws EBancoDados naming the folder and the
// reason when no safe folder can be had.
QString PrepararPastaTravas(const TAmbienteTravas& ambiente);

// Points the engine at the lock folder above, once per process, before the
// first attachment. Throws EBancoDados like PrepararPastaTravas; a later call
// tries again.
void PrepararAmbienteFirebird();

// Stops the engine before the process ends: its attachments are closed and
// its threads have finished when this returns, so nothing of the engine is
// still running while the process exits. Call it last, after every connection
// object is gone; failures are ignored, the process is ending anyway.
void EncerrarMotorFirebird();
