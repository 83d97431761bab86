#pragma once

#include <QString>
#include <exception>

namespace plx {

// What went wrong in the mailbox; each call of the component turns it into
// its own result code, the operator simulator shows the message.
enum class TFalhaCaixa {
    PastaTrabalho, // the working folder is missing or the mailbox cannot be made there
    Leitura,       // a folder or file of the mailbox cannot be read
    Gravacao,      // a write or a move failed (disk full, no permission)
    Contador,      // the identifier counter is damaged
    Danificado,    // a message file is cut short or altered
    Inexistente,   // no such message
    Argumento,     // a bad argument: type, date, name, file
};

class EFalhaCaixa : public std::exception {
public:
    EFalhaCaixa(TFalhaCaixa tipo, QString mensagem)
        : tipo_(tipo), mensagem_(std::move(mensagem)), texto_(mensagem_.toUtf8())
    {
    }
    TFalhaCaixa Tipo() const { return tipo_; }
    const QString& Mensagem() const { return mensagem_; }
    const char* what() const noexcept override { return texto_.constData(); }

private:
    TFalhaCaixa tipo_;
    QString mensagem_;
    QByteArray texto_;
};

} // namespace plx
