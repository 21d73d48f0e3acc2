#pragma once

#include "records/result.h"

#include <QByteArray>
#include <QUrl>

// The camp servers this user paired with: for each server address (scheme, host and port), the SHA-256
// digest of the certificate the operator confirmed by its code. Kept in the pin store, readable by its
// owner only.
namespace ServerPins {

enum class Verdict {
    Paired,   // a certificate this desk paired with (for this server, or for the same server at another address)
    Unpaired, // this server was never paired
    Changed,  // this server was paired with another certificate
};

Verdict verdict(const QUrl &server, const QByteArray &certificateDigest);
Result<void> pin(const QUrl &server, const QByteArray &certificateDigest);

} // namespace ServerPins
