#pragma once

#include <QString>

// Text rules shared by the registration checks. Upper-casing is the plain A-Z
// one, so accented letters count as characters outside A-Z.
namespace RegrasTexto {

QString Maiusculas(const QString& texto);
// Only blanks, digits and A-Z (after upper-casing).
bool SoAlfanumerico(const QString& texto);
// A letter or blank three times in a row (case-insensitive); digits may repeat.
bool RepeteLetraOuBranco(const QString& texto);
// Address texts (street, district, town): not empty, no leading blank; trimmed,
// no double blanks, only blanks, digits and A-Z, no letter or blank three times
// in a row. The value is stored back trimmed.
bool TextoEnderecoValido(QString& valor);

// Refuses, as a rule naming `campo`, a text the database cannot store (a
// character outside Windows-1252, such as 'Ł'): told before a row is written,
// never as a database failure.
void ExigirCodigoPagina(const QString& valor, const QString& campo);

} // namespace RegrasTexto
