/*
 * Starts libsodium and turns its negative return into an exception; a repeated call passes.
 */
#include "crypto/crypto_library.h"

#include <sodium.h>

#include <stdexcept>

namespace curavel::crypto {

void initialiseCryptoLibrary()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace curavel::crypto
