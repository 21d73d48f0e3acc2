#pragma once

#include "http/desk_address.h"
#include "http/event_stream.h"
#include "http/http_exchange.h"
#include "http/request_framing.h"
#include "http/server_options.h"
#include "http/work_pool.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

namespace curavel::http {

namespace beast = boost::beast;
namespace asio = boost::asio;

// What every connection shares: the settings, the service it answers for and the pools its blocking
// work runs on (password hashing apart from the rest).
struct ConnectionContext
{
    const ServerOptions &options;
    HttpService &service;
    WorkPool &pool;
    WorkPool &hashingPool;
};

// One client connection, driven entirely by asynchronous reads and writes: while it waits for bytes
// it holds no thread. Each phase has its deadline (idle between requests, the header, the body, the
// reply), and the header and body have size limits, so a silent or slow client only costs a socket.
// `Stream` is a plain TCP stream or a TLS stream over one.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>>
{
public:
    Connection(Stream stream, const ConnectionContext &context) : m_stream(std::move(stream)), m_context(context)
    {
        beast::error_code ignored;
        m_remoteAddress = tcp().socket().remote_endpoint(ignored).address().to_string();
    }

    void start()
    {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            readHeader();
        } else {
            tcp().expires_after(m_context.options.headerDeadline);
            m_stream.async_handshake(asio::ssl::stream_base::server,
                                     [self = this->shared_from_this()](beast::error_code error) {
                                         if (error)
                                             return self->close();
                                         self->readHeader();
                                     });
        }
    }

private:
    beast::tcp_stream &tcp() { return beast::get_lowest_layer(m_stream); }

    // Between requests a kept-alive connection may stay silent up to the idle deadline; the header
    // deadline starts with its next byte.
    void awaitNextRequest()
    {
        if (m_buffer.size() > 0)
            return readHeader();
        tcp().expires_after(m_context.options.idleDeadline);
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = this->shared_from_this()](beast::error_code error, std::size_t bytes) {
                                     if (error)
                                         return self->close();
                                     self->m_buffer.commit(bytes);
                                     self->readHeader();
                                 });
    }

    void readHeader()
    {
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_context.options.maxHeaderBytes));
        // The body's limit depends on the endpoint, so it is set once the header is known.
        m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        tcp().expires_after(m_context.options.headerDeadline);
        beast::http::async_read_header(
            m_stream, m_buffer, *m_parser,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
    }

    void onHeader(beast::error_code error)
    {
        if (error == beast::http::error::header_limit)
            return refuse(431);
        if (error)
            return refuseOrClose(error);
        const auto &head = m_parser->get();
        if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > m_context.options.maxHeaderFields)
            return refuse(431);
        if (!hasSoundFraming(head))
            return refuse(400);
        m_request.method = head.method_string();
        const std::string_view target = head.target();
        m_request.path = target.substr(0, target.find('?'));
        m_request.contentType = head[beast::http::field::content_type];
        m_request.authorization = head[beast::http::field::authorization];
        m_request.accept = head[beast::http::field::accept];
        m_request.remoteAddress = deskAddress(m_remoteAddress, head["X-Forwarded-For"], m_context.options.trustedProxy);
        m_request.ifNoneMatch = head[beast::http::field::if_none_match];
        if (m_context.service.isEventStream(m_request))
            return openEventStream();
        const std::size_t bodyLimit = m_context.service.bodyLimit(m_request);
        if (m_parser->content_length().value_or(0) > bodyLimit)
            return refuse(413);
        m_parser->body_limit(bodyLimit);
        tcp().expires_after(m_context.options.bodyDeadline);
        beast::http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
    }

    void onBody(beast::error_code error)
    {
        if (error == beast::http::error::body_limit)
            return refuse(413);
        if (error)
            return refuseOrClose(error);
        m_request.body = std::move(m_parser->get().body());
        m_keepAlive = m_parser->keep_alive();
        m_version = m_parser->get().version();
        m_parser.reset();
        // The work takes as long as it takes; the deadlines are the client's, not the server's.
        tcp().expires_never();
        // The worker reads m_request while the connection has nothing pending; posting the reply back
        // hands it over again.
        WorkPool &pool = m_context.service.hashesPassword(m_request) ? m_context.hashingPool : m_context.pool;
        const bool taken = pool.tryPost([self = this->shared_from_this()] {
            HttpReply reply;
            try {
                reply = self->m_context.service.answer(self->m_request);
            } catch (const std::exception &error) {
                std::fprintf(stderr, "internal error in %s: %s\n", self->m_request.path.c_str(), error.what());
                reply = self->m_context.service.refusal(500);
            }
            asio::post(self->m_stream.get_executor(),
                       [self, reply = std::move(reply)]() mutable { self->sendReply(std::move(reply)); });
        });
        if (!taken) {
            HttpReply busy = m_context.service.refusal(503);
            busy.headers.emplace_back("Retry-After", "1");
            sendReply(std::move(busy));
        }
    }

    // The stream is opened (its login verified) on a worker; from then on the connection is the
    // stream's. A request with a body is not one the feed knows.
    void openEventStream()
    {
        if (m_parser->content_length().value_or(0) > 0 || m_parser->chunked())
            return refuse(400);
        m_keepAlive = false;
        m_version = m_parser->get().version();
        tcp().expires_never();
        const bool taken = m_context.pool.tryPost([self = this->shared_from_this()] {
            EventStreamOpening opening;
            try {
                opening = self->m_context.service.openEventStream(self->m_request);
            } catch (const std::exception &error) {
                std::fprintf(stderr, "internal error in %s: %s\n", self->m_request.path.c_str(), error.what());
                opening.refusal = self->m_context.service.refusal(500);
            }
            asio::post(self->m_stream.get_executor(), [self, opening = std::move(opening)]() mutable {
                if (!opening.subscription)
                    return self->sendReply(std::move(opening.refusal));
                if (self->m_context.options.accessLog)
                    std::fprintf(stderr, "%s %s stream\n", self->m_request.method.c_str(),
                                 self->m_request.path.c_str());
                std::make_shared<EventStream<Stream>>(std::move(self->m_stream), std::move(opening.subscription),
                                                      self->m_context.options, self->m_context.service)
                    ->start();
            });
        });
        if (!taken) {
            HttpReply busy = m_context.service.refusal(503);
            busy.headers.emplace_back("Retry-After", "1");
            sendReply(std::move(busy));
        }
    }

    // A malformed request gets a reply; a connection that failed or timed out is just closed.
    void refuseOrClose(beast::error_code error)
    {
        const bool malformed = error.category() == make_error_code(beast::http::error::bad_target).category() &&
            error != beast::http::error::end_of_stream && error != beast::http::error::partial_message;
        if (malformed)
            return refuse(400);
        close();
    }

    // Refused before the request was read whole: the rest of it is never read, so the connection ends.
    void refuse(int status)
    {
        m_keepAlive = false;
        m_version = 11;
        sendReply(m_context.service.refusal(status));
    }

    void sendReply(HttpReply answer)
    {
        m_status = answer.status;
        if (answer.file.empty())
            return send(response<beast::http::string_body>(answer, std::move(answer.body)));
        beast::http::file_body::value_type file;
        beast::error_code error;
        file.open(answer.file.c_str(), beast::file_mode::scan, error);
        if (error) {
            std::fprintf(stderr, "internal error in %s: cannot open %s: %s\n", m_request.path.c_str(),
                         answer.file.c_str(), error.message().c_str());
            return sendReply(m_context.service.refusal(500));
        }
        send(response<beast::http::file_body>(answer, std::move(file)));
    }

    template <class Body>
    beast::http::response<Body> response(const HttpReply &answer, typename Body::value_type body)
    {
        beast::http::response<Body> message;
        message.version(m_version);
        message.result(static_cast<unsigned>(answer.status));
        if (!answer.contentType.empty())
            message.set(beast::http::field::content_type, answer.contentType);
        for (const auto &[name, value] : answer.headers)
            message.set(name, value);
        message.keep_alive(m_keepAlive);
        message.body() = std::move(body);
        message.prepare_payload();
        return message;
    }

    template <class Body>
    void send(beast::http::response<Body> response)
    {
        auto message = std::make_shared<beast::http::response<Body>>(std::move(response));
        tcp().expires_after(m_context.options.bodyDeadline);
        beast::http::async_write(m_stream, *message,
                                 [self = this->shared_from_this(), message](beast::error_code error, std::size_t) {
                                     self->afterReply(error);
                                 });
    }

    void afterReply(beast::error_code error)
    {
        if (m_context.options.accessLog)
            std::fprintf(stderr, "%s %s %d\n", m_request.method.c_str(), m_request.path.c_str(), m_status);
        m_request = {};
        if (error)
            return close();
        if (m_keepAlive)
            return awaitNextRequest();
        lingerAndClose();
    }

    // The client may still be sending what was refused; closing now would reset the connection and
    // could destroy the reply in flight. So the sending side is closed and the rest read and dropped
    // until the client closes or the header deadline passes.
    void lingerAndClose()
    {
        beast::error_code ignored;
        tcp().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        tcp().expires_after(m_context.options.headerDeadline);
        drain();
    }

    void drain()
    {
        m_stream.async_read_some(asio::buffer(m_scratch),
                                 [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                                     if (error)
                                         return self->close();
                                     self->drain();
                                 });
    }

    void close()
    {
        beast::error_code ignored;
        tcp().socket().close(ignored);
    }

    Stream m_stream;
    const ConnectionContext &m_context;
    std::string m_remoteAddress;
    beast::flat_buffer m_buffer;
    std::optional<beast::http::request_parser<beast::http::string_body>> m_parser;
    HttpRequest m_request;
    bool m_keepAlive = false;
    unsigned m_version = 11;
    int m_status = 0;
    std::array<char, 16 * 1024> m_scratch{};
};

} // namespace curavel::http
