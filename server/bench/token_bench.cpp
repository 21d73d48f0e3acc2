// New-patient tokens under load: 16 outer-reception desks (threads, each with its own HTTP client)
// token 2,000 patients of two distance categories through the real server on loopback, over a
// fresh camp database. For scale, the same run measures how many durable commits SQLite makes per
// second on the same disk with the server's settings (one single-row INSERT per transaction).
//
//   cmake --build build --target benchmarks && build/server/bench/server_token_bench [patients] [desks]
#include "bench_server.h"
#include "store/sqlite_db.h"

#include "support/http_client.h"
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

using namespace curavel;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Patients waiting at the reception, half in each of two fresh categories with room for all of them.
std::vector<std::pair<std::string, std::string>> waitingPatients(store::CampStore &store, int count)
{
    const std::string categories[] = {
        store.insertRaw("DistanceCategory",
                        {{"distanceCategory", "Bench Near"}, {"limitFromNew", 10000}, {"limitToNew", 19999}}),
        store.insertRaw("DistanceCategory",
                        {{"distanceCategory", "Bench Far"}, {"limitFromNew", 20000}, {"limitToNew", 29999}})};
    std::vector<std::pair<std::string, std::string>> patients;
    store.transaction([&] {
        for (int i = 0; i < count; ++i) {
            const std::string &category = categories[i % 2];
            patients.emplace_back(store.insertRaw("Patient",
                                                  {{"patientType", "NEW"},
                                                   {"patientName", "Bench Patient " + std::to_string(i)},
                                                   {"distanceCategory", category}}),
                                  category);
        }
    });
    return patients;
}

// Durable single-row commits per second on a database file in `folder`, with the server's settings.
double rawCommitsPerSecond(const std::filesystem::path &folder, int commits)
{
    store::SqliteConnection connection(folder / "raw-commits.db");
    connection.execute("CREATE TABLE t (n INTEGER)");
    const auto start = Clock::now();
    for (int i = 0; i < commits; ++i) {
        connection.execute("BEGIN IMMEDIATE");
        auto insert = connection.prepare("INSERT INTO t (n) VALUES (?)");
        insert.bind(1, std::int64_t{i});
        insert.run();
        connection.execute("COMMIT");
    }
    return commits / secondsSince(start);
}

} // namespace

int main(int argc, char **argv)
{
    const int patientCount = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int desks = argc > 2 ? std::atoi(argv[2]) : 16;
    std::vector<std::pair<std::string, std::string>> patients;
    bench::BenchServer server(desks, [&](store::CampStore &store) { patients = waitingPatients(store, patientCount); });

    std::atomic<int> assigned = 0, refused = 0;
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            testing::HttpClient desk(server.port());
            const testing::Headers headers = testing::bearer(server.token());
            for (std::size_t i = d; i < patients.size(); i += desks) {
                const Json body = {{"patientId", patients[i].first}, {"distanceCategoryId", patients[i].second}};
                const testing::Answer answer =
                    desk.post("/curavel/_api/custom/assignTokenNewPatient", body.dump(), headers);
                ++(answer.status == 200 ? assigned : refused);
            }
        });
    for (auto &thread : threads)
        thread.join();
    const double assignmentsPerSecond = assigned / secondsSince(start);

    std::map<long long, int> holders;
    for (const auto &[id, category] : patients)
        if (const long long number = server.demoCamp().findRaw("Patient", {{"_id", id}})->value("tokenNo", 0LL))
            ++holders[number];
    int duplicates = 0;
    for (const auto &[number, count] : holders)
        duplicates += count - 1;
    const double commitsPerSecond = rawCommitsPerSecond(server.folder(), 2000);

    std::printf("%d patients, 2 categories, %d desks\n", patientCount, desks);
    std::printf("%-12s %9s %14s %14s %7s\n", "duplicates", "refusals", "assignments/s", "raw commits/s", "ratio");
    std::printf("%-12d %9d %14.1f %14.1f %7.2f\n", duplicates, refused.load(), assignmentsPerSecond, commitsPerSecond,
                assignmentsPerSecond / commitsPerSecond);
    return duplicates == 0 && refused == 0 ? 0 : 1;
}
