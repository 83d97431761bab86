#pragma once

#include <QHash>
#include <QString>

namespace plx {

// The component's settings: PLX.ini in the installation folder, one group per
// registry sub-key, read only. Names match without regard to case, as registry
// names do; a value may be wrapped in double quotes to keep its spaces.
class TConfiguracaoPLX {
public:
    // PLX.ini of `pastaInstalacao` (the working folder: the installation folder,
    // or the user's data folder of an installed package); a missing or
    // unreadable file gives empty settings. `pastaBiblioteca`, the component's
    // own folder, is where a certificate not found beside PLX.ini is looked for.
    static TConfiguracaoPLX Ler(const QString& pastaInstalacao, const QString& pastaBiblioteca = {});
    static TConfiguracaoPLX Interpretar(const QByteArray& texto, const QString& pastaInstalacao,
                                        const QString& pastaBiblioteca = {});

    QString Valor(const QString& grupo, const QString& chave) const;

    // Ambiente/Caminho (a relative path counts from the installation folder), else the installation folder.
    QString PastaTrabalho() const;
    // Certificado/Arquivo and Senha. A relative path counts from the folder of
    // PLX.ini; when no file is there, from the component's own folder, where an
    // installed package's README puts it.
    QString ArquivoCertificado() const;
    QString SenhaCertificado() const;

private:
    QString pastaInstalacao_;
    QString pastaBiblioteca_;
    QHash<QString, QString> valores_; // "grupo/chave" in lower case
};

} // namespace plx
