/*
 * Turns passwords into self-contained hash strings and checks a password against such a string, so
 * nothing but the string has to be stored.
 */
#include "crypto/password.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace curavel::crypto {

std::string hashPassword(const std::string &password)
{
    char hash[crypto_pwhash_STRBYTES];
    // Interactive limits: a login stays well under a second on a camp laptop.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return hash;
}

bool verifyPassword(const std::string &password, const std::string &storedHash)
{
    // The length must stay below crypto_pwhash_STRBYTES: the copy then fits the zero-filled buffer
    // and leaves at least one zero to end the string that libsodium reads.
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char hash[crypto_pwhash_STRBYTES] = {};
    std::memcpy(hash, storedHash.data(), storedHash.size());
    return crypto_pwhash_str_verify(hash, password.data(), password.size()) == 0;
}

} // namespace curavel::crypto
