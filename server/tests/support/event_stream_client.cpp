/*
 * Speaks just enough HTTP over a plain socket to read a server-sent event stream in tests. The
 * constructor connects, sends the request and splits off the reply head; whatever follows the head
 * stays in m_buffer. Bytes arrive through readMore alone, and next and endsWithin call it against
 * a deadline fixed when they start, so many small reads cannot stretch the wait.
 */
#include "support/event_stream_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace curavel::testing {

EventStreamClient::EventStreamClient(int port, const std::string &token)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket < 0 || ::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the feed on port " + std::to_string(port));
    const std::string request = "GET /curavel/_feed HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n" +
        (token.empty() ? std::string() : "Authorization: Bearer " + token + "\r\n") + "\r\n";
    if (::send(m_socket, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        throw std::runtime_error("cannot send the feed request");
    // One deadline covers the head and a refusal's body. If no complete head arrives in time, the
    // constructor returns without throwing and m_status stays 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_buffer.find("\r\n\r\n") == std::string::npos)
        if (!readMore(deadline))
            return;
    const std::size_t headEnd = m_buffer.find("\r\n\r\n");
    const std::string head = m_buffer.substr(0, headEnd);
    // The bytes after the blank line may already be events, so only the head and its
    // four-character terminator are removed.
    m_buffer.erase(0, headEnd + 4);
    // In "HTTP/1.1 200 OK" the first space is at index 8, so the three characters from index 9
    // give 200.
    m_status = std::stoi(head.substr(head.find(' ') + 1, 3));
    if (head.find("text/event-stream") == std::string::npos) {
        while (readMore(deadline)) {}
        m_body = std::move(m_buffer);
        m_buffer.clear();
    }
}

EventStreamClient::~EventStreamClient()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool EventStreamClient::readMore(std::chrono::steady_clock::time_point deadline)
{
    if (m_ended)
        return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{m_socket, POLLIN, 0};
    // Truncation to milliseconds turns a remaining 0.6 ms into 0, which counts as a timeout. A
    // negative value must not reach poll, which would wait without limit.
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
        return false;
    char bytes[4096];
    const ssize_t got = ::recv(m_socket, bytes, sizeof bytes, 0);
    // A close and a receive error both set m_ended for good, while a timeout leaves it unset so a
    // later call can read on.
    if (got <= 0) {
        m_ended = true;
        return false;
    }
    m_bytes += static_cast<std::size_t>(got);
    m_buffer.append(bytes, static_cast<std::size_t>(got));
    return true;
}

std::optional<EventStreamClient::Event> EventStreamClient::next(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Heartbeat comments are lines of their own, events end with a blank line.
        while (m_buffer.starts_with(":")) {
            const std::size_t end = m_buffer.find('\n');
            if (end == std::string::npos)
                break;
            m_buffer.erase(0, end + 1);
            ++m_heartbeats;
        }
        // The buffer is searched before the socket is read, so events already received are still
        // returned after the stream has ended.
        const std::size_t end = m_buffer.find("\n\n");
        if (end != std::string::npos && !m_buffer.starts_with(":")) {
            Event event;
            // The block keeps its last newline so that the line search below always finds one.
            // With end at 16, the block is 17 characters and 18 are erased.
            const std::string block = m_buffer.substr(0, end + 1);
            m_buffer.erase(0, end + 2);
            for (std::size_t at = 0; at < block.size();) {
                const std::size_t lineEnd = block.find('\n', at);
                const std::string line = block.substr(at, lineEnd - at);
                at = lineEnd + 1;
                if (line.starts_with("event: "))
                    event.name = line.substr(7);
                else if (line.starts_with("data: "))
                    event.data = nlohmann::ordered_json::parse(line.substr(6));
            }
            return event;
        }
        if (!readMore(deadline))
            return std::nullopt;
    }
}

bool EventStreamClient::endsWithin(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (readMore(deadline)) {}
    return m_ended;
}

} // namespace curavel::testing
