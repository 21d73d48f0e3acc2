/*
 * Turns a certificate's DER bytes into two texts people can compare: the full fingerprint and a
 * short pairing code. Both start from the same SHA-256 digest, so the same bytes give the same
 * texts on any computer, and a failed hash throws instead of giving a code.
 */
#include "hall/pairing_code.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace curavel::hall {

namespace {

std::array<unsigned char, 32> sha256(const std::vector<unsigned char> &bytes)
{
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot hash the certificate");
    return digest;
}

} // namespace

std::string sha256Fingerprint(const std::vector<unsigned char> &certificateDer)
{
    constexpr const char *kHex = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char byte : sha256(certificateDer)) {
        if (!text.empty())
            text += ':';
        // High half first: the byte 0xAB gives "AB".
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::string pairingCode(const std::vector<unsigned char> &certificateDer)
{
    const std::array<unsigned char, 32> digest = sha256(certificateDer);

    constexpr const char *kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string code;
    // 16 characters of 5 bits each, most significant bit first.
    for (int character = 0; character < 16; ++character) {
        int value = 0;
        // Bit 0 is the top bit of byte 0, and a character may span two bytes. With a digest
        // starting 0x3A 0x40, character 0 takes 00111, which is 7, and character 1 takes 010 and
        // 01, which is 9.
        for (int bit = character * 5; bit < character * 5 + 5; ++bit)
            value = value << 1 | (digest[bit / 8] >> (7 - bit % 8) & 1);
        if (character > 0 && character % 4 == 0)
            code += ' ';
        code += kAlphabet[value];
    }
    return code;
}

} // namespace curavel::hall
