#pragma once

#include "auth/signing_key.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace curavel::auth {

// Login tokens are compact JWTs signed with HS256. The claims are readable by anyone holding the
// token (the client reads `_id` and `newDbName`), so they never carry anything secret.
struct LoginClaims
{
    std::string staffId;        // "_id"
    std::string newDbName;      // the camp
    std::string sessionId;      // "sid": names the session in the account's open logins
    std::int64_t issuedAt = 0;  // "iat", seconds since 1970 UTC
    std::int64_t expiresAt = 0; // "exp"
};

std::string signLoginToken(const LoginClaims &claims, const SigningKey &key);

// The claims of a token whose header is exactly HS256, whose signature matches `key` and which has
// not expired at `now`; nullopt for anything else (malformed, forged, expired, missing claims).
std::optional<LoginClaims> verifyLoginToken(const std::string &token, const SigningKey &key, std::int64_t now);

} // namespace curavel::auth
