/*
 * Gives the copying code one interface over two ways of keeping camps. With SQLite a camp is a
 * database file whose path the registry supplies; with PostgreSQL it is a schema named after the
 * camp. campEngine() picks between them by whether a connection string was given.
 */
#include "migrate/camp_engine.h"

#include "sql/fragment.h"
#include "store/postgres_db.h"
#include "store/sqlite_db.h"

namespace curavel::migrate {

namespace fs = std::filesystem;

namespace {

// Holds only a reference to the registry, which must outlive the engine.
class SqliteEngine final : public CampEngine
{
public:
    explicit SqliteEngine(const tenancy::CampRegistry &registry) : registry_(registry) {}
    std::string name() const override { return "sqlite"; }
    bool holds(const std::string &newDbName) override { return fs::exists(registry_.databaseFile(newDbName)); }
    std::unique_ptr<store::Connection> connect(const std::string &newDbName) override
    {
        // SQLite can create a missing database file but not the folder around it.
        fs::create_directories(registry_.databaseFile(newDbName).parent_path());
        return std::make_unique<store::SqliteConnection>(registry_.databaseFile(newDbName));
    }
    std::unique_ptr<store::CampStore> open(const std::string &newDbName) override
    {
        return store::CampStore::open(registry_.databaseFile(newDbName));
    }
    // The file goes with the camp's folder, which the copy removes as a whole.
    void discard(const std::string &) noexcept override {}

private:
    const tenancy::CampRegistry &registry_;
};

class PostgresEngine final : public CampEngine
{
public:
    // The catalogue connection reads the member conninfo_, since the parameter has been moved from
    // by then; conninfo_ must therefore stay declared before catalogue_.
    explicit PostgresEngine(std::string conninfo) : conninfo_(std::move(conninfo)), catalogue_(conninfo_, "public") {}
    std::string name() const override { return "postgres"; }
    bool holds(const std::string &newDbName) override
    {
        // count(*) yields one row even when no schema matches, so a single step() is enough and a
        // missing schema reads as 0.
        auto found = catalogue_.prepare("SELECT count(*) FROM information_schema.schemata WHERE schema_name = $1");
        found.bind(1, newDbName);
        found.step();
        return found.integer(0) > 0;
    }
    std::unique_ptr<store::Connection> connect(const std::string &newDbName) override
    {
        return std::make_unique<store::PostgresConnection>(conninfo_, newDbName);
    }
    std::unique_ptr<store::CampStore> open(const std::string &newDbName) override
    {
        return store::CampStore::openPostgres(conninfo_, newDbName);
    }
    void discard(const std::string &newDbName) noexcept override
    {
        // A schema name cannot be a bound parameter, so it is quoted into the statement. CASCADE
        // takes the tables along, and IF EXISTS covers a camp whose schema was never created.
        catalogue_.executeQuietly("DROP SCHEMA IF EXISTS " + sql::quotedName(newDbName) + " CASCADE");
    }

private:
    std::string conninfo_;
    // Works in no camp's schema: asks which exist, removes one.
    store::PostgresConnection catalogue_;
};

} // namespace

std::unique_ptr<CampEngine> campEngine(const tenancy::CampRegistry &registry, const std::string &database)
{
    if (database.empty())
        return std::make_unique<SqliteEngine>(registry);
    return std::make_unique<PostgresEngine>(database);
}

} // namespace curavel::migrate
