#pragma once

#include "hall/machine_names.h"

#include <string>
#include <vector>

namespace curavel::hall {

// The camp's own certificate and its private key, both PEM.
struct CampCertificate
{
    std::string certificatePem;
    std::string privateKeyPem;
};

// A new ECDSA P-256 key and a self-signed certificate for it, naming `names` (host names and
// addresses as subject alternative names), for a TLS server only. Desks trust it by comparing its
// code (hall/pairing_code.h), not through a certificate authority, so it is valid for ten years: an
// expiry in the middle of a camp would only stop every desk.
CampCertificate makeCampCertificate(const MachineNames &names);

// The DER bytes of the first certificate in `pem`; throws when there is none.
std::vector<unsigned char> certificateDer(const std::string &pem);

// The host names and addresses the certificate names (subject alternative names), in its order.
std::vector<std::string> certificateNames(const std::string &pem);

// Throws unless `privateKeyPem` is the key of `certificatePem`.
void checkKeyMatches(const CampCertificate &files);

} // namespace curavel::hall
