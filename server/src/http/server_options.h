#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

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
    // Empty: each camp in an SQLite file of the data folder. Else the PostgreSQL connection string
    // (libpq key=value or postgresql:// URL) of the database holding every camp, one schema each.
    std::string database;
    // Connections to that database, shared by every camp; 0: as many as workerThreads.
    std::size_t databasePool = 0;
    // False behind a pooler in transaction mode that keeps no prepared statements.
    bool preparedStatements = true;
    // Empty: the login signing key is the data folder's token-key, made on first start. Several
    // instances serving one database are given the same key file instead.
    std::filesystem::path tokenKeyFile;
    std::string listenAddress = "127.0.0.1"; // loopback unless told otherwise
    int port = 8080;                         // 0 picks a free port
    std::filesystem::path tlsCertificate;    // both set → HTTPS
    std::filesystem::path tlsPrivateKey;
    // Set: plain HTTP on 127.0.0.1 at this port as well (0 picks a free one), so that this computer's
    // own desk keeps its loopback address while the hall is served over HTTPS.
    std::optional<int> localPort;
    bool signUpEnabled = false;
    // The load balancer's address: only from it is X-Forwarded-For believed (http/desk_address.h).
    std::string trustedProxy;
    // Threads for the blocking work of requests (the store); reading and writing needs none of them.
    int workerThreads = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    // Requests that may wait for a busy worker; beyond them a request is answered 503 at once.
    std::size_t queuedRequests = 64;
    // Threads, and waiting requests, for the requests that hash a password (sign-in, sign-up): a
    // pool of their own, so that a flood of password guesses queues among itself and never delays
    // the desks' other requests.
    int hashingThreads = 2;
    std::size_t queuedHashing = 64;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaderFields = 100;
    std::chrono::seconds headerDeadline{10}; // from a request's first byte to the end of its header
    std::chrono::seconds bodyDeadline{60};   // for reading a body, and for writing a reply
    std::chrono::seconds idleDeadline{60};   // a kept-alive connection with no request
    std::size_t maxJsonBytes = 1 << 20;
    int maxJsonDepth = 64; // nesting of a request body; the deepest query the client sends is far shallower
    std::size_t maxUploadBytes = 3'000'000;
    std::uint64_t mediaQuotaBytes = std::uint64_t{20} << 30; // pictures each camp may keep
    std::chrono::seconds tokenLifetime = std::chrono::hours(24 * 30);
    // The change feed: a comment this often on an idle stream keeps it open through balancers and
    // shows the desk it still lives; streams per login, per camp and in all (beyond them: 503).
    std::chrono::milliseconds feedHeartbeat{30'000};
    // The least time between two events of a stream: a burst of commits is told as one change
    // (the first at once), so neither the stream nor the desk's page reads follow every commit.
    std::chrono::milliseconds feedPace{200};
    std::size_t feedStreamsPerDesk = 2;
    std::size_t feedStreamsPerCamp = 1000;
    std::size_t feedStreams = 4000;
    // Page replies kept per camp while nothing changes in it (http/page_cache.h).
    std::size_t pageCacheBytesPerCamp = 64 << 20;
    bool accessLog = false; // one line per request on stderr: method, path, status (never bodies)
    SoftwareVersion version;
};

} // namespace curavel::http
