/*
 * Issues and checks login tokens in the JSON Web Token form, signed with HMAC-SHA256 through
 * libsodium. Signing joins the encoded header and payload with a dot and appends the encoded tag.
 * Checking goes from shape to header to signature, and only then decodes the payload, so unsigned
 * JSON is not parsed. Every refusal gives the same empty result, without a reason.
 */
#include "auth/login_token.h"

#include <sodium.h>

#include <stdexcept>

namespace curavel::auth {

namespace {

using Json = nlohmann::json;

constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

std::string base64Url(const std::string &bytes)
{
    // The length from libsodium includes a closing zero, which is cut off below: three bytes need
    // 5 characters here and end as 4.
    std::string out(sodium_base64_encoded_len(bytes.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                      kVariant);
    out.resize(out.find('\0'));
    return out;
}

std::optional<std::string> fromBase64Url(const std::string &text)
{
    // Decoded bytes never outnumber the characters, so this is room enough; the real length is set
    // afterwards.
    std::string out(text.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, nullptr, kVariant) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

std::string mac(const std::string &signingInput, const SigningKey &key)
{
    unsigned char tag[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(tag, reinterpret_cast<const unsigned char *>(signingInput.data()), signingInput.size(),
                           key.data());
    return std::string(reinterpret_cast<const char *>(tag), sizeof tag);
}

const std::string &encodedHeader()
{
    static const std::string header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    return header;
}

} // namespace

std::string signLoginToken(const LoginClaims &claims, const SigningKey &key)
{
    const Json payload = {{"_id", claims.staffId},
                          {"newDbName", claims.newDbName},
                          {"sid", claims.sessionId},
                          {"iat", claims.issuedAt},
                          {"exp", claims.expiresAt}};
    // The tag covers the encoded text, so checking can use the received characters as they are,
    // without writing the JSON again.
    const std::string signingInput = encodedHeader() + "." + base64Url(payload.dump());
    return signingInput + "." + base64Url(mac(signingInput, key));
}

std::optional<LoginClaims> verifyLoginToken(const std::string &token, const SigningKey &key, std::int64_t now)
{
    if (token.size() > 4096)
        return std::nullopt;
    const size_t firstDot = token.find('.');
    // A missing first dot carries over as npos, and the test below then accepts exactly two dots.
    const size_t secondDot = firstDot == std::string::npos ? firstDot : token.find('.', firstDot + 1);
    if (secondDot == std::string::npos || token.find('.', secondDot + 1) != std::string::npos)
        return std::nullopt;
    // Only our own header is accepted: no "none", no other algorithms, no key hints.
    if (token.compare(0, firstDot, encodedHeader()) != 0)
        return std::nullopt;
    const std::string signingInput = token.substr(0, secondDot);
    const auto signature = fromBase64Url(token.substr(secondDot + 1));
    // The check below reads a full tag from this buffer, so its size must be right first.
    if (!signature || signature->size() != crypto_auth_hmacsha256_BYTES)
        return std::nullopt;
    if (crypto_auth_hmacsha256_verify(reinterpret_cast<const unsigned char *>(signature->data()),
                                      reinterpret_cast<const unsigned char *>(signingInput.data()), signingInput.size(),
                                      key.data()) != 0)
        return std::nullopt;
    const auto payloadText = fromBase64Url(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!payloadText)
        return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and is
    // refused next.
    const Json payload = Json::parse(*payloadText, nullptr, false);
    if (!payload.is_object())
        return std::nullopt;
    // Types are checked first because converting a value of the wrong type would throw.
    for (const char *name : {"_id", "newDbName", "sid"})
        if (!payload.contains(name) || !payload[name].is_string())
            return std::nullopt;
    for (const char *name : {"iat", "exp"})
        if (!payload.contains(name) || !payload[name].is_number_integer())
            return std::nullopt;
    LoginClaims claims{payload["_id"], payload["newDbName"], payload["sid"], payload["iat"], payload["exp"]};
    // The expiry second itself is too late: a token with exp 1000 passes at 999 and is refused at
    // 1000.
    if (claims.expiresAt <= now)
        return std::nullopt;
    return claims;
}

} // namespace curavel::auth
