#pragma once

#include <QString>

class TClientDataSet;

// The search texts the simple search dialogs hand back: a key ending in "-"
// followed by the value, e.g. "INSCRICAO-12345678000195" or "NOME-MARIA".
namespace ChaveLocalizar {
inline const QString Inscricao = QStringLiteral("INSCRICAO-");
inline const QString Razao = QStringLiteral("RAZAO-");
inline const QString PIS = QStringLiteral("PIS/PASEP-");
inline const QString Nome = QStringLiteral("NOME-");
inline const QString Protocolo = QStringLiteral("PROTOCOLO-");
} // namespace ChaveLocalizar

// A search text split at its first "-": the key without the "-", and the value.
struct TTextoLocalizar {
    QString Chave;
    QString Valor;
    static TTextoLocalizar Dividir(const QString& texto);
};

// The value of an exact numeric key as the column stores it: the decimal
// digits of its 64-bit value, leading zeros dropped. A value that is not a
// number of 64 bits stays as it is (and equals no stored number).
QString ValorExato(const QString& valor);

// Makes current the first row the search text finds ("INSCRICAO" and
// "PIS/PASEP" exactly, "RAZAO" and "NOME" by name: contained when `parcial`,
// else equal, case ignored). Without a match the current row stays and the
// result is false (the window tells its "0092"). Another key raises ENegocio
// "Campo não localizado na Coleção.".
bool LocalizarNoDataSet(TClientDataSet& linhas, bool parcial, const QString& texto);
