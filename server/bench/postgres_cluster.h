#pragma once

#include <filesystem>
#include <string>

namespace curavel::bench {

// A throw-away PostgreSQL cluster, made by the test suite's script on a socket in a fresh folder
// under /tmp, stopped and removed with this object.
class PostgresCluster
{
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // The connection string of its database, as `--database` takes it.
    std::string database() const { return "host=" + m_folder.string() + " user=curavel dbname=curavel"; }

private:
    std::filesystem::path m_folder;
};

} // namespace curavel::bench
