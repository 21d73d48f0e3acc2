/*
 * Closes the running hash and spells its 32 bytes as 64 hex digits; call it once, after the last
 * add().
 */
#include "backup/file_digest.h"

namespace curavel::backup {

std::string FileDigest::hex()
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&m_state, digest);
    char text[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(text, sizeof text, digest, sizeof digest);
    return text;
}

} // namespace curavel::backup
