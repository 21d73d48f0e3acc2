#pragma once

#include "store/database.h"

#include <sqlite3.h>

#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace curavel::store {

// One open SQLite database file. Prepared statements are kept per SQL text, so the same query
// shape is compiled once per connection.
class SqliteConnection final : public Connection
{
public:
    explicit SqliteConnection(const std::filesystem::path &file);
    ~SqliteConnection() override;

    const sql::Dialect &dialect() const override;
    const SearchIndex &searchIndex() const override;
    // A cached statement. While it is alive, preparing the same text again gives a statement of
    // its own, and the cache never finalizes it.
    Statement prepare(const std::string &sql) override;
    using Connection::prepare;
    void execute(const std::string &sql) override;
    void executeQuietly(const std::string &sql) noexcept override;
    std::int64_t changes() override { return sqlite3_changes64(db_); }
    std::int64_t lastInsertId() override { return sqlite3_last_insert_rowid(db_); }
    // Writers wait for each other instead of failing at once.
    std::string beginWriting() const override { return "BEGIN IMMEDIATE"; }
    std::string beginReading() const override { return "BEGIN"; }
    // A deferred transaction takes its snapshot at its first read of the file. The file is this
    // server's alone.
    bool takeSnapshot() override
    {
        prepare("SELECT 1 FROM sqlite_schema LIMIT 1").step();
        return true;
    }
    int layoutVersion() override;
    void setLayoutVersion(int version) override;
    std::vector<std::string> columnsOf(std::string_view table) override;

private:
    [[noreturn]] void fail(const std::string &doing) const;

    struct Cached
    {
        std::string sql;
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
    };

    sqlite3_stmt *compile(const std::string &sql);
    void evictIdle();

    sqlite3 *db_ = nullptr;
    // Most recently used first; the map finds an entry by its SQL text.
    std::list<Cached> recent_;
    std::unordered_map<std::string_view, std::list<Cached>::iterator> statements_;
};

} // namespace curavel::store
