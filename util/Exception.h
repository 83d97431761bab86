#pragma once

#include <QString>
#include <exception>

// Base of the system's exceptions: a message text and the class name that the
// error log records as "Tipo de Erro".
class Exception : public std::exception {
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

    const QString& Message() const { return FMessage; }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return FUtf8.constData(); }
    // What another workstation holds when this failure is a conflict with its
    // change ("O cadastro da empresa"); empty for any other failure.
    virtual QString RecursoEmUso() const { return {}; }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A file could not be written or read: the text names the file and why, and
// is shown as it stands (never as a database failure).
class EArquivo : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EArquivo"); }
};

// Message and class name of any exception, for logs and the error handler.
QString MensagemExcecao(const std::exception& e);
QString ClasseExcecao(const std::exception& e);
