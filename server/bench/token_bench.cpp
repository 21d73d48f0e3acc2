// New-patient tokens under load: 16 outer-reception desks (threads, each with its own HTTP client)
// token 2,000 patients of two distance categories through the real server on loopback, over a
// fresh camp database. For scale, the same run measures how many durable commits SQLite makes per
// second on the same disk with the server's settings (one single-row INSERT per transaction).
//
//   cmake --build build --target benchmarks && build/server/bench/server_token_bench [patients] [desks]
#include "bench_server.h"
#include "raw_commits.h"
#include "token_desks.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace curavel;
int main(int argc, char **argv)
{
    const int patientCount = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int desks = argc > 2 ? std::atoi(argv[2]) : 16;
    std::vector<bench::WaitingPatient> patients;
    bench::BenchServer server(desks,
                              [&](store::CampStore &store) { patients = bench::waitingPatients(store, patientCount); });

    const bench::DeskRun run = bench::tokenAtDesks(server.port(), server.token(), patients, desks);
    const int duplicates = bench::duplicateTokens(server.demoCamp(), patients);
    const double commitsPerSecond = bench::rawCommitsPerSecond(server.folder(), 2000);

    std::printf("%d patients, 2 categories, %d desks\n", patientCount, desks);
    std::printf("%-12s %9s %14s %14s %7s\n", "duplicates", "refusals", "assignments/s", "raw commits/s", "ratio");
    std::printf("%-12d %9d %14.1f %14.1f %7.2f\n", duplicates, run.refused, run.assignmentsPerSecond(),
                commitsPerSecond, run.assignmentsPerSecond() / commitsPerSecond);
    return duplicates == 0 && run.refused == 0 ? 0 : 1;
}
