/*
 * Times a loop of one-row transactions on a newly created table and divides their count by the
 * elapsed seconds.
 */
#include "raw_commits.h"

#include "store/sqlite_db.h"

#include <chrono>

namespace curavel::bench {

double rawCommitsPerSecond(const std::filesystem::path &folder, int commits)
{
    const std::filesystem::path file = folder / "raw-commits.db";
    // A table left by an earlier run would make CREATE TABLE fail.
    std::filesystem::remove(file);
    store::SqliteConnection connection(file);
    connection.execute("CREATE TABLE t (n INTEGER)");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < commits; ++i) {
        // Each insert has its own transaction, so each pays for a full commit.
        connection.execute("BEGIN IMMEDIATE");
        auto insert = connection.prepare("INSERT INTO t (n) VALUES (?)");
        insert.bind(1, std::int64_t{i});
        insert.run();
        connection.execute("COMMIT");
    }
    return commits / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace curavel::bench
