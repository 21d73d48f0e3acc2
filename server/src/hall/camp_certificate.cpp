/*
 * Makes a self-signed TLS server certificate with its key, and reads such PEM files back for their
 * bytes, their names and whether key and certificate belong together. OpenSSL objects are held in
 * owning pointers and pass in and out as PEM text through memory BIOs. `makeCampCertificate`
 * builds in a fixed order: the public key before the extensions, the subject before the issuer
 * copied from it, and the signature last, since it covers all the rest. Failures are thrown as
 * std::runtime_error.
 */
#include "hall/camp_certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

namespace curavel::hall {

namespace {

// OpenSSL's objects, freed by their own functions.
struct Free
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(X509 *certificate) const { X509_free(certificate); }
    void operator()(BIO *bio) const { BIO_free_all(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Certificate = std::unique_ptr<X509, Free>;
using Bio = std::unique_ptr<BIO, Free>;

constexpr long kValidDays = 3650;

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("cannot make the camp's certificate: ") + what);
}

// Issuer and subject in the context are the same certificate, as it signs itself. X509_add_ext
// stores a copy, so the extension is freed here either way, and before the check that may throw.
void addExtension(X509 *certificate, int nid, const std::string &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, OBJ_nid2sn(nid));
    const int added = X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    check(added == 1, OBJ_nid2sn(nid));
}

std::string alternativeNames(const MachineNames &names)
{
    std::string list;
    for (const auto &name : names.hostNames)
        list += (list.empty() ? "DNS:" : ",DNS:") + name;
    for (const auto &address : names.addresses)
        list += (list.empty() ? "IP:" : ",IP:") + address;
    return list;
}

// The data pointer leads into the BIO's own buffer, so the text is copied out before the BIO is
// freed on return.
std::string pemOf(const std::function<int(BIO *)> &write)
{
    Bio out(BIO_new(BIO_s_mem()));
    check(out && write(out.get()) == 1, "PEM");
    char *data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

// The BIO reads straight from `pem` without copying it, so the string must outlive the BIO.
Bio readable(const std::string &pem) { return Bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()))); }

Certificate firstCertificate(const std::string &pem)
{
    Bio in = readable(pem);
    Certificate certificate(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
    if (!certificate)
        throw std::runtime_error("no PEM certificate in the file");
    return certificate;
}

} // namespace

CampCertificate makeCampCertificate(const MachineNames &names)
{
    Key key(EVP_EC_gen("P-256"));
    Certificate certificate(X509_new());
    check(key && certificate, "out of memory");
    check(X509_set_version(certificate.get(), X509_VERSION_3) == 1, "version");

    // A random positive serial: a renewed certificate never repeats one a desk has seen.
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "random serial");
    // Clears the top bit, for example 0xC5 to 0x45: a DER integer whose first bit is set needs a
    // leading zero byte, and the serial would then take 17 bytes instead of 16.
    serial[0] &= 0x7f;
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    // Written into the certificate's own serial field, so only `number` is left to free.
    check(number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get())), "serial");
    BN_free(number);

    // A day's slack for desks whose clocks run behind.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24 * 3600);
    // Counted in days from now, not from the start date set above.
    X509_time_adj_ex(X509_getm_notAfter(certificate.get()), kValidDays, 0, nullptr);
    check(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key");

    const std::string commonName = names.hostNames.empty() ? "localhost" : names.hostNames.front();
    // Points into the certificate, so the entries added below change it directly. A length of -1
    // means up to the terminating null.
    X509_NAME *subject = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("Curavel camp"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(commonName.c_str()), -1, -1, 0);
    // Copies the subject as it stands, so both entries must already be in it: issuer and subject
    // have to be equal in a self-signed certificate.
    check(X509_set_issuer_name(certificate.get(), subject) == 1, "issuer");

    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    // "hash" is computed from the certificate's public key, which must be set by now.
    addExtension(certificate.get(), NID_subject_key_identifier, "hash");
    addExtension(certificate.get(), NID_subject_alt_name, alternativeNames(names));
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    return {pemOf([&](BIO *out) { return PEM_write_bio_X509(out, certificate.get()); }), pemOf([&](BIO *out) {
                return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            })};
}

std::vector<unsigned char> certificateDer(const std::string &pem)
{
    const Certificate certificate = firstCertificate(pem);
    unsigned char *der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself and leaves it to the caller,
    // hence the OPENSSL_free after the copy.
    const int size = i2d_X509(certificate.get(), &der);
    if (size <= 0)
        throw std::runtime_error("cannot encode the certificate");
    std::vector<unsigned char> bytes(der, der + size);
    OPENSSL_free(der);
    return bytes;
}

std::vector<std::string> certificateNames(const std::string &pem)
{
    const Certificate certificate = firstCertificate(pem);
    std::vector<std::string> names;
    auto *alternatives =
        static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(certificate.get(), NID_subject_alt_name, nullptr, nullptr));
    // Without the extension `alternatives` is null and the result is empty. Entries other than DNS
    // names and addresses are passed over.
    for (int i = 0; alternatives && i < sk_GENERAL_NAME_num(alternatives); ++i) {
        const GENERAL_NAME *name = sk_GENERAL_NAME_value(alternatives, i);
        if (name->type == GEN_DNS) {
            names.emplace_back(reinterpret_cast<const char *>(ASN1_STRING_get0_data(name->d.dNSName)),
                               ASN1_STRING_length(name->d.dNSName));
        } else if (name->type == GEN_IPADD) {
            const int size = ASN1_STRING_length(name->d.iPAddress);
            std::array<char, INET6_ADDRSTRLEN> text{};
            if (size == 4 || size == 16)
                inet_ntop(size == 4 ? AF_INET : AF_INET6, ASN1_STRING_get0_data(name->d.iPAddress), text.data(),
                          text.size());
            names.emplace_back(text.data());
        }
    }
    GENERAL_NAMES_free(alternatives);
    return names;
}

void checkKeyMatches(const CampCertificate &files)
{
    const Certificate certificate = firstCertificate(files.certificatePem);
    Bio in = readable(files.privateKeyPem);
    const Key key(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr));
    // Compares the certificate's public key with the one belonging to the private key; a key that
    // cannot be read gives the same error.
    if (!key || X509_check_private_key(certificate.get(), key.get()) != 1)
        throw std::runtime_error("the private key does not belong to the certificate");
}

} // namespace curavel::hall
