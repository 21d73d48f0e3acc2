#pragma once

#include <string>
#include <string_view>

namespace curavel::http {

// The address of the desk behind a request, which login throttling, sign-up limits and the audit
// trail go by. It is the connection's peer, unless the peer is the balancer named by `trustedProxy`:
// then it is the last entry of X-Forwarded-For, the one that balancer appended itself (entries
// before it are whatever the desk sent and prove nothing). A header that names no address leaves the
// peer's.
std::string deskAddress(const std::string &peer, std::string_view forwardedFor, const std::string &trustedProxy);

// Throws std::invalid_argument, naming the setting, when `trustedProxy` is set and not an address.
void checkTrustedProxy(const std::string &trustedProxy);

} // namespace curavel::http
