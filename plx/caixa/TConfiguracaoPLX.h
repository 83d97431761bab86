#pragma once

#include <QHash>
#include <QString>

namespace plx {

// The component's settings: PLX.ini in the installation folder, one group per
// registry sub-key, read only. Names match without regard to case, as registry
// names do; a value may be wrapped in double quotes to keep its spaces.
class TConfiguracaoPLX {
public:
    // A missing or unreadable PLX.ini gives empty settings.
    static TConfiguracaoPLX Ler(const QString& pastaInstalacao);
    static TConfiguracaoPLX Interpretar(const QByteArray& texto, const QString& pastaInstalacao);

    QString Valor(const QString& grupo, const QString& chave) const;

    // Ambiente/Caminho (a relative path counts from the installation folder), else the installation folder.
    QString PastaTrabalho() const;
    // Certificado/Arquivo (relative paths likewise) and Senha.
    QString ArquivoCertificado() const;
    QString SenhaCertificado() const;

private:
    QString pastaInstalacao_;
    QHash<QString, QString> valores_; // "grupo/chave" in lower case
};

} // namespace plx
