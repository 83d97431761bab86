#pragma once

#include <QString>
#include <exception>

namespace plx {

// Why a certificate could not be read; the value is the call's result code.
enum class TFalhaCertificado {
    NaoConfigurado = 1,
    ArquivoAusente = 2,
    NaoPKCS12 = 3,
    SenhaIncorreta = 4,
    SemCertificado = 5,
    ForaDaValidade = 6,
    SemInscricao = 7,
    InscricaoInvalida = 8,
};

class ECertificado : public std::exception {
public:
    ECertificado(TFalhaCertificado falha, QString mensagem) : falha_(falha), mensagem_(std::move(mensagem)) {}
    TFalhaCertificado Falha() const { return falha_; }
    const QString& Mensagem() const { return mensagem_; }
    const char* what() const noexcept override { return "certificado"; }

private:
    TFalhaCertificado falha_;
    QString mensagem_;
};

// The company an A1 certificate belongs to, from the ICP-Brasil fields of its
// subject alternative name: the CNPJ (2.16.76.1.3.3) or the CEI (2.16.76.1.3.7).
struct TInscricaoCertificado {
    int tipo = 0;      // 1 CNPJ, 2 CEI
    QString inscricao; // 14 or 12 digits
    QString serie;     // last ten decimal digits of the serial number
    // 26 characters: "01" + CNPJ, or "02" + "00" + CEI; then the serial digits.
    QString Texto() const;
};

// A PKCS#12 file opened with its password; the certificate must be valid now.
TInscricaoCertificado LerCertificadoA1(const QString& arquivo, const QString& senha);

} // namespace plx
