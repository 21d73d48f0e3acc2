#pragma once

#include "store/camp_store.h"
#include "store/database.h"
#include "tenancy/camp_registry.h"

#include <filesystem>
#include <memory>
#include <string>

namespace curavel::migrate {

// Where one engine keeps the camps of a data folder, for copying them: SQLite files in the camps'
// folders, or one schema per camp in a PostgreSQL database.
class CampEngine
{
public:
    virtual ~CampEngine() = default;
    virtual std::string name() const = 0;
    // True when the engine already holds something of the camp `newDbName`.
    virtual bool holds(const std::string &newDbName) = 0;
    // A connection to the camp's database (created empty when missing).
    virtual std::unique_ptr<store::Connection> connect(const std::string &newDbName) = 0;
    // The camp's store, for checks through the server's own reading of it.
    virtual std::unique_ptr<store::CampStore> open(const std::string &newDbName) = 0;
    // Removes what the camp's database holds (never raises: used while undoing a failed copy).
    virtual void discard(const std::string &newDbName) noexcept = 0;
};

// `database`: empty for SQLite files in the camp folders of `registry`, else the PostgreSQL
// connection string.
std::unique_ptr<CampEngine> campEngine(const tenancy::CampRegistry &registry, const std::string &database);

} // namespace curavel::migrate
