#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace curavel::http {

// What the newest client looks like, answered by common/getSoftwareVersion.
struct SoftwareVersion
{
    std::string softVersion = CURAVEL_VERSION;
    bool forceUpdate = false;
    std::string specialMessage;
    std::string softMessage;
};

// The settings of one server process (command line flags or environment variables).
struct ServerOptions
{
    std::filesystem::path dataFolder;
    std::string listenAddress = "127.0.0.1"; // loopback unless told otherwise
    int port = 8080;                         // 0 picks a free port
    std::filesystem::path tlsCertificate;    // both set → HTTPS
    std::filesystem::path tlsPrivateKey;
    bool signUpEnabled = false;
    int workerThreads = 8;
    std::size_t maxJsonBytes = 1 << 20;
    int maxJsonDepth = 64; // nesting of a request body; the deepest query the client sends is far shallower
    std::size_t maxUploadBytes = 3'000'000;
    std::uint64_t mediaQuotaBytes = std::uint64_t{20} << 30; // pictures each camp may keep
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    bool accessLog = false; // one line per request on stderr: method, path, status (never bodies)
    SoftwareVersion version;
};

} // namespace curavel::http
