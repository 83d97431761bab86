#pragma once

#include "util/Exception.h"

#include <QStringList>

// A business rule stopped an operation. Raised with the number of its message
// in the catalogue (and the values that fill the message's "&" marks); the top
// level that catches it shows that message. A few internal faults carry a
// plain text instead.
class ENegocio : public Exception {
public:
    using Exception::Exception;

    static ENegocio ComCodigo(const QString& codigo, QStringList parametros = {})
    {
        ENegocio e(QStringLiteral("Mensagem ") + codigo);
        e.FCodigo = codigo;
        e.FParametros = std::move(parametros);
        return e;
    }
    // The same, with the technical cause the error log keeps beside the message.
    static ENegocio ComCausa(const QString& codigo, const QString& causa)
    {
        ENegocio e(QStringLiteral("Mensagem ") + codigo + QStringLiteral(": ") + causa);
        e.FCodigo = codigo;
        return e;
    }

    QString ClassName() const override { return QStringLiteral("ENegocio"); }
    // The message number; empty when the exception carries a plain text.
    const QString& Codigo() const { return FCodigo; }
    const QStringList& Parametros() const { return FParametros; }

private:
    QString FCodigo;
    QStringList FParametros;
};
