#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace curavel::testing {

// A throw-away PostgreSQL cluster of its own, made by the test suite's script on a socket in a fresh
// folder under /tmp, stopped and removed with this object. For what the suite's shared cluster
// cannot show: other settings of the server, a restart.
class PostgresCluster
{
public:
    // `settings`: "name=value" settings of the server beyond the script's.
    explicit PostgresCluster(const std::vector<std::string> &settings = {});
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // The connection string of its database, as `--database` takes it.
    std::string database() const { return "host=" + m_folder.string() + " user=curavel dbname=curavel"; }

    // Stops the server as an operator does (fast shutdown), keeping the data; starts it again.
    void halt();
    void resume();

    // Starts PgBouncer in front of it in transaction mode, with two server connections; returns
    // the connection string of the database through it.
    std::string startPooler();

private:
    std::filesystem::path m_folder;
};

} // namespace curavel::testing
