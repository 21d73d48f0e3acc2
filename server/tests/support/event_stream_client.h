#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace curavel::testing {

// A desk's change feed as a client reads it: GET /curavel/_feed with the login token on a plain
// loopback connection, then events one by one (heartbeat comments counted, not returned).
class EventStreamClient
{
public:
    struct Event
    {
        std::string name;
        nlohmann::ordered_json data;
    };

    EventStreamClient(int port, const std::string &token);
    ~EventStreamClient();
    EventStreamClient(const EventStreamClient &) = delete;
    EventStreamClient &operator=(const EventStreamClient &) = delete;

    // The reply's status (0: none) and, when it is not a stream, its body.
    int status() const { return m_status; }
    const std::string &refusalBody() const { return m_body; }

    // The next event within `wait`; none when none came (or the stream ended).
    std::optional<Event> next(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // Whether the server closed the stream within `wait` (events before the end are dropped).
    bool endsWithin(std::chrono::milliseconds wait = std::chrono::seconds(5));

    std::size_t heartbeats() const { return m_heartbeats; }
    std::size_t bytesRead() const { return m_bytes; }

private:
    // Reads more bytes into the buffer; false on timeout or end of stream.
    bool readMore(std::chrono::steady_clock::time_point deadline);

    int m_socket = -1;
    int m_status = 0;
    std::string m_body;
    std::string m_buffer;
    bool m_ended = false;
    std::size_t m_heartbeats = 0;
    std::size_t m_bytes = 0;
};

} // namespace curavel::testing
