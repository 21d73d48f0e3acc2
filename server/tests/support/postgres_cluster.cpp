/*
 * Drives an external cluster script through runCommand, with the folder name as the only link
 * between calls. The constructor picks a random folder and starts the cluster there; the other
 * methods pass the same folder back.
 */
#include "support/postgres_cluster.h"

#include "crypto/random_text.h"

#include "support/server_process.h"

#include <stdexcept>

namespace curavel::testing {

namespace {

void runScript(const std::string &arguments)
{
    int exitCode = 0;
    // Standard error is merged into the output so that the exception carries the script's own
    // message.
    const std::string output = runCommand(std::string(CURAVEL_POSTGRES_CLUSTER) + " " + arguments + " 2>&1", &exitCode);
    if (exitCode != 0)
        throw std::runtime_error("the PostgreSQL cluster script failed on \"" + arguments +
                                 "\" (install postgresql with scripts/install-deps):\n" + output);
}

} // namespace

PostgresCluster::PostgresCluster(const std::vector<std::string> &settings)
    : m_folder("/tmp/curavel-own-pg-" + crypto::randomHex(6))
{
    std::string arguments = "start " + m_folder.string();
    // The settings go through a shell unquoted, so each must be a single shell word.
    for (const auto &setting : settings)
        arguments += " " + setting;
    runScript(arguments);
}

PostgresCluster::~PostgresCluster()
{
    // Uses runCommand and not runScript, because an exception leaving a destructor would terminate
    // the test program.
    runCommand(std::string(CURAVEL_POSTGRES_CLUSTER) + " stop " + m_folder.string());
}

void PostgresCluster::halt() { runScript("halt " + m_folder.string()); }

void PostgresCluster::resume() { runScript("resume " + m_folder.string()); }

std::string PostgresCluster::startPooler()
{
    runScript("pooler " + m_folder.string());
    // The host is the same socket folder as in database(); only the port leads to the pooler.
    return "host=" + m_folder.string() + " port=6432 user=curavel dbname=curavel";
}

} // namespace curavel::testing
