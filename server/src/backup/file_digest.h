#pragma once

#include <sodium.h>

#include <string>
#include <string_view>

namespace curavel::backup {

// SHA-256 of a stream of pieces, as lower-case hex.
class FileDigest
{
public:
    FileDigest() { crypto_hash_sha256_init(&m_state); }
    void add(std::string_view piece)
    {
        crypto_hash_sha256_update(&m_state, reinterpret_cast<const unsigned char *>(piece.data()), piece.size());
    }
    std::string hex();

private:
    crypto_hash_sha256_state m_state;
};

} // namespace curavel::backup
