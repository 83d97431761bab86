#pragma once

#include <QStringList>

// Exchange files are text in Windows-1252. A byte that code page leaves
// undefined, or a control character, shows that the file is not such a text
// (another code page, binary data), and could not be stored either.
bool LinhasLegiveis(const QStringList& linhas);
// The 0-based index of the first line holding such a character; -1 when none does.
int PrimeiraLinhaIlegivel(const QStringList& linhas);
