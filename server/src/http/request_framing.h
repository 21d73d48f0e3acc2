#pragma once

#include <boost/beast/http/message.hpp>

namespace curavel::http {

// Whether a request's header frames its body the one way this server reads it: at most one
// Content-Length and no Transfer-Encoding, or on HTTP/1.1 a Transfer-Encoding of exactly "chunked"
// and no Content-Length. Any other framing may be read differently by a proxy on the way, so that
// the rest of the body would pass as a request of its own: such a request is refused and its
// connection closed.
bool hasSoundFraming(const boost::beast::http::request_header<> &head);

} // namespace curavel::http
