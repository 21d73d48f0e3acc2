/*
 * Loads the token-signing key from its file, or creates and stores one when the file is missing.
 */
#include "auth/signing_key.h"

#include "auth/private_file.h"

#include <sodium.h>

#include <stdexcept>

namespace curavel::auth {

SigningKey loadOrCreateSigningKey(const std::filesystem::path &file)
{
    SigningKey key{};
    if (std::filesystem::exists(file)) {
        const std::string bytes = readPrivateFile(file);
        if (bytes.size() != key.size())
            throw std::runtime_error("token key file " + file.string() + " is damaged (expected " +
                                     std::to_string(key.size()) +
                                     " bytes); restore it or delete it to log everyone out");
        std::copy(bytes.begin(), bytes.end(), key.begin());
        return key;
    }
    // The new key is returned only after it has been stored; a failed write throws, so no token is
    // signed with a key the next start could not read.
    randombytes_buf(key.data(), key.size());
    writePrivateFile(file, std::string(key.begin(), key.end()));
    return key;
}

} // namespace curavel::auth
