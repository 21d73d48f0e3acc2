/*
 * Makes random identifiers and passwords from libsodium's generator, which has to be initialised
 * before the first call.
 */
#include "crypto/random_text.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace curavel::crypto {

std::string randomHex(std::size_t byteCount)
{
    std::vector<unsigned char> bytes(byteCount);
    randombytes_buf(bytes.data(), bytes.size());
    // sodium_bin2hex also writes a terminating zero: 16 bytes need 33 characters, and dropping the
    // last leaves 32.
    std::string hex(2 * byteCount + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return hex;
}

std::string randomPassword(std::size_t length)
{
    static const std::string alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    // randombytes_uniform gives each letter the same chance, which a plain remainder would not.
    for (std::size_t i = 0; i < length; ++i)
        password += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    return password;
}

} // namespace curavel::crypto
