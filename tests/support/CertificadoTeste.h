/*
 * Makes a self-signed certificate with a P-256 EC key. The optional ICP-Brasil fields and a fixed
 * e-mail go in the subject alternative name. The key and certificate are packed into a
 * password-protected PKCS#12 file and written out in DER.
 */
#pragma once

#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// Tests that make certificates link OpenSSL::Crypto.
struct TCertificadoTeste {
    // isNull tells absent from empty: QByteArray() adds no field, while an empty but non-null
    // array adds the field with no value.
    QByteArray cnpj, cei; // values of the ICP-Brasil fields; empty: no field
    bool vencido = false;
};

// A self-signed A1 certificate in a PKCS#12 file, made with the OpenSSL API.
inline void CriarCertificado(const QString& arquivo, const char* senha, const TCertificadoTeste& c)
{
    EVP_PKEY* chave = EVP_EC_gen("P-256");
    ASSERT_NE(chave, nullptr);
    X509* x = X509_new();
    // Version values count from zero, so 2 means X.509 v3, which extensions need.
    X509_set_version(x, 2);
    ASN1_INTEGER_set_int64(X509_get_serialNumber(x), 98765432101234);
    const long dia = 24 * 60 * 60;
    // An expired certificate runs from 30 days ago to yesterday; a valid one from yesterday to 30
    // days ahead.
    X509_gmtime_adj(X509_getm_notBefore(x), c.vencido ? -30 * dia : -dia);
    X509_gmtime_adj(X509_getm_notAfter(x), c.vencido ? -dia : 30 * dia);
    X509_set_pubkey(x, chave);
    X509_NAME* nome = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("EMPRESA DE TESTE"), -1,
                               -1, 0);
    // The issuer is the subject, which makes the certificate self-signed.
    X509_set_issuer_name(x, nome);
    QByteArrayList campos;
    if (!c.cnpj.isNull())
        campos << "otherName:2.16.76.1.3.3;PRINTABLESTRING:" + c.cnpj;
    if (!c.cei.isNull())
        campos << "otherName:2.16.76.1.3.7;PRINTABLESTRING:" + c.cei;
    // The e-mail is always present, so the extension is never empty.
    campos << "email:contato@empresa.com.br";
    X509V3_CTX contexto;
    X509V3_set_ctx(&contexto, x, x, nullptr, nullptr, 0);
    // The entries are joined with commas, the list form the configuration parser reads.
    X509_EXTENSION* extensao = X509V3_EXT_conf_nid(nullptr, &contexto, NID_subject_alt_name,
                                                   campos.join(',').constData());
    ASSERT_NE(extensao, nullptr);
    X509_add_ext(x, extensao, -1);
    // X509_add_ext keeps its own copy, so this one is freed.
    X509_EXTENSION_free(extensao);
    ASSERT_GT(X509_sign(x, chave, EVP_sha256()), 0);
    // "teste" is the friendly name; the zeros take the library's defaults for algorithms,
    // iterations and key type.
    PKCS12* p12 = PKCS12_create(senha, "teste", chave, x, nullptr, 0, 0, 0, 0, 0);
    ASSERT_NE(p12, nullptr);
    unsigned char* der = nullptr;
    // With a null pointer, i2d_PKCS12 allocates the buffer, which OPENSSL_free releases below.
    const int tamanho = i2d_PKCS12(p12, &der);
    QFile saida(arquivo);
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saida.write(reinterpret_cast<const char*>(der), tamanho);
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(x);
    EVP_PKEY_free(chave);
}
