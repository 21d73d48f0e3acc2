// Throughput and latency of patient list pages on a camp with 100,000 patients, through the real
// server over loopback HTTP: the eight-field search and plain filters, at 1 and 16 connections.
//
//   cmake --build build --target benchmarks && build/server/bench/server_patients_bench [patients] [seconds]
#include "bench_server.h"

#include "support/http_client.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

using namespace curavel;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

// Asks for active NEW patients where any of the eight fields contains the text, in upper or lower
// case. "ludhi" finds patients through the district ludhiana, for example. The text goes in as a
// regular expression, so special characters in it would act as such.
Json searchPage(const std::string &text, int page)
{
    Json s8 = Json::array();
    for (const char *field : {"patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                              "allocatedNoDisplay", "rxNoDisplay", "district"})
        s8.push_back({{field, {{"$regex", text}, {"$options", "i"}}}});
    // The braces decide the JSON shape: a list made up only of pairs that start with a string
    // becomes an object, any other list an array. Dropping one pair of braces around a condition
    // would change the query.
    return {{"useModel", "Patient"},
            {"useSort", "patientName"},
            {"useMessage", "Patient Info"},
            {"useWhere", {{"$and", {{{"$or", s8}}, {{"patientType", "NEW"}}, {{"status", 1}}}}}},
            {"useLimit", 100},
            {"usePage", page}};
}

// About two thirds of the generated patients are NEW and a quarter have level TOKEN, so roughly
// 16,700 of 100,000 match. The deepest page asked for, 50, ends at row 5,000 and is still full; a
// much smaller camp would return empty pages.
Json filterPage(int page)
{
    return {{"useModel", "Patient"},
            {"useSort", "tokenNo"},
            {"useMessage", "Patient Info"},
            {"useWhere", {{"$and", {{{"patientType", "NEW"}}, {{"patientLevel", "TOKEN"}}, {{"status", 1}}}}}},
            {"useLimit", 100},
            {"usePage", page}};
}

struct Result
{
    double requestsPerSecond, medianMs, p99Ms;
    int failures;
};

Result measure(int port, const std::string &token, int connections, double seconds,
               const std::function<Json(std::mt19937 &)> &document)
{
    // Each thread writes only to its own list, and the outer vector is sized before any thread
    // starts, so the lists need no lock. The failure count is shared and therefore atomic.
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<int> failures = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] {
            testing::HttpClient client(port);
            // Seeding with the connection's number gives each connection its own sequence of
            // requests, repeated in the next run.
            std::mt19937 random(c);
            const testing::Headers headers = testing::bearer(token);
            // The deadline is checked only between requests, so one already under way is finished
            // and counted. A connection sends its next request after the previous reply.
            while (Clock::now() < end) {
                // The body is built before the clock starts, which keeps the JSON work out of the
                // latency. Failed requests are timed as well.
                const std::string body = document(random).dump();
                const auto start = Clock::now();
                const testing::Answer reply = client.post("/curavel/_api/common/getAll", body, headers);
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (reply.status != 200)
                    ++failures;
            }
        });
    for (auto &thread : threads)
        thread.join();
    std::vector<double> all;
    for (const auto &list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    // With a duration of zero no request is sent, and the indexing and division below would have
    // nothing to work on.
    if (all.empty())
        return {0, 0, 0, failures};
    // From 200 sorted latencies the median is entry 100 and the 99th percentile entry 198. The
    // rate divides by the requested duration, so 200 requests in 10 s give 20 per second.
    return {all.size() / seconds, all[all.size() / 2], all[std::min(all.size() - 1, all.size() * 99 / 100)], failures};
}

} // namespace

int main(int argc, char **argv)
{
    const int patients = argc > 1 ? std::atoi(argv[1]) : 100000;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    // Sixteen workers match the larger connection count. The patients are loaded before the server
    // starts, so loading is not part of any measurement.
    bench::BenchServer server(16, [&](store::CampStore &store) { bench::loadPatients(store, patients); });
    const int port = server.port();
    const std::string &token = server.token();

    const char *const searches[] = {"singh", "kaur", "ludhi", "98765", "sharma", "12"};
    const std::pair<const char *, std::function<Json(std::mt19937 &)>> workloads[] = {
        {"S8 search", [&](std::mt19937 &random) { return searchPage(searches[random() % 6], 1 + random() % 5); }},
        {"plain filter", [](std::mt19937 &random) { return filterPage(1 + random() % 50); }},
    };
    std::printf("%d patients, pages of 100, %.0f s per run\n", patients, seconds);
    std::printf("%-14s %11s %12s %11s %10s %8s\n", "workload", "connections", "requests/s", "median ms", "p99 ms",
                "failed");
    // The four runs follow one another on the same server and data.
    for (const auto &[name, document] : workloads)
        for (const int connections : {1, 16}) {
            const Result result = measure(port, token, connections, seconds, document);
            std::printf("%-14s %11d %12.1f %11.2f %10.2f %8d\n", name, connections, result.requestsPerSecond,
                        result.medianMs, result.p99Ms, result.failures);
        }
    return 0;
}
