#pragma once

namespace curavel::crypto {

// Prepares libsodium (random numbers, password hashing, token signatures) for every thread. Called
// once at start, before any other server code runs; throws when the library cannot be used.
void initialiseCryptoLibrary();

} // namespace curavel::crypto
