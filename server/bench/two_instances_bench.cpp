// Two server instances behind a load balancer: a throw-away PostgreSQL cluster, two `curavel-server
// serve` processes on loopback sharing one data folder and one token key file, and nginx in front of
// them. 16 outer-reception desks token 2,000 new patients through nginx; the reference is the same
// load, in the same run and camp, against one of the instances directly, and between them nginx in
// front of that one instance alone shows what the balancer itself costs. Duplicates must be 0.
//
//   cmake --build build --target server_two_instances_bench && build/server/bench/server_two_instances_bench [patients] [desks]
#include "bench_server.h"
#include "nginx_balancer.h"
#include "token_desks.h"

#include "camp/demo_camp.h"
#include "crypto/crypto_library.h"
#include "crypto/private_file.h"

#include "support/postgres_cluster.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

using namespace curavel;

namespace {

void printRow(const char *name, const bench::DeskRun &run, int duplicates, double reference)
{
    std::printf("%-28s %10d %9d %14.1f %7.2f\n", name, duplicates, run.refused, run.assignmentsPerSecond(),
                run.assignmentsPerSecond() / reference);
}

int run(int argc, char **argv)
{
    const int patientCount = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int desks = argc > 2 ? std::atoi(argv[2]) : 16;
    if (!std::filesystem::exists(bench::NginxBalancer::kProgram)) {
        std::fprintf(stderr, "install nginx (scripts/install-deps bench does): %s is missing\n",
                     bench::NginxBalancer::kProgram);
        return 2;
    }
    crypto::initialiseCryptoLibrary();
    testing::TemporaryFolder work;
    const testing::PostgresCluster cluster;
    const std::string database = cluster.database();
    const auto keyFile = work.path() / "token-key";
    std::string key(32, '\0');
    randombytes_buf(key.data(), key.size());
    crypto::writePrivateFile(keyFile, key);
    // Both instances take the database and the key file from the environment, as a service would.
    ::setenv("CURAVEL_DATABASE", database.c_str(), 1);
    ::setenv("CURAVEL_TOKEN_KEY_FILE", keyFile.c_str(), 1);

    const auto dataFolder = work.path() / "data";
    tenancy::CampRegistry registry(dataFolder, database);
    const camp::DemoLogin login = camp::ensureDemoCamp(registry);
    store::CampStore &camp = registry.store(*registry.findByContact("91", login.regContact));
    const auto direct = bench::waitingPatients(camp, patientCount, 10000);
    const auto proxied = bench::waitingPatients(camp, patientCount, 30000);
    const auto balanced = bench::waitingPatients(camp, patientCount, 50000);

    const testing::ServerProcess first(CURAVEL_SERVER_BINARY, dataFolder), second(CURAVEL_SERVER_BINARY, dataFolder);
    if (first.port() == 0 || second.port() == 0) {
        std::fprintf(stderr, "an instance did not start:\n%s\n%s\n", first.log().c_str(), second.log().c_str());
        return 1;
    }
    const bench::NginxBalancer nginx(work.path() / "nginx", {first.port(), second.port()});
    const bench::NginxBalancer nginxOne(work.path() / "nginx-one", {first.port()});
    const std::string token = bench::signInDemoAdministrator(nginx.port(), login);

    const bench::DeskRun one = bench::tokenAtDesks(first.port(), token, direct, desks);
    const bench::DeskRun oneProxied = bench::tokenAtDesks(nginxOne.port(), token, proxied, desks);
    const bench::DeskRun two = bench::tokenAtDesks(nginx.port(), token, balanced, desks);
    const int oneDuplicates = bench::duplicateTokens(camp, direct);
    const int proxiedDuplicates = bench::duplicateTokens(camp, proxied);
    const int twoDuplicates = bench::duplicateTokens(camp, balanced);

    std::printf("%d patients, 2 categories, %d desks, PostgreSQL\n", patientCount, desks);
    std::printf("%-28s %10s %9s %14s %7s\n", "", "duplicates", "refusals", "assignments/s", "ratio");
    printRow("one instance, direct", one, oneDuplicates, one.assignmentsPerSecond());
    printRow("one instance behind nginx", oneProxied, proxiedDuplicates, one.assignmentsPerSecond());
    printRow("two instances behind nginx", two, twoDuplicates, one.assignmentsPerSecond());
    const bool clean =
        oneDuplicates + proxiedDuplicates + twoDuplicates == 0 && one.refused + oneProxied.refused + two.refused == 0;
    return clean ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Caught here so that the cluster, the instances and nginx are stopped on the way out.
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
