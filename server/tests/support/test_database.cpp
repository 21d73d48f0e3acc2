/*
 * Reads the environment anew on each call to pick the backend: a non-empty CURAVEL_DATABASE means
 * PostgreSQL, otherwise SQLite.
 */
#include "support/test_database.h"

#include "store/postgres_db.h"
#include "store/sqlite_db.h"

#include <cstdlib>

namespace curavel::testing {

std::string testDatabase()
{
    const char *database = std::getenv("CURAVEL_DATABASE");
    // An unset variable gives null, which a std::string must not be built from.
    return database ? database : "";
}

std::unique_ptr<store::Connection> openCampDatabase(const std::filesystem::path &file, const std::string &schema)
{
    if (testDatabase().empty())
        return std::make_unique<store::SqliteConnection>(file);
    return std::make_unique<store::PostgresConnection>(testDatabase(), schema);
}

} // namespace curavel::testing
