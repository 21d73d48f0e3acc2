#pragma once

#include <string>
#include <vector>

namespace curavel::hall {

// What the desks of a hall may call this computer: its host name, the same under ".local" (the name
// its mDNS responder answers), "localhost", and the addresses of its network interfaces (IPv4, and
// IPv6 but link-local ones, which need a scope no certificate can hold).
struct MachineNames
{
    std::vector<std::string> hostNames;
    std::vector<std::string> addresses;
};

MachineNames machineNames();

// This computer's host name without its domain (what its mDNS responder announces under ".local"),
// "localhost" when it has none a certificate can carry.
std::string hostName();

} // namespace curavel::hall
