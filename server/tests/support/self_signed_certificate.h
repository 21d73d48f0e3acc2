#pragma once

#include <filesystem>

namespace curavel::testing {

struct CertificateFiles
{
    std::filesystem::path certificate, privateKey;
};

// Writes a fresh self-signed certificate for "127.0.0.1" and its key (PEM) into `folder`.
CertificateFiles writeSelfSignedCertificate(const std::filesystem::path &folder);

} // namespace curavel::testing
