#pragma once

#include "store/database.h"

#include <filesystem>
#include <memory>
#include <string>

namespace curavel::testing {

// The PostgreSQL connection string the suite runs against (CURAVEL_DATABASE, as for the server), or
// empty when it runs on SQLite files.
std::string testDatabase();

// A connection of its own to a camp's database, as an operator would open it beside the server:
// the SQLite file `file`, or the schema `schema` of the test database.
std::unique_ptr<store::Connection> openCampDatabase(const std::filesystem::path &file, const std::string &schema);

} // namespace curavel::testing
