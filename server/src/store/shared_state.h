#pragma once

#include "audit/audit_entry.h"
#include "store/database.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace curavel::store {

class PostgresPool;

// What every instance of the server must see alike, kept where they all reach it: the counts of
// throttled attempts, the open sign-up tickets and each camp's last audit entry (the trail's end,
// kept apart from the camp's own database). On PostgreSQL these are tables of the
// organisation's database (schema public), on SQLite of the file server.sqlite in the data folder.
// Times are wall-clock milliseconds, so instances must keep their clocks set (as for token expiry).
class SharedState
{
public:
    // `pool`: the connections to the PostgreSQL database, or none for SQLite in `dataFolder`.
    SharedState(const std::filesystem::path &dataFolder, std::shared_ptr<PostgresPool> pool);

    struct Attempts
    {
        int tries = 0;
        std::int64_t lastMs = 0;
    };
    // The counts of each limiter (login, sign-up) are apart, keyed by what it limits.
    std::optional<Attempts> attempts(const std::string &limiter, const std::string &key);
    void countAttempt(const std::string &limiter, const std::string &key, std::int64_t nowMs);
    void clearAttempts(const std::string &limiter, const std::string &key);
    // The limiter's keys with at least `tries` attempts, the last one at `sinceMs` or later.
    std::vector<std::string> keysWithAttempts(const std::string &limiter, int tries, std::int64_t sinceMs);
    // Drops the limiter's counts last touched before `beforeMs`.
    void forgetAttempts(const std::string &limiter, std::int64_t beforeMs);

    struct Ticket
    {
        std::string countryCode, contact;
        std::int64_t expiresMs = 0;
    };
    void addTicket(const std::string &id, const Ticket &ticket);
    // Removes the ticket and returns it, so that of several instances only one ever gets it.
    std::optional<Ticket> takeTicket(const std::string &id);
    void forgetTickets(std::int64_t expiredBeforeMs);

    // The camp's last audit entry; an older one than kept changes nothing.
    void keepAuditTail(const std::string &camp, const audit::Tail &tail);
    std::optional<audit::Tail> auditTail(const std::string &camp);

private:
    // Runs `work` on the pool's connection, or on the SQLite file's, one caller at a time.
    template <typename Work>
    auto withConnection(Work &&work) -> decltype(work(std::declval<Connection &>()));

    // Each of these is a single short statement: on SQLite one connection serves them in turn.
    std::shared_ptr<PostgresPool> m_pool;
    std::mutex m_mutex;
    std::unique_ptr<Connection> m_connection;
};

// Wall-clock milliseconds now.
std::int64_t nowMilliseconds();

} // namespace curavel::store
