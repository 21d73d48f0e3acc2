/*
 * Builds a P-256 key and a one-day certificate signed with that same key, then writes both as PEM
 * files and returns their paths. The certificate file is in the form HttpClient loads as its
 * trusted certificate.
 */
#include "support/self_signed_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace curavel::testing {

CertificateFiles writeSelfSignedCertificate(const std::filesystem::path &folder)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate)
        throw std::runtime_error("cannot create a test key");
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Starting 60 seconds in the past keeps the certificate valid at once even if clocks differ
    // slightly; it ends 24 * 3600 = 86400 seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1,
                               0);
    // An issuer equal to the subject is what marks the certificate as self-signed.
    X509_set_issuer_name(certificate.get(), name);
    // Signing comes last because the signature covers the fields set above.
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("cannot sign the test certificate");

    CertificateFiles files{folder / "certificate.pem", folder / "key.pem"};
    FILE *out = std::fopen(files.certificate.c_str(), "w");
    PEM_write_X509(out, certificate.get());
    std::fclose(out);
    out = std::fopen(files.privateKey.c_str(), "w");
    // No cipher and no passphrase: the key is written unencrypted, so a server can load it without
    // a prompt.
    PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    return files;
}

} // namespace curavel::testing
