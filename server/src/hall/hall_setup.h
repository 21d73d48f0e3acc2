#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace curavel::hall {

struct HallSetupOptions
{
    std::filesystem::path dataFolder;
    int hallPort = 8443;  // HTTPS for the desks of the hall, on every address
    int localPort = 8080; // plain HTTP on 127.0.0.1 for this computer's own desk
    bool renew = false;   // a new certificate even when there is one (every desk pairs again)
};

struct HallSetup
{
    std::filesystem::path certificate, privateKey, settings;
    bool made = false;              // false: the certificate already there was kept
    std::vector<std::string> names; // the certificate's host names and addresses
    std::string code;               // hall/pairing_code.h
    std::string fingerprint;        // the whole SHA-256 digest, hex pairs joined by colons
};

// Prepares the server in `dataFolder` for the desks of a hall: the camp's own certificate and key in
// its hall/ folder (kept when they are there, so paired desks go on trusting it) and the settings that
// serve HTTPS with them on every address while this computer's own desk keeps its plain loopback
// address, in hall/hall.conf (KEY=value lines, as the service's settings file). Refuses to write into
// a data folder of another user: the server could not read its own key.
HallSetup setUpHall(const HallSetupOptions &options);

} // namespace curavel::hall
