#pragma once

#include <QString>

namespace plx {

// A rehearsal A1 certificate for the responsible party: self-signed, valid
// for a year, carrying the inscription in its ICP-Brasil field (CNPJ of 14
// digits or CEI of 12), so the component signs with it as with a real one.
// Written as "ensaio.p12" beside PLX.ini in `pasta`, whose [Certificado]
// group is set to name it; every other line of PLX.ini is kept.
struct TCertificadoEnsaio {
    QString arquivo;  // the PKCS#12 file written
    QString ini;      // the PLX.ini written
};

TCertificadoEnsaio GravarCertificadoEnsaio(const QString& pasta, const QString& inscricao, const QString& senha);

// PLX.ini with its [Certificado] group replaced by one naming `arquivo`.
QByteArray IniComCertificado(const QByteArray& ini, const QString& arquivo, const QString& senha);

} // namespace plx
