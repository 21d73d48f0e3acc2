#include "hall/machine_names.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace curavel::hall {

namespace {

void addOnce(std::vector<std::string> &list, const std::string &item)
{
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// A name a certificate can carry: letters, digits, hyphens and dots (a host name may be set to anything).
bool isDnsName(const std::string &name)
{
    return !name.empty() &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

// The caller passes IPv4 or IPv6 addresses only: whatever is not AF_INET is read as IPv6. A
// link-local address gives an empty string, which addOnce drops.
std::string addressText(const sockaddr *address)
{
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text.data(), text.size());
    } else {
        const in6_addr &ip = reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr;
        if (IN6_IS_ADDR_LINKLOCAL(&ip))
            return {};
        inet_ntop(AF_INET6, &ip, text.data(), text.size());
    }
    return text.data();
}

std::string fullHostName()
{
    // The array starts zeroed and gethostname gets one byte less than its size, so the text ends
    // in a zero even when a long name is cut.
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) != 0 || !isDnsName(host.data()))
        return {};
    return host.data();
}

} // namespace

std::string hostName()
{
    const std::string name = fullHostName();
    // "desk1.example.org" becomes "desk1"; a name without a dot stays whole, since substr takes
    // npos as the rest.
    return name.empty() ? "localhost" : name.substr(0, name.find('.'));
}

MachineNames machineNames()
{
    MachineNames names;
    if (const std::string name = fullHostName(); !name.empty()) {
        addOnce(names.hostNames, name);
        addOnce(names.hostNames, hostName());
        addOnce(names.hostNames, hostName() + ".local");
    }
    addOnce(names.hostNames, "localhost");

    ifaddrs *interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        // ifa_addr is null for an interface without an address, so it is tested before the family
        // is read.
        for (const ifaddrs *i = interfaces; i; i = i->ifa_next)
            if (i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6))
                addOnce(names.addresses, addressText(i->ifa_addr));
        freeifaddrs(interfaces);
    }
    addOnce(names.addresses, "127.0.0.1");
    return names;
}

} // namespace curavel::hall
