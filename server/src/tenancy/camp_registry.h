#pragma once

#include "store/camp_store.h"
#include "store/postgres_db.h"
#include "store/shared_state.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace curavel::tenancy {

// The camps this server holds. A camp is found by its master contact (country code + number) and
// named by `newDbName`, a server-generated identifier that is safe as a file and path segment.
// Layout under the data folder:
//   registry.json                     the contact → newDbName map (shared with the operator's commands)
//   camps/<newDbName>/camp.sqlite     the camp's data, unless a PostgreSQL database holds it (the
//                                     schema <newDbName> there)
//   camps/<newDbName>/media/<folder>/ uploaded pictures
class CampRegistry
{
public:
    // `database`: empty for SQLite files in the camps' folders, else the connection string of the
    // PostgreSQL database that holds every camp (one schema each), reached through at most
    // `databasePool` connections that all the camps share, sending `statements` so.
    explicit CampRegistry(std::filesystem::path dataFolder, std::string database = {}, std::size_t databasePool = 2,
                          store::Statements statements = store::Statements::Prepared);
    // The same on connections made already: those of `pool`, or none for SQLite.
    CampRegistry(std::filesystem::path dataFolder, std::shared_ptr<store::PostgresPool> pool);

    const std::filesystem::path &dataFolder() const { return m_dataFolder; }
    // The connections to the PostgreSQL database; none on SQLite.
    const std::shared_ptr<store::PostgresPool> &databasePool() const { return m_pool; }

    std::optional<std::string> findByContact(const std::string &countryCode, const std::string &contact) const;
    bool isRegistered(const std::string &newDbName) const;

    // A fresh camp name, not yet registered. Seed the camp through `store(name)`, then `add` it, so a
    // camp becomes reachable only once it is complete.
    std::string newCampName() const;
    // Registers `newDbName` for the contact; 406 when the contact already has a camp.
    void add(const std::string &countryCode, const std::string &contact, const std::string &newDbName);

    // The camp's store, opened on first use and kept open. `newDbName` must be a safe name.
    store::CampStore &store(const std::string &newDbName);
    // Every camp's store, open or opened later, keeps its audit trail's last entry in `state` too.
    void anchorAuditTrails(store::SharedState &state);
    // Told, for every camp, what each of its write transactions changed, right after the commit.
    // Set before requests are served.
    using CommitListener = std::function<void(const std::string &newDbName, const store::CommittedWrites &)>;
    void setCommitListener(CommitListener listener);
    std::filesystem::path mediaFolder(const std::string &newDbName) const;
    // The folder of the camp's files (its media, and its SQLite file unless PostgreSQL holds it).
    std::filesystem::path campFolder(const std::string &newDbName) const;
    std::filesystem::path databaseFile(const std::string &newDbName) const
    {
        return campFolder(newDbName) / "camp.sqlite";
    }

    // Lower-case letters, digits and "_", 1 to 64 characters: the only names ever used in paths.
    static bool isSafeName(const std::string &name);

    struct Entry
    {
        std::string countryCode, contact, newDbName;
    };
    // Every registered camp, in the order they were added.
    std::vector<Entry> camps() const;

private:
    // Callers hold m_mutex.
    void reloadIfChanged() const;
    const Entry *findEntry(const std::function<bool(const Entry &)> &matches) const;
    void save() const;
    void anchor(const std::string &newDbName, store::CampStore &opened) const;
    void listenTo(const std::string &newDbName, store::CampStore &store);

    std::filesystem::path m_dataFolder;
    std::shared_ptr<store::PostgresPool> m_pool;
    mutable std::mutex m_mutex;
    mutable std::vector<Entry> m_entries;
    mutable bool m_loaded = false;
    mutable std::filesystem::file_time_type m_loadedVersion;
    mutable std::optional<std::chrono::steady_clock::time_point> m_lastMissReload;
    // Each camp's store, opened once, outside m_mutex: a camp's first use (its migration) holds up
    // no other camp.
    struct OpenedStore
    {
        std::once_flag once;
        std::unique_ptr<store::CampStore> store;
    };
    std::map<std::string, std::unique_ptr<OpenedStore>> m_stores;
    store::SharedState *m_anchors = nullptr;
    CommitListener m_commitListener;
};

} // namespace curavel::tenancy
