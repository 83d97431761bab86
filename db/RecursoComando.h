#pragma once

#include <QString>

// What a statement changes, as the user knows it ("O cadastro da empresa"),
// from the first table it names; "O registro" for a table without a name of
// its own. Used to tell which record another workstation holds.
QString RecursoDoComando(const QString& sql);
