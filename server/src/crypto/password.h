#pragma once

#include <string>

namespace curavel::crypto {

// argon2id hash in libsodium's self-describing text form (salt and cost included).
std::string hashPassword(const std::string &password);

// True when `password` matches `storedHash`; false for any malformed hash.
bool verifyPassword(const std::string &password, const std::string &storedHash);

} // namespace curavel::crypto
