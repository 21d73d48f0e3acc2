/*
 * Settles which IP address a request counts as coming from, comparing parsed addresses rather than
 * text, and checks the proxy setting with the same parser.
 */
#include "http/desk_address.h"

#include <boost/asio/ip/address.hpp>

#include <optional>
#include <stdexcept>

namespace curavel::http {

namespace {

// Blanks at both ends are trimmed first because make_address accepts none; text that is no address
// gives nullopt instead of throwing.
std::optional<boost::asio::ip::address> parsed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(std::string(text), error);
    if (error)
        return std::nullopt;
    return address;
}

} // namespace

std::string deskAddress(const std::string &peer, std::string_view forwardedFor, const std::string &trustedProxy)
{
    if (trustedProxy.empty() || forwardedFor.empty() || parsed(peer) != parsed(trustedProxy))
        return peer;
    const auto comma = forwardedFor.rfind(',');
    const auto last = parsed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    return last ? last->to_string() : peer;
}

void checkTrustedProxy(const std::string &trustedProxy)
{
    if (!trustedProxy.empty() && !parsed(trustedProxy))
        throw std::invalid_argument("--trusted-proxy must be the balancer's IP address, not \"" + trustedProxy + "\"");
}

} // namespace curavel::http
