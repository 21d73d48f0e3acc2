// The change feed against the 20-s page reload it replaces, on the real server program: how soon a
// change at one desk reaches the others (and their page), what an idle stream costs per minute, and
// the server's memory and processor time with 500 desks subscribed, idle and under 100 writes a
// second, each beside the same server without streams (or polling) in the same run.
//
//   server_feed_bench [idle seconds, 60]     (CURAVEL_DATABASE: on PostgreSQL instead of SQLite)
#include "camp/demo_camp.h"
#include "support/event_stream_client.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using namespace curavel;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

namespace {

constexpr double kPollSeconds = 20.0;
// Has to stay within the two stream limits given to the server at its start, as all these streams
// use one login.
constexpr int kManyDesks = 500;

double milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// Takes the value at the rank share * size of a sorted copy: of 160 values, 0.5 picks index 80 and
// 0.99 index 158. The cap keeps a share of 1 inside the list, and an empty list gives 0.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// The case-taker list as its screen asks for it.
const Json kDoctorPage = {{"useModel", "Doctor"},
                          {"useWhere", {{"status", 1}}},
                          {"useSort", "doctorName"},
                          {"useLimit", 1000},
                          {"useMessage", "Case Taker Info"}};
// The outer reception list, first page.
const Json kPatientPage = {{"useModel", "Patient"},
                           {"useWhere", {{"$and", {{{"patientType", "NEW"}}, {{"status", 1}}}}}},
                           {"useSort", {{"tokenNo", 1}}},
                           {"useLimit", 50},
                           {"usePage", 1},
                           {"useMessage", "Patient Info"}};

// Runs the server program as a process of its own, so that its processor time and memory can be
// read apart from the benchmark's. The folder is declared before the process and is thus destroyed
// after it.
struct Server
{
    testing::TemporaryFolder folder;
    camp::DemoLogin login;
    std::string doctorId;
    std::unique_ptr<testing::ServerProcess> process;
    std::string token;

    Server()
    {
        const char *database = std::getenv("CURAVEL_DATABASE");
        // An empty database name selects SQLite.
        tenancy::CampRegistry registry(folder.path(), database ? database : "");
        login = camp::ensureDemoCamp(registry);
        // The demo camp must hold an active case taker, whose record change() rewrites; both
        // lookups are dereferenced without a check.
        doctorId = registry.store(*registry.findByContact("91", login.regContact))
                       .findRaw("Doctor", {{"status", 1}})
                       ->value("_id", "");
        // Every simulated desk signs in with the same token, so both limits are raised to 1000 to
        // let the 500 streams of manyDesks in.
        process = std::make_unique<testing::ServerProcess>(
            CURAVEL_SERVER_BINARY, folder.path(),
            std::vector<std::string>{"--feed-streams-per-desk", "1000", "--feed-streams-per-camp", "1000"});
        // A port of 0 marks a failed start; the process's log then goes into the error.
        if (process->port() == 0)
            throw std::runtime_error("the server did not start:\n" + process->log());
        const Json signIn = {{"loginType", "Admin"},
                             {"countryCode", "91"},
                             {"regContact", login.regContact},
                             {"loginUserName", login.loginUserName},
                             {"loginPassword", login.loginPassword}};
        token = testing::HttpClient(port()).post("/curavel/_api/entry/signIn", signIn.dump()).body["data"];
    }
    int port() const { return process->port(); }

    // A write every desk may read: the case taker's name.
    int change(testing::HttpClient &client, int round) const
    {
        // The round number makes each name differ from the one before, so every call is a real
        // change to the record.
        const Json body = {{"useModel", "Doctor"},
                           {"useMessage", "Case Taker Info"},
                           {"useUpdateWhere", doctorId},
                           {"useData", {{"doctorName", "Dr. Neha Gupta " + std::to_string(round)}}}};
        return client.request("PUT", "/curavel/_api/common/updateOne", body.dump(), testing::bearer(token)).status;
    }

    // Processor seconds used so far and resident memory now (MB), from /proc.
    std::pair<double, double> usage() const
    {
        std::ifstream stat("/proc/" + std::to_string(process->pid()) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), {});
        // The program name stands in parentheses and may itself hold spaces or a parenthesis, so
        // splitting starts after the last ")". The first value is then field 3 of the line.
        std::istringstream fields(all.substr(all.rfind(')') + 2));
        std::vector<std::string> values((std::istream_iterator<std::string>(fields)), {});
        const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
        // With the first two fields cut off, field n is values[n - 3]: 11 and 12 are user and
        // system time in clock ticks, fields 14 and 15.
        const double cpu = (std::stod(values[11]) + std::stod(values[12])) / ticks;
        // Field 24 is the resident size in pages; times the page size and divided by 2^20 it
        // becomes megabytes.
        const double rss = std::stod(values[21]) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
        return {cpu, rss};
    }
};

// Many plain streams read by one thread: bytes and change events per desk.
class Listeners
{
public:
    // Opens the streams one after another, each with a single request, and leaves all reading to
    // the thread. When it returns, each stream has delivered at least one event, so later
    // differences leave out the cost of connecting.
    Listeners(int port, const std::string &token, int count)
    {
        const std::string request =
            "GET /curavel/_feed HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
                ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0)
                throw std::runtime_error("cannot open stream " + std::to_string(i));
            m_fds.push_back(fd);
        }
        // Atomics can be neither copied nor moved, so both vectors are made at full size at once,
        // and before the thread that writes to them starts.
        m_bytes = std::vector<std::atomic<std::size_t>>(count);
        m_events = std::vector<std::atomic<std::size_t>>(count);
        m_reading = std::thread([this] { read(); });
        // Every stream has its head and ready event before anything is measured.
        while (std::any_of(m_events.begin(), m_events.end(), [](const auto &e) { return e.load() == 0; }))
            std::this_thread::sleep_for(10ms);
    }
    ~Listeners()
    {
        // The reader sees the flag after at most one 50 ms wait. Joining before closing keeps it
        // from polling a descriptor that is already closed.
        m_stop = true;
        m_reading.join();
        for (int fd : m_fds)
            ::close(fd);
    }
    // Counts everything received, the HTTP heads included, so callers take the difference of two
    // readings.
    std::size_t bytes() const
    {
        std::size_t sum = 0;
        for (const auto &b : m_bytes)
            sum += b.load();
        return sum;
    }
    // Events so far (the ready event counts one per stream).
    std::size_t fewestEvents() const
    {
        // The slowest stream decides, so the result holds for every desk. Without streams it would
        // stay at SIZE_MAX.
        std::size_t fewest = SIZE_MAX;
        for (const auto &e : m_events)
            fewest = std::min(fewest, e.load());
        return fewest;
    }
    int count() const { return static_cast<int>(m_fds.size()); }

private:
    void read()
    {
        std::vector<pollfd> wait;
        for (int fd : m_fds)
            wait.push_back({fd, POLLIN, 0});
        char buffer[8192];
        while (!m_stop) {
            // The 50 ms limit makes the loop look at m_stop even when every stream is silent; a
            // timeout and an error both just go round again.
            if (::poll(wait.data(), wait.size(), 50) <= 0)
                continue;
            for (std::size_t i = 0; i < wait.size(); ++i) {
                if (!(wait[i].revents & POLLIN))
                    continue;
                const ssize_t got = ::recv(wait[i].fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    // poll() skips negative descriptors, so an ended stream is no longer watched.
                    // Its real descriptor stays in m_fds for the destructor to close.
                    wait[i].fd = -1;
                    continue;
                }
                m_bytes[i] += static_cast<std::size_t>(got);
                // Events end with a blank line; a heartbeat comment is one line.
                const std::string_view text(buffer, static_cast<std::size_t>(got));
                // One read may bring several events, so every occurrence of the field name counts;
                // heartbeats have none and add only bytes.
                for (std::size_t at = text.find("event: "); at != std::string_view::npos;
                     at = text.find("event: ", at + 1))
                    ++m_events[i];
            }
        }
    }

    std::vector<int> m_fds;
    std::vector<std::atomic<std::size_t>> m_bytes;
    std::vector<std::atomic<std::size_t>> m_events;
    std::atomic<bool> m_stop{false};
    std::thread m_reading;
};

// Change at desk A → event at each other desk, and → that desk's page read again (conditionally).
void latency(const Server &server)
{
    testing::HttpClient pageClient(server.port());
    std::vector<double> pageReads;
    // The median of 50 plain page reads serves as the read that follows a polling desk's wait.
    for (int i = 0; i < 50; ++i) {
        const auto start = Clock::now();
        pageClient.post("/curavel/_api/common/getAll", kDoctorPage.dump(), testing::bearer(server.token));
        pageReads.push_back(milliseconds(Clock::now() - start));
    }
    const double pageRead = percentile(pageReads, 0.5);
    std::printf("change at desk A -> desk B (80 changes 250 ms apart each, loopback, plain HTTP); 20-s polling: a "
                "change waits for the next reload, uniformly 0-20 s, then one page read (%.2f ms)\n",
                pageRead);
    std::printf("%-12s %12s %12s %14s %14s %16s %16s\n", "subscribers", "event p50", "event p99", "page p50",
                "page p99", "poll p50 ratio", "poll p99 ratio");
    for (int subscribers : {2, 4, 8}) {
        std::vector<std::unique_ptr<testing::EventStreamClient>> desks;
        for (int i = 0; i < subscribers; ++i) {
            desks.push_back(std::make_unique<testing::EventStreamClient>(server.port(), server.token));
            // Takes the ready event off the stream, so that the first event a desk's thread sees
            // is the first change.
            desks.back()->next();
        }
        std::mutex mutex;
        std::vector<double> events, pages;
        // Written by the writing thread and read by every desk's thread, hence atomic; the two
        // vectors are guarded by the mutex instead.
        std::atomic<Clock::time_point> changedAt{};
        std::vector<std::thread> threads;
        // Counts finished page reads over all desks together, which is how the writer knows that a
        // round is complete.
        std::atomic<int> rounds{0};
        constexpr int kRounds = 80;
        for (int i = 0; i < subscribers; ++i)
            threads.emplace_back([&, i] {
                testing::HttpClient client(server.port());
                // Empty for the first read; after that each read sends the tag of the page before,
                // as a desk that keeps its last page would.
                std::string tag;
                for (int round = 0; round < kRounds; ++round) {
                    // Without an event for 5 s the desk gives up for good. The writer then waits
                    // out its deadline in each remaining round, and the figures cover only the
                    // reads that were made.
                    const auto event = desks[i]->next(5s);
                    if (!event)
                        return;
                    // Taken before the page is requested, so the page time includes the event time
                    // and the two are not to be added.
                    const auto heard = Clock::now();
                    const auto page =
                        client.request("POST", "/curavel/_api/common/getAll", kDoctorPage.dump(),
                                       {{"Authorization", "Bearer " + server.token}, {"If-None-Match", tag}});
                    tag = page.header("ETag");
                    const auto refreshed = Clock::now();
                    std::lock_guard lock(mutex);
                    events.push_back(milliseconds(heard - changedAt.load()));
                    pages.push_back(milliseconds(refreshed - changedAt.load()));
                    ++rounds;
                }
            });
        testing::HttpClient writer(server.port());
        for (int round = 0; round < kRounds; ++round) {
            // The total that rounds reaches once every desk has done this round: with 4
            // subscribers the third round waits for 12.
            const int expected = (round + 1) * subscribers;
            changedAt = Clock::now();
            server.change(writer, round);
            const auto deadline = Clock::now() + 5s;
            // Waiting for all desks keeps changedAt from being overwritten while one of them still
            // has to subtract it.
            while (rounds.load() < expected && Clock::now() < deadline)
                std::this_thread::sleep_for(100us);
            // Changes further apart than the stream's pace, as a desk's own changes are.
            std::this_thread::sleep_until(changedAt.load() + 250ms);
        }
        // After the join no thread touches the vectors, so they are read below without the mutex.
        for (auto &thread : threads)
            thread.join();
        // For a wait spread evenly over 20 s, the median is 10 s and the 99th percentile 19.8 s:
        // 20 * 500 and 20 * 990 in milliseconds. The one page read is added to both.
        const double pollP50 = kPollSeconds * 500 + pageRead, pollP99 = kPollSeconds * 990 + pageRead;
        std::printf("%-12d %9.2f ms %9.2f ms %11.2f ms %11.2f ms %16.5f %16.5f\n", subscribers, percentile(events, 0.5),
                    percentile(events, 0.99), percentile(pages, 0.5), percentile(pages, 0.99),
                    percentile(pages, 0.5) / pollP50, percentile(pages, 0.99) / pollP99);
    }
}

// Bytes on the wire of one reload by HTTP: the request and the reply with its head.
std::size_t exchangeBytes(const Server &server, const Json &page, const std::string &tag)
{
    const testing::Answer answer = testing::HttpClient(server.port())
                                       .request("POST", "/curavel/_api/common/getAll", page.dump(),
                                                {{"Authorization", "Bearer " + server.token}, {"If-None-Match", tag}});
    std::size_t head = 17; // the status line
    // The 4 stands for the colon, the space and the line end of each header line.
    for (const auto &[name, value] : answer.headers)
        head += name.size() + value.size() + 4;
    // The request's size is worked out, not measured. A tag adds its own length and 17 bytes:
    // "If-None-Match: " with its line end.
    const std::size_t request = 110 + server.token.size() + page.dump().size() + (tag.empty() ? 0 : 17 + tag.size());
    // The 2 is the blank line between the head and the body.
    return request + head + 2 + answer.raw.size();
}

void idleBytes(const Server &server, int seconds)
{
    // The constructor has already waited for the ready events, so the reading taken next starts
    // from silent streams.
    Listeners desks(server.port(), server.token, 8);
    const std::size_t before = desks.bytes();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Scales to one desk and one minute: 1,600 bytes over 8 desks in 30 s make 200 a desk, so 400
    // a minute. As a divisor, seconds has to be above zero.
    const double perMinute = static_cast<double>(desks.bytes() - before) / desks.count() * 60.0 / seconds;
    // Nothing writes during this part, so the tag of this read is still current when the
    // conditional reload sends it back.
    const std::string tag = testing::HttpClient(server.port())
                                .post("/curavel/_api/common/getAll", kPatientPage.dump(), testing::bearer(server.token))
                                .header("ETag");
    // Three reloads a minute at 20 s apart; one exchange of each kind is measured and multiplied
    // by that.
    const double reloads = 60.0 / kPollSeconds;
    const double full = reloads * static_cast<double>(exchangeBytes(server, kPatientPage, ""));
    const double conditional = reloads * static_cast<double>(exchangeBytes(server, kPatientPage, tag));
    std::printf("\nidle bytes per desk per minute (%d s measured, 8 desks, heartbeat 30 s, plain; TLS adds about "
                "22 bytes a record)\n",
                seconds);
    std::printf("%-44s %10s %8s\n", "", "bytes/min", "ratio");
    std::printf("%-44s %10.0f %8.3f\n", "feed stream", perMinute, perMinute / full);
    std::printf("%-44s %10.0f %8.3f\n", "20-s reload of the outer reception page", full, 1.0);
    std::printf("%-44s %10.0f %8.3f\n", "20-s conditional reload (304)", conditional, conditional / full);
}

struct Load
{
    // A share of one core, so a server busy on several cores can go above 100.
    double cpuPercent;
    double rssMb;
};

// The server's processor share and memory over `seconds` while `work` runs `perSecond` times a second.
Load measure(const Server &server, double seconds, int perSecond, const std::function<void(int)> &work)
{
    // Only the processor time is a difference; the memory reported is the one at the end of the
    // run.
    const auto [cpuBefore, rssBefore] = server.usage();
    const auto start = Clock::now();
    for (int i = 0; Clock::now() - start < std::chrono::duration<double>(seconds); ++i) {
        if (perSecond > 0) {
            work(i);
            // Each turn is due at a time counted from the start, not from the turn before: at 100
            // a second, turn 49 ends at 0.5 s. A slow call is thus made up for by shorter waits
            // after it.
            std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000LL * (i + 1) / perSecond));
        } else {
            // With a rate of 0 the work is never called, which is why callers may pass nullptr.
            std::this_thread::sleep_for(100ms);
        }
    }
    const auto [cpuAfter, rss] = server.usage();
    return {100.0 * (cpuAfter - cpuBefore) / seconds, rss};
}

void manyDesks(const Server &server)
{
    constexpr double kSeconds = 10;
    testing::HttpClient writer(server.port());
    const auto write = [&](int i) { server.change(writer, 1000 + i); };
    testing::HttpClient poller(server.port());
    const auto poll = [&](int) {
        poller.post("/curavel/_api/common/getAll", kPatientPage.dump(), testing::bearer(server.token));
    };
    // The four runs without streams have to come first, because the listeners made below stay
    // connected until the function returns.
    const Load idleAlone = measure(server, kSeconds, 0, nullptr);
    const Load writesAlone = measure(server, kSeconds, 100, write);
    // 500 desks that each reload every 20 s come to 25 reads a second, made here by one client in
    // turn.
    const Load polling = measure(server, kSeconds, kManyDesks / static_cast<int>(kPollSeconds), poll);
    // Every fourth of the 100 turns a second also polls, which gives the same 25 reads a second
    // beside the writes.
    const Load pollingWrites = measure(server, kSeconds, 100, [&](int i) {
        write(i);
        if (i % 4 == 0)
            poll(i);
    });
    Listeners desks(server.port(), server.token, kManyDesks);
    const Load idleStreams = measure(server, kSeconds, 0, nullptr);
    const std::size_t eventsBefore = desks.fewestEvents();
    const Load writesStreams = measure(server, kSeconds, 100, write);
    // Leaves time for the events of the last writes to arrive before they are counted.
    std::this_thread::sleep_for(500ms);
    // Subtracting the earlier count leaves out the ready events. The result may be far below the
    // number of writes, since one event can stand for several.
    const std::size_t heard = desks.fewestEvents() - eventsBefore;

    std::printf("\nserver process, %.0f s each (CPU %% of one core; RSS at the end)\n", kSeconds);
    std::printf("%-52s %8s %8s %9s %8s\n", "", "CPU %", "ratio", "RSS MB", "ratio");
    auto row = [&](const char *what, const Load &load, const Load &reference) {
        // A reference too idle to show any processor time gives "-" instead of a division by zero.
        // The ratio is cut to four characters, not rounded: 1.234567 prints as 1.23 and 12.345678
        // as 12.3.
        const std::string cpuRatio = reference.cpuPercent > 0
            ? std::to_string(load.cpuPercent / reference.cpuPercent).substr(0, 4)
            : std::string("-");
        std::printf("%-52s %8.2f %8s %9.1f %8.2f\n", what, load.cpuPercent, cpuRatio.c_str(), load.rssMb,
                    load.rssMb / reference.rssMb);
    };
    // Each of the two unburdened runs is its own reference and shows a ratio of 1; the rows below
    // it are set against it, idle with idle and writes with writes.
    row("idle, no desk", idleAlone, idleAlone);
    row("idle, 500 desks polling every 20 s (25 reads/s)", polling, idleAlone);
    row("idle, 500 desks subscribed", idleStreams, idleAlone);
    row("100 writes/s, no desk", writesAlone, writesAlone);
    row("100 writes/s, 500 desks polling every 20 s", pollingWrites, writesAlone);
    row("100 writes/s, 500 desks subscribed", writesStreams, writesAlone);
    std::printf("each of the 500 desks was told of the writes in at least %zu events (merged while one was sent)\n",
                heard);
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
        // One server and one camp serve all three parts, which run one after another so that none
        // disturbs another's figures.
        const Server server;
        std::printf("change feed, %s\n\n", std::getenv("CURAVEL_DATABASE") ? "PostgreSQL" : "SQLite");
        latency(server);
        idleBytes(server, idleSeconds);
        manyDesks(server);
        return 0;
    } catch (const std::exception &error) {
        // A server that does not start or a stream that cannot be opened ends up here, with its
        // reason on stderr and exit status 1.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
