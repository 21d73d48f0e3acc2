// One server process over a PostgreSQL cluster of the test's own: many camps share the bounded
// pool of connections, a database restart under load costs the desks a few busy answers, never an
// error or an acknowledged write, and PgBouncer in transaction mode may stand in between.
#include "auth/login_token.h"
#include "crypto/crypto_library.h"
#include "crypto/random_text.h"
#include "store/postgres_db.h"
#include "support/postgres_cluster.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"
#include "support/test_database.h"
#include "tenancy/access_level.h"
#include "tenancy/camp_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace curavel;
using namespace curavel::testing;
using Clock = std::chrono::steady_clock;

namespace {

// How the server's connections are told from the test's own in pg_stat_activity.
constexpr const char *servedName = "curavel_served";

// What a desk and a check need of one camp: the token opens it through the server, and the
// database name lets a test look at the stored rows directly.
struct Camp
{
    std::string newDbName;
    std::string token; // of its administrator
};

// `count` camps, each with an administrator (kind 2) whose login is recorded and signed with the
// data folder's key (made here, before the server starts and reads it): no password, so no slow
// hashing.
std::vector<Camp> makeCamps(const std::filesystem::path &dataFolder, const std::string &database, int count)
{
    // Done once on the calling thread, before the makers below draw random session ids and sign
    // tokens in parallel.
    crypto::initialiseCryptoLibrary();
    const auth::SigningKey key = auth::loadOrCreateSigningKey(dataFolder / "token-key");
    tenancy::CampRegistry registry(dataFolder, database, 8);
    // Sized before the threads start, so each maker writes to an element of its own without a
    // lock; growing the vector inside the threads would move elements under the others.
    std::vector<Camp> camps(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::vector<std::thread> makers;
    for (int m = 0; m < 8; ++m)
        makers.emplace_back([&] {
            // Each pass takes the next free index from the shared counter, so no camp is made
            // twice. For a count of 2, two passes get 0 and 1, every maker then draws one index
            // too many and stops, and the counter ends at 10.
            for (int i = next++; i < count; i = next++) {
                const std::string newDbName = registry.newCampName();
                store::CampStore &store = registry.store(newDbName);
                // The access level goes in first, because the staff row below refers to it by the
                // id returned here.
                const std::string level =
                    store.insertRaw("AccessLevel",
                                    {{"accessName", "Administrator"},
                                     {"pageControls", tenancy::pageControls({}, true)},
                                     {"activityControls", tenancy::activityControls({}, 8, 3, true)},
                                     {"status", tenancy::Administrator}});
                // The same session id is stored in the staff row and signed into the token; with
                // two different values the login on record would not be the one the token names.
                const std::string session = crypto::randomHex(16);
                const std::string staff = store.insertRaw("AdminStaff",
                                                          {{"staffName", "Administrator"},
                                                           {"staffContact", "admin"},
                                                           {"accessLevel", level},
                                                           {"loginToken", {{{"sid", session}}}}});
                // The number grows with the index, so no two camps are registered under the same
                // one: camp 0 gets 9100000000 and camp 39 gets 9100000039, both too large for a
                // 32-bit integer.
                registry.add("91", std::to_string(9'100'000'000LL + i), newDbName);
                // Seconds since the epoch by the system clock; the token is signed with this time
                // and one 3600 seconds later, far longer than a test takes.
                const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
                camps[static_cast<std::size_t>(i)] = {
                    newDbName, auth::signLoginToken({staff, newDbName, session, now, now + 3600}, key)};
            }
        });
    // The makers hold references to this function's locals, so all are joined before the vector is
    // returned.
    for (auto &maker : makers)
        maker.join();
    return camps;
}

// Command line of the server under test, with options and values as separate entries. The
// application name is appended to the connection string as one more key=value pair, which is what
// lets the watcher count the server's connections alone.
std::vector<std::string> servedBy(const std::string &database, int pool, int threads)
{
    return {"--database",      database + " application_name=" + servedName,
            "--database-pool", std::to_string(pool),
            "--threads",       std::to_string(threads)};
}

// The doctors of `camp` named in `names` that its database does not hold.
std::vector<std::string> missingDoctors(const PostgresCluster &cluster, const std::string &camp,
                                        const std::set<std::string> &names)
{
    // Opens its own connection straight to the cluster, so what it finds does not depend on the
    // server's answers, nor on the pooler when one is in use.
    store::PostgresConnection connection(cluster.database(), camp);
    std::set<std::string> stored;
    for (auto rows = connection.prepare(R"(SELECT "doctorName" FROM "Doctor")"); rows.step();)
        stored.insert(rows.text(0));
    std::vector<std::string> missing;
    // set_difference needs both ranges sorted, which std::set provides. With names A, B, C and
    // stored A, C, D the result is B: a stored doctor nobody asked about, such as one whose answer
    // was lost in the outage, is not reported.
    std::set_difference(names.begin(), names.end(), stored.begin(), stored.end(), std::back_inserter(missing));
    return missing;
}

// The request body does not name the camp; the bearer token alone selects it. The answer is
// returned whatever its status, and the calling test judges it.
Answer addDoctor(HttpClient &client, const Camp &camp, const std::string &name)
{
    return client.post(
        "/curavel/_api/common/insertOne",
        Json{{"useModel", "Doctor"}, {"useMessage", "Doctor"}, {"useData", {{"doctorName", name}}}}.dump(),
        bearer(camp.token));
}

// Asks for the first page of at most five doctors, so the answer stays small however many a test
// has added.
Answer listDoctors(HttpClient &client, const Camp &camp)
{
    return client.post("/curavel/_api/common/getAll",
                       Json{{"useModel", "Doctor"}, {"useLimit", 5}, {"usePage", 1}}.dump(), bearer(camp.token));
}

class PostgresPoolTest : public ::testing::Test
{
protected:
    // A skip in SetUp also keeps the test body from running, so the tests start a cluster without
    // checking for PostgreSQL themselves.
    void SetUp() override
    {
        if (testDatabase().empty())
            GTEST_SKIP() << "runs on PostgreSQL";
    }
};

// Twice as many camps on one instance as the cluster admits connections: every request is served,
// and the instance never holds more connections than its pool and the commit relay's one.
TEST_F(PostgresPoolTest, ManyCampsShareTheBoundedPool)
{
    // 40 camps against 20 admitted connections: holding even one connection per camp would exhaust
    // the cluster, so the test passes only if camps take turns on the pool of 6.
    constexpr int maxConnections = 20, campCount = 2 * maxConnections, pool = 6, desks = 16;
    // Declared before the folder and the server, so it is destroyed after them and the server
    // never outlives its database.
    const PostgresCluster cluster({"max_connections=" + std::to_string(maxConnections)});
    const TemporaryFolder data;
    const std::vector<Camp> camps = makeCamps(data.path(), cluster.database(), campCount);
    const ServerProcess server(CURAVEL_SERVER_BINARY, data.path(), servedBy(cluster.database(), pool, 8));
    ASSERT_GT(server.port(), 0) << server.log();

    std::atomic<bool> done{false};
    std::atomic<int> mostConnections{0};
    std::thread watcher([&] {
        // This connection does not carry the served name, so the watcher does not count itself.
        store::PostgresConnection catalogue(cluster.database());
        while (!done) {
            auto count = catalogue.prepare("SELECT count(*) FROM pg_stat_activity WHERE application_name = $1");
            count.bind(1, std::string(servedName));
            count.step();
            // Only this thread writes the maximum, so a separate load and store cannot lose an
            // update; the atomic is for the main thread's reading. The value is the highest of
            // samples taken about every 10 ms.
            mostConnections = std::max(mostConnections.load(), static_cast<int>(count.integer(0)));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            HttpClient client(server.port());
            // The second round comes back to each camp after the desk's other camps have had their
            // turn on the pool.
            for (int round = 0; round < 2; ++round)
                for (int i = d; i < campCount; i += desks)
                    if (const Answer answer = listDoctors(client, camps[static_cast<std::size_t>(i)]);
                        answer.status != 200) {
                        std::lock_guard lock(failuresMutex);
                        failures.push_back(std::to_string(answer.status) + " " + answer.raw);
                    }
        });
    for (auto &thread : threads)
        thread.join();
    // Set only after the desks have finished, so the watcher samples during the whole load; it is
    // joined before its maximum is read.
    done = true;
    watcher.join();

    std::printf("%d camps, %d desks: at most %d connections of a pool of %d\n", campCount, desks,
                mostConnections.load(), pool);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front() << "\n" << server.log();
    // Guards the upper bound below: if the application name matched nothing, a maximum of 0 would
    // satisfy it without proving anything.
    EXPECT_GT(mostConnections.load(), 0);
    // The relay listens for the other instances' commits on a connection of its own, outside the pool.
    EXPECT_LE(mostConnections.load(), pool + 1);
}

// 16 desks add doctors while the database is stopped and started again: they hear 503 with
// Retry-After meanwhile, never 500; the instance serves again within seconds without a restart of
// its own; every doctor whose addition was answered 200 is in the database.
TEST_F(PostgresPoolTest, ServesAgainAfterTheDatabaseRestarts)
{
    constexpr int desks = 16;
    PostgresCluster cluster;
    const TemporaryFolder data;
    const std::vector<Camp> camps = makeCamps(data.path(), cluster.database(), 2);
    const ServerProcess server(CURAVEL_SERVER_BINARY, data.path(), servedBy(cluster.database(), 8, 8));
    ASSERT_GT(server.port(), 0) << server.log();

    std::atomic<bool> stop{false};
    // Time of the latest 200 as steady clock ticks, because the waiting loop reads it without the
    // mutex. The other results are guarded by the mutex until the desks are joined.
    std::atomic<Clock::rep> lastServed{0};
    std::mutex mutex;
    std::map<int, int> statuses;
    int busyWithoutRetryAfter = 0;
    std::map<std::string, std::set<std::string>> acknowledged; // camp → doctors answered 200
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            HttpClient client(server.port());
            // Desks alternate between the two camps, eight on each, so both databases are being
            // written when the cluster stops.
            const Camp &camp = camps[static_cast<std::size_t>(d) % camps.size()];
            for (int i = 0; !stop; ++i) {
                // Desk and round make the name unique, for example "Doctor 3-17", so each
                // acknowledged name stands for exactly one write.
                const std::string name = "Doctor " + std::to_string(d) + "-" + std::to_string(i);
                // Sent before the lock is taken; holding the mutex during the request would let
                // only one desk at a time reach the server.
                const Answer answer = addDoctor(client, camp, name);
                std::lock_guard lock(mutex);
                ++statuses[answer.status];
                if (answer.status == 200) {
                    acknowledged[camp.newDbName].insert(name);
                    lastServed = Clock::now().time_since_epoch().count();
                } else if (answer.status == 503 && answer.header("Retry-After").empty()) {
                    ++busyWithoutRetryAfter;
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    cluster.halt();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cluster.resume();
    // Taken once resume() has returned; a 200 recorded before this moment does not end the wait
    // below.
    const auto resumed = Clock::now();
    while (Clock::time_point(Clock::duration(lastServed.load())) < resumed &&
           Clock::now() - resumed < std::chrono::seconds(15))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // After a time-out the last 200 still lies before the resumption, so this comes out negative
    // and the check for at least 0 fails.
    const double servedAgain =
        std::chrono::duration<double>(Clock::time_point(Clock::duration(lastServed.load())) - resumed).count();
    // Keeps the load on a little longer, so writes after the recovery are checked as well as those
    // before the outage.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    for (auto &thread : threads)
        thread.join();

    std::printf("served again %.3f s after the database was back; answers by status:", servedAgain);
    for (const auto &[status, count] : statuses)
        std::printf(" %d: %d", status, count);
    std::printf("\n");
    // Indexing adds an entry of 0 when no 503 was seen, which fails here and adds nothing to the
    // sum below.
    EXPECT_GT(statuses[503], 0) << "the outage was never met";
    int others = 0;
    // The condition spans both comparisons: counts of 900 for 200, 40 for 503 and 2 for 500 add up
    // to 2.
    for (const auto &[status, count] : statuses)
        others += status == 200 || status == 503 ? 0 : count;
    EXPECT_EQ(others, 0) << "answers other than 200 and 503";
    EXPECT_EQ(busyWithoutRetryAfter, 0);
    EXPECT_GE(servedAgain, 0) << "not served again within 15 s";
    EXPECT_LT(servedAgain, 5);

    for (const auto &[newDbName, names] : acknowledged) {
        const auto lost = missingDoctors(cluster, newDbName, names);
        std::printf("%s: %zu writes acknowledged, %zu of them stored\n", newDbName.c_str(), names.size(),
                    names.size() - lost.size());
        EXPECT_TRUE(lost.empty()) << lost.size() << " acknowledged doctors missing in " << newDbName << ", first "
                                  << lost.front();
    }
}

// Through PgBouncer in transaction mode, each transaction maybe on another of its two server
// connections: with statements unprepared, 16 desks over 3 camps are all served and every write is
// kept.
TEST_F(PostgresPoolTest, ServesThroughAPoolerInTransactionMode)
{
    constexpr int desks = 16, rounds = 20;
    PostgresCluster cluster;
    const TemporaryFolder data;
    const std::vector<Camp> camps = makeCamps(data.path(), cluster.database(), 3);
    // Only the server goes through the pooler; the camps were made, and the doctors are looked up,
    // on the cluster directly.
    std::vector<std::string> options = servedBy(cluster.startPooler(), 8, 8);
    // A prepared statement belongs to the server connection it was prepared on, and in transaction
    // mode the next transaction may run on the other one, where it would be unknown.
    options.push_back("--database-unprepared");
    const ServerProcess server(CURAVEL_SERVER_BINARY, data.path(), options);
    ASSERT_GT(server.port(), 0) << server.log();

    std::mutex mutex;
    std::vector<std::string> failures;
    std::map<std::string, std::set<std::string>> added;
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            HttpClient client(server.port());
            const Camp &camp = camps[static_cast<std::size_t>(d) % camps.size()];
            for (int i = 0; i < rounds; ++i) {
                const std::string name = "Doctor " + std::to_string(d) + "-" + std::to_string(i);
                const Answer addition = addDoctor(client, camp, name);
                const Answer list = listDoctors(client, camp);
                std::lock_guard lock(mutex);
                for (const Answer *answer : {&addition, &list})
                    if (answer->status != 200)
                        failures.push_back(std::to_string(answer->status) + " " + answer->raw);
                // Recorded whatever the answer was, unlike in the restart test: no outage is
                // expected here, so all 320 additions have to be stored.
                added[camp.newDbName].insert(name);
            }
        });
    for (auto &thread : threads)
        thread.join();

    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front() << "\n" << server.log();
    for (const auto &[newDbName, names] : added)
        EXPECT_TRUE(missingDoctors(cluster, newDbName, names).empty()) << newDbName;
}

} // namespace
