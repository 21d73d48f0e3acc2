#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace curavel::migrate {

// The camps of one data folder as an engine keeps them: `database` empty for SQLite files, else the
// PostgreSQL connection string (the registry and media stay in `dataFolder` either way).
struct CampPlace
{
    std::filesystem::path dataFolder;
    std::string database;
};

// "sqlite:DIR" or "postgres:URL"; a PostgreSQL place keeps its registry and media in `dataFolder`.
CampPlace parseCampPlace(const std::string &text, const std::filesystem::path &dataFolder);

// Copies every camp of `from` to `to`, which must hold none of them (refused otherwise, before
// anything is written): each camp's rows in one transaction on the target, its media folder, then
// checks rows per table, the last audit number, media files, bytes and digest, and the target's audit
// chain. The camps are registered on the target only once all are copied and checked; on any failure
// everything this run wrote is removed again. Returns the summary of each camp.
nlohmann::ordered_json moveCamps(const CampPlace &from, const CampPlace &to);

} // namespace curavel::migrate
