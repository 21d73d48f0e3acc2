// Patient registration under load: 1 and then 16 registration desks (threads, each with its own HTTP
// client) add new patients with common/insertOne through the real server on loopback, each write
// acknowledged only once it is durable. Beside them, in the same run and on the same disk, SQLite's
// own pace of durable commits with the server's settings (one single-row INSERT per transaction),
// measured just before and just after each run: a shared disk's pace drifts within seconds.
//
//   cmake --build build --target benchmarks && build/server/bench/server_write_bench [writes per desk]
#include "bench_server.h"
#include "raw_commits.h"

#include "support/http_client.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace curavel;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

struct WriteRun
{
    int written = 0;
    int refused = 0;
    double seconds = 0;
    std::vector<double> milliseconds; // of every write, sorted

    double perSecond() const { return written / seconds; }
    double percentile(double p) const
    {
        return milliseconds.empty() ? 0 : milliseconds[static_cast<std::size_t>(p * (milliseconds.size() - 1))];
    }
};

Json registration(int desk, int n, const std::string &category)
{
    return {{"useModel", "Patient"},
            {"useMessage", "Patient Info"},
            {"useData",
             {{"profileImage", ""},
              {"patientName", "Desk " + std::to_string(desk) + " Patient " + std::to_string(n)},
              {"favourOf", "S/O"},
              {"favourName", "Bench Father"},
              {"contactNo", "98" + std::to_string(10'000'000 + desk * 100'000 + n)},
              {"patientDob", "1980-01-01"},
              {"additionalContactNo", ""},
              {"district", "Ludhiana"},
              {"distanceCategory", category}}}};
}

WriteRun registerAtDesks(bench::BenchServer &server, const std::string &category, int desks, int writesPerDesk,
                         int round)
{
    std::vector<std::vector<double>> times(desks);
    std::vector<int> refused(desks, 0);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back([&, d] {
            testing::HttpClient desk(server.port());
            const testing::Headers headers = testing::bearer(server.token());
            for (int i = 0; i < writesPerDesk; ++i) {
                const std::string body = registration(round * 100 + d, i, category).dump();
                const auto sent = Clock::now();
                const testing::Answer answer = desk.post("/curavel/_api/common/insertOne", body, headers);
                if (answer.status != 200)
                    ++refused[d];
                else
                    times[d].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
        });
    for (auto &thread : threads)
        thread.join();
    WriteRun run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int d = 0; d < desks; ++d) {
        run.refused += refused[d];
        run.milliseconds.insert(run.milliseconds.end(), times[d].begin(), times[d].end());
    }
    run.written = static_cast<int>(run.milliseconds.size());
    std::sort(run.milliseconds.begin(), run.milliseconds.end());
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    const int writesPerDesk = argc > 1 ? std::atoi(argv[1]) : 250;
    constexpr int deskCounts[] = {1, 16};
    bench::BenchServer server(16, [](store::CampStore &) {});
    const std::string category = server.demoCamp().findRaw("DistanceCategory", {{"status", 1}})->value("_id", "");

    std::printf("common/insertOne of a new patient; \"raw/s\": durable commits of SQLite alone around each run\n");
    std::printf("%-6s %8s %9s %10s %9s %7s %8s %8s %8s %9s\n", "desks", "writes", "refusals", "writes/s", "raw/s",
                "× raw", "p50 ms", "p90 ms", "p99 ms", "p99/p50");
    int refusals = 0;
    for (int round = 0; const int desks : deskCounts) {
        const double rawBefore = bench::rawCommitsPerSecond(server.folder(), 2000);
        const WriteRun run =
            registerAtDesks(server, category, desks, desks == 1 ? writesPerDesk * 4 : writesPerDesk, round++);
        const double raw = (rawBefore + bench::rawCommitsPerSecond(server.folder(), 2000)) / 2;
        refusals += run.refused;
        std::printf("%-6d %8d %9d %10.1f %9.1f %7.2f %8.2f %8.2f %8.2f %9.1f\n", desks, run.written, run.refused,
                    run.perSecond(), raw, run.perSecond() / raw, run.percentile(0.5), run.percentile(0.9),
                    run.percentile(0.99), run.percentile(0.99) / run.percentile(0.5));
    }
    return refusals == 0 ? 0 : 1;
}
