/*
 * Runs the cluster script's start command when the object is made and its stop command when it
 * goes, both on one folder with a random name, so that runs do not share a cluster.
 */
#include "postgres_cluster.h"

#include "crypto/random_text.h"

#include "support/server_process.h"

#include <stdexcept>

namespace curavel::bench {

PostgresCluster::PostgresCluster() : m_folder("/tmp/curavel-bench-pg-" + crypto::randomHex(6))
{
    int exitCode = 0;
    // 2>&1 brings the script's error text into the exception.
    const std::string output =
        testing::runCommand(std::string(CURAVEL_POSTGRES_CLUSTER) + " start " + m_folder.string() + " 2>&1", &exitCode);
    if (exitCode != 0)
        throw std::runtime_error(
            "the PostgreSQL cluster did not start (install postgresql with scripts/install-deps):\n" + output);
}

PostgresCluster::~PostgresCluster()
{
    testing::runCommand(std::string(CURAVEL_POSTGRES_CLUSTER) + " stop " + m_folder.string());
}

} // namespace curavel::bench
