/*
 * Passes commits on to the other server instances as JSON notifications on one PostgreSQL channel,
 * and hands theirs to a callback. `send` runs on its caller's thread and keeps a connection of its
 * own behind `m_sending`, while `listen` loops on a separate thread with a connection it opens and
 * closes itself, so the two share no libpq state. `encode` and `decode` are the two ends of one
 * format and must change together. A byte in the stop pipe ends the listening thread, and the
 * thread has to be joined before the pipe is closed.
 */
#include "feed/postgres_relay.h"

#include "crypto/random_text.h"

#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace curavel::feed {

namespace {

using Json = nlohmann::json;

constexpr const char *kChannel = "curavel_commits";
// NOTIFY carries at most 8000 bytes; so many record ids are told one by one, more count as any.
constexpr std::size_t kPayloadLimit = 7900;
constexpr std::size_t kIdsTold = 16;

// Too many ids are dropped whole, not cut off: 16 ids are listed, while 17 become an empty list
// with `anyRecord` true, so a listener never takes part of a list for all of it.
Json encode(const std::string &instance, const std::string &camp, const store::CommittedWrites &written)
{
    Json writes = Json::object();
    for (const auto &[name, one] : written) {
        const bool anyRecord = one.anyRecord || one.ids.size() > kIdsTold;
        writes[name] = {{"fields", one.fields},
                        {"insertedFields", one.insertedFields},
                        {"ids", anyRecord ? std::set<std::string>{} : one.ids},
                        {"anyRecord", anyRecord},
                        {"inserted", one.inserted}};
    }
    return {{"from", instance}, {"camp", camp}, {"writes", writes}};
}

// The braces fill the members by position, so their order matters. `at` and `get` throw on a
// missing key or a wrong type; `listen` catches that, so a message is read whole or ignored.
store::CommittedWrites decode(const Json &writes)
{
    store::CommittedWrites written;
    for (const auto &[name, one] : writes.items())
        written[name] = {one.at("fields").get<std::set<std::string>>(),
                         one.at("insertedFields").get<std::set<std::string>>(),
                         one.at("ids").get<std::set<std::string>>(), one.at("anyRecord").get<bool>(),
                         one.at("inserted").get<bool>()};
    return written;
}

// Too much to tell: every collection it touched, any record, any field.
Json shortened(const std::string &instance, const std::string &camp, const store::CommittedWrites &written)
{
    store::CommittedWrites any;
    for (const auto &[name, one] : written)
        any[name] = {{store::kAnyField}, {}, {}, true, one.inserted};
    return encode(instance, camp, any);
}

// Calls the function pg_notify because the NOTIFY statement takes no bound parameters. Being a
// SELECT, it succeeds with PGRES_TUPLES_OK, where a plain command would give PGRES_COMMAND_OK.
bool notify(PGconn *connection, const std::string &payload)
{
    const char *values[] = {kChannel, payload.c_str()};
    PGresult *result = PQexecParams(connection, "SELECT pg_notify($1, $2)", 2, nullptr, values, nullptr, nullptr, 0);
    const bool sent = PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    return sent;
}

} // namespace

PostgresRelay::PostgresRelay(std::string conninfo, Heard heard, std::function<void()> missed)
    : m_conninfo(std::move(conninfo)),
      m_instance(crypto::randomHex(8)),
      m_heard(std::move(heard)),
      m_missed(std::move(missed))
{
    if (::pipe2(m_stop, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot make the pipe that stops the commit relay");
    // Started last, since the thread uses the pipe and the callbacks from its first moment.
    m_listening = std::thread([this] { listen(); });
}

PostgresRelay::~PostgresRelay()
{
    // The thread polls `m_stop[0]`, so it must be gone before the descriptors are closed.
    stopListening();
    ::close(m_stop[0]);
    ::close(m_stop[1]);
    if (m_sender)
        PQfinish(m_sender);
}

void PostgresRelay::stopListening()
{
    // A second call ends here, as when the destructor follows an explicit stop. Not to be called
    // from `heard` or `missed`: they run on the very thread that is joined below.
    if (!m_listening.joinable())
        return;
    const char stop = 1;
    [[maybe_unused]] const auto written = ::write(m_stop[1], &stop, 1);
    m_listening.join();
}

void PostgresRelay::send(const std::string &camp, const store::CommittedWrites &written) noexcept
{
    try {
        std::string payload = encode(m_instance, camp, written).dump();
        if (payload.size() > kPayloadLimit)
            payload = shortened(m_instance, camp, written).dump();
        std::lock_guard lock(m_sending);
        // The second attempt is for a connection that still looked open but had been dropped: the
        // failed query marks it bad, and the next round replaces it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!m_sender || PQstatus(m_sender) != CONNECTION_OK) {
                if (m_sender)
                    PQfinish(m_sender);
                m_sender = PQconnectdb(m_conninfo.c_str());
            }
            if (PQstatus(m_sender) == CONNECTION_OK && notify(m_sender, payload))
                return;
        }
        // No newline in the format, because libpq's messages end with their own.
        std::fprintf(stderr, "cannot tell the other instances of a commit in camp %s: %s", camp.c_str(),
                     PQerrorMessage(m_sender));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "cannot tell the other instances of a commit in camp %s: %s\n", camp.c_str(),
                     error.what());
    }
}

void PostgresRelay::listen()
{
    bool lost = false;
    auto pause = std::chrono::milliseconds(250);
    for (;;) {
        PGconn *connection = PQconnectdb(m_conninfo.c_str());
        PGresult *listening = PQexec(connection, (std::string("LISTEN ") + kChannel).c_str());
        const bool ready = PQresultStatus(listening) == PGRES_COMMAND_OK;
        PQclear(listening);
        if (ready) {
            pause = std::chrono::milliseconds(250);
            // Called only once LISTEN is in effect: a commit made while the desks read their pages
            // again is then heard, not lost in between. `lost` is also set when the very first
            // connection fails.
            if (lost)
                m_missed();
            lost = false;
            for (;;) {
                pollfd wait[2] = {{PQsocket(connection), POLLIN, 0}, {m_stop[0], POLLIN, 0}};
                if (::poll(wait, 2, -1) < 0 && errno != EINTR)
                    break;
                // Looked at before the input, so nothing more is handed on after a stop. The byte
                // is never read out of the pipe, so whichever poll comes next sees it.
                if (wait[1].revents) {
                    PQfinish(connection);
                    return;
                }
                if (!PQconsumeInput(connection))
                    break;
                // Empties the queue: poll reports new bytes on the socket, not notifications libpq
                // has already buffered.
                while (PGnotify *note = PQnotifies(connection)) {
                    try {
                        const Json told = Json::parse(note->extra);
                        // PostgreSQL delivers a notification to every session listening on the
                        // channel, this instance's own included.
                        if (told.at("from") != m_instance)
                            m_heard(told.at("camp").get<std::string>(), decode(told.at("writes")));
                    } catch (const std::exception &error) {
                        std::fprintf(stderr, "ignored a commit notification that does not read: %s\n", error.what());
                    }
                    PQfreemem(note);
                }
            }
            std::fprintf(stderr, "lost the database connection that hears the other instances' commits: %s",
                         PQerrorMessage(connection));
        }
        PQfinish(connection);
        lost = true;
        pollfd stop = {m_stop[0], POLLIN, 0};
        // Waits out the pause but wakes at once on a stop. The pauses run 250, 500, 1000 ms and so
        // on up to 8000, and start again at 250 after a LISTEN that worked.
        if (::poll(&stop, 1, static_cast<int>(pause.count())) > 0)
            return;
        pause = std::min(pause * 2, std::chrono::milliseconds(8000));
    }
}

} // namespace curavel::feed
