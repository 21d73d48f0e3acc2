// Rows per second of `migrate` for a camp of 100,000 patients (and their audit entries): from its
// SQLite file into a PostgreSQL cluster of its own, beside the copy into another SQLite data folder
// measured in the same run. Both include the command's checks (rows per table, media, audit chain).
//
//   cmake --build build --target server_migrate_bench && build/server/bench/server_migrate_bench [patients]
#include "bench_server.h"

#include "migrate/camp_move.h"
#include "support/postgres_cluster.h"
#include "support/test_camp_server.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace curavel;

namespace {

struct Copy
{
    double seconds = 0;
    long long rows = 0;
};

Copy timed(const migrate::CampPlace &from, const migrate::CampPlace &to)
{
    const auto start = std::chrono::steady_clock::now();
    const auto summary = migrate::moveCamps(from, to);
    Copy copy{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0};
    for (const auto &camp : summary["camps"])
        for (const auto &table : camp["rows"].items())
            copy.rows += table.value().get<long long>();
    return copy;
}

} // namespace

int main(int argc, char **argv)
{
    const int patients = argc > 1 ? std::atoi(argv[1]) : 100000;
    ::unsetenv("CURAVEL_DATABASE"); // the source camp is an SQLite file
    bench::BenchServer server(2, [&](store::CampStore &store) { bench::loadPatients(store, patients); });
    const testing::TemporaryFolder work;
    const testing::PostgresCluster cluster;
    const Copy sqlite = timed({server.folder(), {}}, {work.path() / "sqlite", {}});
    const Copy postgres = timed({server.folder(), {}}, {work.path() / "postgres", cluster.database()});
    std::printf("%d patients, %lld rows\n| copy | seconds | rows/s | ratio to SQLite to SQLite |\n|---|---|---|---|\n",
                patients, sqlite.rows);
    const auto line = [&](const char *name, const Copy &copy) {
        std::printf("| %s | %.2f | %.0f | %.2f |\n", name, copy.seconds, copy.rows / copy.seconds,
                    (copy.rows / copy.seconds) / (sqlite.rows / sqlite.seconds));
    };
    line("SQLite to SQLite (reference)", sqlite);
    line("SQLite to PostgreSQL", postgres);
    return 0;
}
