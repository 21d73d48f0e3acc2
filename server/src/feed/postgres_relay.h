#pragma once

#include "store/committed_writes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

typedef struct pg_conn PGconn;

namespace curavel::feed {

// Carries commits between the server instances of one PostgreSQL database: each commit of this
// instance is sent with NOTIFY, and what the others send, heard with LISTEN on a connection of its
// own, is handed to `heard`. When the listening connection was lost, `missed` is called once it is
// back: what was sent meanwhile is gone, so every desk should read its pages again.
class PostgresRelay
{
public:
    using Heard = std::function<void(const std::string &camp, const store::CommittedWrites &written)>;
    PostgresRelay(std::string conninfo, Heard heard, std::function<void()> missed);
    ~PostgresRelay();
    PostgresRelay(const PostgresRelay &) = delete;
    PostgresRelay &operator=(const PostgresRelay &) = delete;

    // Never throws: a commit is done whether or not the other instances hear of it.
    void send(const std::string &camp, const store::CommittedWrites &written) noexcept;
    // Ends the listening (at once, and for good): nothing is handed to `heard` after it returns.
    void stopListening();

private:
    void listen();

    const std::string m_conninfo;
    const std::string m_instance; // tells this instance's own notifications apart
    const Heard m_heard;
    const std::function<void()> m_missed;
    std::mutex m_sending;
    PGconn *m_sender = nullptr;
    int m_stop[2] = {-1, -1}; // a pipe: written to end the listening thread
    std::thread m_listening;
};

} // namespace curavel::feed
