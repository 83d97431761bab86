/*
 * Reads an A1 certificate from a PKCS#12 file and yields its holder's inscription together with a
 * ten-digit serial. The steps run in order: open and decode the file, check the password against
 * the MAC, parse the certificate (retrying with OpenSSL's legacy provider if needed), and require
 * the current time to fall within its validity. The CNPJ otherName entry of the subject
 * alternative name is then read as 14 digits, and when it is absent the CEI entry as 12 digits.
 * Each failure raises ECertificado with a TFalhaCertificado kind, and the OpenSSL objects sit in
 * unique_ptr holders so they are freed when it is thrown.
 */
#include "plx/TCertificadoA1.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace plx {

namespace {

const char* const OidCNPJ = "2.16.76.1.3.3";
const char* const OidCEI = "2.16.76.1.3.7";

// The release function is a template argument, so each holder type carries its deleter at no
// runtime cost and the pointer keeps its plain size.
template <typename T, void (*Liberar)(T*)> struct TLiberador {
    void operator()(T* p) const { Liberar(p); }
};
using PtrPKCS12 = std::unique_ptr<PKCS12, TLiberador<PKCS12, PKCS12_free>>;
using PtrX509 = std::unique_ptr<X509, TLiberador<X509, X509_free>>;
using PtrChave = std::unique_ptr<EVP_PKEY, TLiberador<EVP_PKEY, EVP_PKEY_free>>;
using PtrBN = std::unique_ptr<BIGNUM, TLiberador<BIGNUM, BN_free>>;

void LiberarNomes(GENERAL_NAMES* nomes) { GENERAL_NAMES_free(nomes); }
// sk_X509_pop_free releases each certificate in the chain as well as the stack that holds them.
void LiberarCadeia(STACK_OF(X509) * cadeia) { sk_X509_pop_free(cadeia, X509_free); }
using PtrNomes = std::unique_ptr<GENERAL_NAMES, TLiberador<GENERAL_NAMES, LiberarNomes>>;
using PtrCadeia = std::unique_ptr<STACK_OF(X509), TLiberador<STACK_OF(X509), LiberarCadeia>>;

[[noreturn]] void Falhar(TFalhaCertificado falha, const QString& mensagem) { throw ECertificado(falha, mensagem); }

PtrPKCS12 AbrirPKCS12(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(TFalhaCertificado::ArquivoAusente,
               QStringLiteral("Certificado %1 inacessível: %2").arg(arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    auto inicio = reinterpret_cast<const unsigned char*>(bytes.constData());
    // d2i_PKCS12 moves inicio forward as it decodes; bytes stays alive until the function returns,
    // which keeps the buffer valid.
    PtrPKCS12 p12(d2i_PKCS12(nullptr, &inicio, static_cast<long>(bytes.size())));
    if (!p12)
        Falhar(TFalhaCertificado::NaoPKCS12, QStringLiteral("%1 não é um arquivo PKCS#12").arg(arquivo));
    return p12;
}

// An empty password may have been stored as no password at all; try both.
bool SenhaConfere(PKCS12* p12, const QByteArray& senha)
{
    // A file without a MAC is accepted with any password at this step.
    if (!PKCS12_mac_present(p12))
        return true;
    if (PKCS12_verify_mac(p12, senha.constData(), static_cast<int>(senha.size())))
        return true;
    // The null-pointer retry is made only for an empty password; a non-empty one that fails the
    // MAC is rejected.
    return senha.isEmpty() && PKCS12_verify_mac(p12, nullptr, 0);
}

PtrX509 AbrirCertificado(PKCS12* p12, const QByteArray& senha)
{
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    bool aberto = PKCS12_parse(p12, senha.constData(), &chave, &certificado, &cadeia);
    // Older exports use ciphers that OpenSSL 3 keeps in its legacy provider.
    if (!aberto && OSSL_PROVIDER_try_load(nullptr, "legacy", 1))
        aberto = PKCS12_parse(p12, senha.constData(), &chave, &certificado, &cadeia);
    // The key and chain are taken into holders right away, so they are freed on the failures below
    // and on success alike; only the certificate leaves this function.
    PtrChave liberarChave(chave);
    PtrCadeia liberarCadeia(cadeia);
    if (!aberto)
        Falhar(TFalhaCertificado::NaoPKCS12, QStringLiteral("Não foi possível abrir o conteúdo do certificado"));
    if (!certificado)
        Falhar(TFalhaCertificado::SemCertificado, QStringLiteral("O arquivo não contém o certificado da chave"));
    return PtrX509(certificado);
}

void ExigirValidade(X509* certificado)
{
    // X509_cmp_current_time returns 0 on a comparison error, and both tests treat 0 as a failure,
    // so an unreadable validity date also counts as out of date.
    if (X509_cmp_current_time(X509_get0_notBefore(certificado)) >= 0
        || X509_cmp_current_time(X509_get0_notAfter(certificado)) <= 0)
        Falhar(TFalhaCertificado::ForaDaValidade, QStringLiteral("O certificado está vencido ou ainda não é válido"));
}

// The text of one otherName entry of the subject alternative name; empty when absent.
QByteArray CampoOutroNome(X509* certificado, const char* oid)
{
    PtrNomes nomes(static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificado, NID_subject_alt_name, nullptr, nullptr)));
    for (int i = 0; nomes && i < sk_GENERAL_NAME_num(nomes.get()); ++i) {
        const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes.get(), i);
        if (nome->type != GEN_OTHERNAME)
            continue;
        // With the last argument set to 1, OBJ_obj2txt writes the dotted numeric form, so the
        // comparison is made against the dotted constants above.
        char texto[80] = {};
        OBJ_obj2txt(texto, sizeof texto, nome->d.otherName->type_id, 1);
        const ASN1_TYPE* valor = nome->d.otherName->value;
        if (qstrcmp(texto, oid) != 0 || !valor)
            continue;
        // The listed string types yield their raw bytes; an entry with the right identifier but
        // any other value type raises an error instead of being skipped.
        switch (valor->type) {
        case V_ASN1_PRINTABLESTRING:
        case V_ASN1_UTF8STRING:
        case V_ASN1_IA5STRING:
        case V_ASN1_VISIBLESTRING:
        case V_ASN1_OCTET_STRING:
            return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(valor->value.asn1_string)),
                              ASN1_STRING_length(valor->value.asn1_string));
        default:
            Falhar(TFalhaCertificado::InscricaoInvalida,
                   QStringLiteral("O campo %1 não é texto").arg(QLatin1String(oid)));
        }
    }
    return {};
}

// The field's first digits; ICP-Brasil fills an unused field with zeros, which counts as absent.
QString Inscricao(const QByteArray& campo, int digitos, const char* oid)
{
    // Only the first digitos bytes are read. Fourteen zeros count as absent, while "1234" for a
    // 14-digit field has only 4 characters and raises InscricaoInvalida.
    const QString texto = QString::fromLatin1(campo.left(digitos));
    if (campo.isEmpty() || texto.count(u'0') == digitos)
        return {};
    if (texto.size() != digitos || !std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); }))
        Falhar(TFalhaCertificado::InscricaoInvalida,
               QStringLiteral("O campo %1 não traz %2 algarismos").arg(QLatin1String(oid)).arg(digitos));
    return texto;
}

QString Serie(X509* certificado)
{
    // The serial is turned into decimal, any minus sign is removed, the last ten digits are kept
    // and the result is left-padded with zeros. 12345 gives "0000012345" and 123456789012 gives
    // "3456789012"; a failed conversion gives "0000000000".
    PtrBN numero(ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificado), nullptr));
    char* decimal = numero ? BN_bn2dec(numero.get()) : nullptr;
    QString texto = decimal ? QString::fromLatin1(decimal) : QString();
    OPENSSL_free(decimal);
    texto.remove(u'-');
    return texto.right(10).rightJustified(10, u'0');
}

} // namespace

QString TInscricaoCertificado::Texto() const
{
    // Both kinds give 26 characters: "01" plus 14 digits plus the 10-digit serial, or "0200" plus
    // 12 digits plus the 10-digit serial.
    return (tipo == 1 ? QStringLiteral("01") : QStringLiteral("0200")) + inscricao + serie;
}

TInscricaoCertificado LerCertificadoA1(const QString& arquivo, const QString& senha)
{
    if (arquivo.isEmpty())
        Falhar(TFalhaCertificado::NaoConfigurado, QStringLiteral("Nenhum certificado configurado"));
    const PtrPKCS12 p12 = AbrirPKCS12(arquivo);
    const QByteArray senhaUtf8 = senha.toUtf8();
    // The password is checked before parsing, so a wrong one reports SenhaIncorreta rather than a
    // parse failure.
    if (!SenhaConfere(p12.get(), senhaUtf8))
        Falhar(TFalhaCertificado::SenhaIncorreta, QStringLiteral("Senha do certificado incorreta"));
    const PtrX509 certificado = AbrirCertificado(p12.get(), senhaUtf8);
    ExigirValidade(certificado.get());
    TInscricaoCertificado r;
    r.serie = Serie(certificado.get());
    r.inscricao = Inscricao(CampoOutroNome(certificado.get(), OidCNPJ), 14, OidCNPJ);
    r.tipo = 1;
    // The CEI is looked up only when the CNPJ is absent or all zeros; a malformed CNPJ has already
    // raised an error in Inscricao.
    if (r.inscricao.isEmpty()) {
        r.inscricao = Inscricao(CampoOutroNome(certificado.get(), OidCEI), 12, OidCEI);
        r.tipo = 2;
    }
    if (r.inscricao.isEmpty())
        Falhar(TFalhaCertificado::SemInscricao, QStringLiteral("O certificado não traz CNPJ nem CEI"));
    return r;
}

} // namespace plx
