#include "crypto/crypto_library.h"

#include <sodium.h>

#include <stdexcept>

namespace curavel::auth {

void initialiseCryptoLibrary()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace curavel::auth
