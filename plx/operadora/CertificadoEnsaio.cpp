/*
 * Makes a rehearsal signing certificate and registers it in PLX.ini. CertificadoPKCS12 creates a
 * P-256 key and a self-signed X.509 certificate with the inscription in a subject alternative
 * name, then packs both into a PKCS#12 file protected by the password. IniComCertificado rewrites
 * the ini text. GravarCertificadoEnsaio reads the existing ini, writes the certificate and then
 * the ini, and restricts both files to their owner.
 */
#include "plx/operadora/CertificadoEnsaio.h"

#include "plx/caixa/ArquivosCaixa.h"
#include "plx/caixa/EFalhaCaixa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace plx {

namespace {

const QString NomeArquivo = QStringLiteral("ensaio.p12");

// Lets unique_ptr free each OpenSSL object with its own free function on every exit, including the
// throws from Falhar.
template <typename T, void (*Liberar)(T*)>
struct TLiberar {
    void operator()(T* p) const { Liberar(p); }
};
using TChave = std::unique_ptr<EVP_PKEY, TLiberar<EVP_PKEY, EVP_PKEY_free>>;
using TX509 = std::unique_ptr<X509, TLiberar<X509, X509_free>>;
using TPKCS12 = std::unique_ptr<PKCS12, TLiberar<PKCS12, PKCS12_free>>;
using TExtensao = std::unique_ptr<X509_EXTENSION, TLiberar<X509_EXTENSION, X509_EXTENSION_free>>;

// Every generation failure is reported as Gravacao, naming the step that failed.
[[noreturn]] void Falhar(const QString& etapa)
{
    throw EFalhaCaixa(TFalhaCaixa::Gravacao, QStringLiteral("não foi possível gerar o certificado de ensaio (")
                                                 + etapa + u')');
}

QByteArray CertificadoPKCS12(const QString& inscricao, const QByteArray& senha)
{
    TChave chave(EVP_EC_gen("P-256"));
    TX509 x(X509_new());
    if (!chave || !x)
        Falhar(QStringLiteral("chave"));
    // The value 2 means X.509 version 3, which the subject alternative name extension requires.
    X509_set_version(x.get(), 2);
    ASN1_INTEGER_set_int64(X509_get_serialNumber(x.get()), QDateTime::currentSecsSinceEpoch());
    const long dia = 24 * 60 * 60;
    // Validity runs from one day before the current time to 365 days after it.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -dia);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 365 * dia);
    X509_set_pubkey(x.get(), chave.get());
    X509_NAME* nome = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("ENSAIO DRAV - SEM VALOR LEGAL"), -1, -1, 0);
    // Issuer equal to subject, signed below with the certificate's own key: the certificate is
    // self-signed.
    X509_set_issuer_name(x.get(), nome);
    // CNPJ in 2.16.76.1.3.3, CEI in 2.16.76.1.3.7: where the component looks.
    const QByteArray campo = (inscricao.size() == 14 ? "otherName:2.16.76.1.3.3;PRINTABLESTRING:"
                                                     : "otherName:2.16.76.1.3.7;PRINTABLESTRING:")
        + inscricao.toLatin1();
    X509V3_CTX contexto;
    // The certificate is both issuer and subject; there is no request, CRL or configuration
    // database.
    X509V3_set_ctx(&contexto, x.get(), x.get(), nullptr, nullptr, 0);
    // OpenSSL's alt-name syntax "otherName:OID;PRINTABLESTRING:value". A 14-character inscription
    // gets the CNPJ OID; any other length gets the CEI one.
    TExtensao extensao(X509V3_EXT_conf_nid(nullptr, &contexto, NID_subject_alt_name, campo.constData()));
    if (!extensao || !X509_add_ext(x.get(), extensao.get(), -1) || X509_sign(x.get(), chave.get(), EVP_sha256()) <= 0)
        Falhar(QStringLiteral("assinatura"));
    // Friendly name "ensaio". The zeros select OpenSSL's default algorithms and iteration counts.
    TPKCS12 p12(PKCS12_create(senha.constData(), "ensaio", chave.get(), x.get(), nullptr, 0, 0, 0, 0, 0));
    if (!p12)
        Falhar(QStringLiteral("PKCS#12"));
    unsigned char* der = nullptr;
    const int tamanho = i2d_PKCS12(p12.get(), &der);
    if (tamanho <= 0)
        Falhar(QStringLiteral("PKCS#12"));
    QByteArray bytes(reinterpret_cast<const char*>(der), tamanho);
    // i2d_PKCS12 allocated der. It is freed only after its bytes have been copied.
    OPENSSL_free(der);
    return bytes;
}

// A value with leading or trailing spaces, or a quote at either end, keeps
// them inside double quotes.
QString ValorIni(const QString& valor)
{
    // Example: " abc" becomes "\" abc\"", while "a b" is kept as it is.
    if (valor.trimmed() != valor || valor.startsWith(u'"') || valor.endsWith(u'"'))
        return u'"' + valor + u'"';
    return valor;
}

void SoDono(const QString& arquivo) { QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner); }

} // namespace

QByteArray IniComCertificado(const QByteArray& ini, const QString& arquivo, const QString& senha)
{
    QStringList mantidas;
    bool noCertificado = false;
    // A section header turns on dropping when it names Certificado (any case, inner spaces
    // trimmed) and off at any other section. The old group's header line is dropped too, and lines
    // before any section are kept.
    for (const QString& linha : QString::fromUtf8(ini).split(u'\n')) {
        const QString t = linha.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']'))
            noCertificado = t.mid(1, t.size() - 2).trimmed().compare(QLatin1String("Certificado"), Qt::CaseInsensitive)
                == 0;
        if (!noCertificado)
            mantidas << linha;
    }
    // Removes trailing blank lines so the new group follows the kept text directly. An empty ini
    // reduces to just the new group.
    while (!mantidas.isEmpty() && mantidas.last().trimmed().isEmpty())
        mantidas.removeLast();
    // The group always goes at the end, wherever the old one was. Arquivo is the bare file name,
    // so it is resolved from PLX.ini's folder.
    mantidas << QStringLiteral("[Certificado]") << QStringLiteral("Arquivo=") + ValorIni(arquivo)
             << QStringLiteral("Senha=") + ValorIni(senha);
    return (mantidas.join(u'\n') + u'\n').toUtf8();
}

TCertificadoEnsaio GravarCertificadoEnsaio(const QString& pasta, const QString& inscricao, const QString& senha)
{
    const QDir dir(pasta);
    TCertificadoEnsaio r{dir.filePath(NomeArquivo), dir.filePath(QStringLiteral("PLX.ini"))};
    QByteArray ini;
    // A missing PLX.ini starts from empty text.
    if (QFile::exists(r.ini))
        ini = LerArquivo(r.ini);
    // The certificate is written before the ini, so a failure here leaves PLX.ini unchanged.
    GravarAtomico(r.arquivo, CertificadoPKCS12(inscricao, senha.toUtf8()));
    SoDono(r.arquivo);
    GravarAtomico(r.ini, IniComCertificado(ini, NomeArquivo, senha));
    SoDono(r.ini); // it holds the password
    return r;
}

} // namespace plx
