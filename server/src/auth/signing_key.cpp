/*
 * Obtains the key that signs logins, from a file the server makes itself or one an operator shares
 * among instances; both ways of reading end in the same size check, with their own advice for the
 * error.
 */
#include "auth/signing_key.h"

#include "crypto/private_file.h"

#include <sodium.h>
#include <sys/stat.h>

#include <stdexcept>

namespace curavel::auth {

namespace {

SigningKey keyOf(const std::filesystem::path &file, const std::string &remedy)
{
    SigningKey key{};
    const std::string bytes = crypto::readPrivateFile(file);
    if (bytes.size() != key.size())
        throw std::runtime_error("token key file " + file.string() + " holds " + std::to_string(bytes.size()) +
                                 " bytes, not " + std::to_string(key.size()) + "; " + remedy);
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

} // namespace

SigningKey loadOrCreateSigningKey(const std::filesystem::path &file)
{
    if (std::filesystem::exists(file))
        return keyOf(file, "it is damaged: restore it or delete it to log everyone out");
    SigningKey key{};
    randombytes_buf(key.data(), key.size());
    // Saved before it is returned: logins signed with an unsaved key would all fail after a
    // restart.
    crypto::writePrivateFile(file, std::string(key.begin(), key.end()));
    return key;
}

SigningKey loadSharedSigningKey(const std::filesystem::path &file)
{
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat status
    {};
    if (::stat(file.c_str(), &status) != 0)
        throw std::runtime_error("cannot read the token key file " + file.string() +
                                 ": make it once with `head -c 32 /dev/urandom > FILE; chmod 600 FILE` and copy it "
                                 "to every instance");
    // Modes 0600 and 0400 pass; 0640 is refused for the group's read bit. This comes before the
    // key is read.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw std::runtime_error("token key file " + file.string() +
                                 " is open to other users, who could sign logins with it: chmod 600 it");
    return keyOf(file, "make it with `head -c 32 /dev/urandom > FILE`");
}

} // namespace curavel::auth
