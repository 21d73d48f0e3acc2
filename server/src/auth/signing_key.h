#pragma once

#include <array>
#include <filesystem>

namespace curavel::auth {

// The key that signs login tokens (HMAC-SHA256).
using SigningKey = std::array<unsigned char, 32>;

// Reads the key from `file`; on first start generates a random one and writes it readable only
// by the server's user (0600). A file of the wrong size is an error, never silently replaced:
// replacing it would log every member out.
SigningKey loadOrCreateSigningKey(const std::filesystem::path &file);

// The key shared by several instances of the server: `file`, which the operator made (32 random
// bytes) and copied to each. Refused when it is missing, of another size, or open to other users
// than the server's own (a key others can read lets them sign logins).
SigningKey loadSharedSigningKey(const std::filesystem::path &file);

} // namespace curavel::auth
