/*
 * Counts the Content-Length and Transfer-Encoding fields of a request header and accepts only the
 * combinations that leave one reading of where the body ends.
 */
#include "http/request_framing.h"

#include <boost/beast/core/string.hpp>

#include <iterator>
#include <string_view>

namespace curavel::http {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

bool hasSoundFraming(const boost::beast::http::request_header<> &head)
{
    using boost::beast::http::field;
    // A range shows repeated fields that a plain lookup would hide: two Content-Length fields
    // count as two and are refused, even with equal values.
    const auto lengths = head.equal_range(field::content_length);
    const auto codings = head.equal_range(field::transfer_encoding);
    const auto lengthCount = std::distance(lengths.first, lengths.second);
    const auto codingCount = std::distance(codings.first, codings.second);
    if (codingCount == 0)
        return lengthCount <= 1;
    // Beast writes HTTP/1.1 as 11 and 1.0 as 10. The whole value is compared without regard to
    // case, so "Chunked" passes and "gzip, chunked" does not.
    return codingCount == 1 && lengthCount == 0 && head.version() >= 11 &&
        boost::beast::iequals(trimmed(codings.first->value()), "chunked");
}

} // namespace curavel::http
