#pragma once

#include "feed/announcement.h"
#include "http/http_exchange.h"
#include "http/server_options.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

namespace curavel::http {

namespace beast = boost::beast;
namespace asio = boost::asio;

// The change feed on one connection: the reply head, then events as the desk's subscription has
// them due, a heartbeat comment when nothing was sent for a while, and the end event when the login
// ends or its token expires; events at most once a pace (ServerOptions::feedPace). Everything runs on the connection's strand with asynchronous writes:
// a stream holds no thread. A read stays pending to notice the desk closing. The body ends with the
// connection (no length, no chunks), so each byte sent is the event's own.
template <class Stream>
class EventStream : public std::enable_shared_from_this<EventStream<Stream>>
{
public:
    EventStream(Stream stream, std::shared_ptr<feed::Subscription> subscription, const ServerOptions &options,
                HttpService &service)
        : m_stream(std::move(stream)),
          m_subscription(std::move(subscription)),
          m_options(options),
          m_service(service),
          m_heartbeat(m_stream.get_executor()),
          m_expiry(m_stream.get_executor()),
          m_pace(m_stream.get_executor())
    {}

    // A stream still open when the server stops ends with its connection's handlers: it leaves the feed
    // then, before what its wake-ups would post to is gone.
    ~EventStream()
    {
        if (!m_closed)
            leave();
    }

    void start()
    {
        auto &tcp = beast::get_lowest_layer(m_stream);
        tcp.expires_never();
        // A desk gone without closing is noticed when what was sent stays unacknowledged this long.
        const unsigned int unacknowledged = static_cast<unsigned int>(
            std::max<std::chrono::milliseconds::rep>(2 * m_options.feedHeartbeat.count(), 20'000));
        ::setsockopt(tcp.socket().native_handle(), IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged,
                     sizeof unacknowledged);
        const auto heartbeatSeconds =
            static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(m_options.feedHeartbeat).count());
        send("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
             "X-Accel-Buffering: no\r\nConnection: close\r\n\r\n" +
             feed::readyEvent(std::max(1, heartbeatSeconds)));
        armExpiry();
        awaitClose();
        std::weak_ptr<EventStream> weak = this->shared_from_this();
        m_subscription->attach([weak, executor = m_stream.get_executor()] {
            asio::post(executor, [weak] {
                if (const auto self = weak.lock())
                    self->takeDue();
            });
        });
    }

private:
    void armExpiry()
    {
        const auto expires =
            std::chrono::system_clock::time_point(std::chrono::seconds(m_subscription->desk().expiresAt));
        m_expiry.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::max(expires - std::chrono::system_clock::now(), std::chrono::system_clock::duration::zero())));
        m_expiry.async_wait([self = this->shared_from_this()](beast::error_code error) {
            if (!error)
                self->m_subscription->end("Invalid Token");
        });
    }

    void awaitClose()
    {
        m_stream.async_read_some(asio::buffer(m_scratch),
                                 [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                                     if (error)
                                         return self->close();
                                     self->awaitClose();
                                 });
    }

    void takeDue()
    {
        if (m_writing || m_closed)
            return;
        // Under a burst of commits a desk is told at most once a pace: what comes meanwhile merges.
        if (const auto now = std::chrono::steady_clock::now(); now < m_nextSendAt) {
            if (!m_pacing) {
                m_pacing = true;
                m_pace.expires_at(m_nextSendAt);
                m_pace.async_wait([self = this->shared_from_this()](beast::error_code) {
                    self->m_pacing = false;
                    self->takeDue();
                });
            }
            return;
        }
        const feed::Subscription::Due due = m_subscription->take();
        if (due.empty())
            return;
        std::string text = due.announcement.empty() ? std::string() : feed::changeEvent(due.announcement);
        if (due.endMessage) {
            text += feed::endEvent(*due.endMessage);
            m_ending = true;
        }
        m_nextSendAt = std::chrono::steady_clock::now() + m_options.feedPace;
        send(std::move(text));
    }

    void send(std::string text)
    {
        m_writing = true;
        m_out = std::move(text);
        asio::async_write(m_stream, asio::buffer(m_out),
                          [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                              self->m_writing = false;
                              if (error || self->m_ending)
                                  return self->close();
                              self->takeDue();
                              if (!self->m_writing)
                                  self->armHeartbeat();
                          });
    }

    void armHeartbeat()
    {
        m_heartbeat.expires_after(m_options.feedHeartbeat);
        m_heartbeat.async_wait([self = this->shared_from_this()](beast::error_code error) {
            if (!error && !self->m_writing && !self->m_closed)
                self->send(std::string(feed::heartbeatComment));
        });
    }

    void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        m_heartbeat.cancel();
        m_expiry.cancel();
        m_pace.cancel();
        leave();
        beast::error_code ignored;
        beast::get_lowest_layer(m_stream).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_stream).socket().close(ignored);
    }

    void leave()
    {
        m_subscription->detach();
        m_service.closeEventStream(m_subscription);
    }

    Stream m_stream;
    std::shared_ptr<feed::Subscription> m_subscription;
    const ServerOptions &m_options;
    HttpService &m_service;
    asio::steady_timer m_heartbeat;
    asio::steady_timer m_expiry;
    asio::steady_timer m_pace;
    std::chrono::steady_clock::time_point m_nextSendAt{};
    bool m_pacing = false;
    std::string m_out;
    bool m_writing = false;
    bool m_ending = false;
    bool m_closed = false;
    std::array<char, 512> m_scratch{};
};

} // namespace curavel::http
