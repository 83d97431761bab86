#pragma once

#include "util/Exception.h"

#include <QList>

// A statement or query failed in the database engine.
class EBancoDados : public Exception {
public:
    EBancoDados(QString message, int sqlCode, QList<long> codigos)
        : Exception(std::move(message)), FSqlCode(sqlCode), FCodigos(std::move(codigos))
    {
    }
    QString ClassName() const override { return QStringLiteral("EBancoDados"); }

    int SqlCode() const { return FSqlCode; }
    // The engine's status vector codes (isc_...), first the main one.
    const QList<long>& Codigos() const { return FCodigos; }
    bool TemCodigo(long codigo) const { return FCodigos.contains(codigo); }

    // Another transaction holds the row: a lock conflict, a wait that timed
    // out, or an update of a row changed since this transaction began.
    bool Conflito() const;
    // Names what the failing statement touched, for a conflict.
    void DefinirRecurso(QString recurso) { FRecurso = std::move(recurso); }
    // What is in use, for a conflict: the record named, else "O registro".
    QString RecursoEmUso() const override;

private:
    int FSqlCode;
    QList<long> FCodigos;
    QString FRecurso;
};
