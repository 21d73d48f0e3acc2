#pragma once

#include <string>
#include <vector>

namespace curavel::hall {

// The short code of a certificate that the operator reads off the server and compares on each desk:
// the first 80 bits of the SHA-256 digest of its DER bytes in Crockford's base32 (digits and capital
// letters but I, L, O and U), four groups of four, e.g. "7KQ2 MX4D 9PZT 1BCA". 80 bits leave a forger
// no practical way to make another certificate with the same code.
std::string pairingCode(const std::vector<unsigned char> &certificateDer);

// The whole SHA-256 digest of the DER bytes as OpenSSL prints fingerprints: "AB:CD:…", 32 pairs.
std::string sha256Fingerprint(const std::vector<unsigned char> &certificateDer);

} // namespace curavel::hall
