/*
 * Packs the camps' databases and pictures into one checksummed archive and unpacks such an archive
 * into an empty data folder. A backup copies each live database aside, streams the copy and then
 * that camp's pictures into a partial archive, and gathers sizes and digests on the way for a
 * manifest written last. A restore stages the entries whose names it accepts, compares them with
 * the manifest, and moves them into place once everything agrees. Both directions work through a
 * scratch folder that goes away on scope exit, and both report failure by throwing.
 */
#include "backup/camp_backup.h"

#include "backup/backup_archive.h"
#include "backup/file_digest.h"
#include "media/media_files.h"
#include "store/camp_store.h"
#include "store/timestamps.h"
#include "tenancy/camp_registry.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace curavel::backup {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char *manifestName = "MANIFEST.json";
constexpr int manifestFormat = 1;

struct Database
{
    explicit Database(const fs::path &file, int flags)
    {
        // A failed open can still leave a handle, and the destructor does not run when a
        // constructor throws, so it is closed here. The message is copied first because its memory
        // belongs to the connection.
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            const std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close_v2(db);
            throw std::runtime_error("cannot open " + file.string() + ": " + reason);
        }
        sqlite3_busy_timeout(db, 10000);
    }
    ~Database() { sqlite3_close_v2(db); }
    // A copied object would close the same handle twice.
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    sqlite3 *db = nullptr;
};

// One consistent snapshot of a live camp database, written to `copy`.
void snapshot(const fs::path &live, const fs::path &copy)
{
    Database source(live, SQLITE_OPEN_READONLY);
    Database target(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Errors of the backup calls are recorded on the target connection, which is why the messages
    // below read `target.db`.
    sqlite3_backup *backup = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (!backup)
        throw std::runtime_error("cannot back up " + live.string() + ": " + sqlite3_errmsg(target.db));
    // All pages in one step: one read transaction, so the copy is the database at one moment.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Finishing frees the backup object even after a failed step, so it comes before either result
    // is tested.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw std::runtime_error("cannot back up " + live.string() + ": " + sqlite3_errmsg(target.db));
    // The copy is one self-contained file; the server turns its journal back on when it opens it.
    if (sqlite3_exec(target.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot finish the copy of " + live.string() + ": " + sqlite3_errmsg(target.db));
}

std::string integrity(const fs::path &file)
{
    Database database(file, SQLITE_OPEN_READONLY);
    sqlite3_stmt *statement = nullptr;
    std::string result = "unreadable";
    if (sqlite3_prepare_v2(database.db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    // The text was copied into `result` above, as finalizing invalidates the column's memory.
    // Finalizing a null statement, left by a failed prepare, does nothing.
    sqlite3_finalize(statement);
    return result;
}

void syncFile(const fs::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot write " + file.string() + " to its disk");
    }
    ::close(fd);
}

// The names a backup may hold; anything else (a path that climbs out, a stray file) refuses it.
bool isBackupName(const std::string &name)
{
    if (name == "registry.json")
        return true;
    std::vector<std::string> parts;
    for (const auto &part : fs::path(name))
        parts.push_back(part.string());
    // The size test comes first so that the indexing below stays in range.
    // "camps/north/camp.sqlite" splits into three parts; a leading slash would make the first part
    // "/" and be refused.
    if (parts.size() < 3 || parts[0] != "camps" || !tenancy::CampRegistry::isSafeName(parts[1]))
        return false;
    if (parts.size() == 3)
        return parts[2] == "camp.sqlite";
    return parts.size() == 5 && parts[2] == "media" && media::MediaFiles::isFolder(parts[3]) &&
        media::MediaFiles::isFileName(parts[4]);
}

// A folder removed when the work using it ends, whichever way.
struct Scratch
{
    explicit Scratch(fs::path folder) : path(std::move(folder))
    {
        // Clears what an interrupted earlier run may have left, so the work starts from an empty
        // folder.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch()
    {
        // The destructor may run while an exception unwinds, where a second throw would end the
        // process; hence the overload that reports errors instead of throwing.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

} // namespace

BackupSummary backupData(const fs::path &dataFolder, const fs::path &archive)
{
    if (!fs::is_regular_file(dataFolder / "registry.json"))
        throw std::runtime_error(dataFolder.string() + " holds no camps (no registry.json)");
    // The suffix goes on the whole name, "camps.bak" becoming "camps.bak.partial", so both names
    // share a folder and the final rename stays within one file system.
    const fs::path partial = archive.string() + ".partial";
    Scratch scratch(archive.string() + ".snapshots");
    BackupSummary summary;
    Json files = Json::array();
    {
        // This block ends the writer's life before the partial file is synced and renamed.
        ArchiveWriter writer(partial);
        const auto add = [&](const std::string &name, const fs::path &source) {
            const std::uint64_t size = fs::file_size(source);
            files.push_back({{"name", name}, {"size", size}, {"sha256", writer.addFile(name, source)}});
            ++summary.files;
            summary.bytes += size;
        };
        add("registry.json", dataFolder / "registry.json");
        const fs::path camps = dataFolder / "camps";
        // Directory iteration has no defined order; the sorted set gives the archive a repeatable
        // one.
        std::set<fs::path> campFolders;
        if (fs::is_directory(camps))
            for (const auto &entry : fs::directory_iterator(camps))
                if (entry.is_directory() && fs::is_regular_file(entry.path() / "camp.sqlite"))
                    campFolders.insert(entry.path());
        for (const fs::path &folder : campFolders) {
            const std::string name = "camps/" + folder.filename().string();
            const fs::path copy = scratch.path / (folder.filename().string() + ".sqlite");
            snapshot(folder / "camp.sqlite", copy);
            add(name + "/camp.sqlite", copy);
            // Removed at once, so the scratch folder holds one database copy at a time however
            // many camps there are.
            fs::remove(copy);
            // Pictures after the database: a picture is stored before the record naming it, so every
            // picture the snapshot names is already there. Pictures are never changed once written.
            std::set<fs::path> pictures;
            if (fs::is_directory(folder / "media"))
                for (const auto &entry : fs::recursive_directory_iterator(folder / "media"))
                    if (entry.is_regular_file())
                        pictures.insert(entry.path());
            for (const fs::path &picture : pictures)
                add(name + "/" + fs::relative(picture, folder).generic_string(), picture);
            ++summary.camps;
        }
        // Comes last because the digests are known only after each file is added. It bypasses
        // `add`, so it neither lists nor counts itself.
        writer.addText(manifestName,
                       Json{{"format", manifestFormat},
                            {"serverVersion", CURAVEL_VERSION},
                            {"createdAt", store::isoTimestamp(std::chrono::system_clock::now())},
                            {"files", files}}
                           .dump(1));
        writer.close();
    }
    // Flushed before the rename, so that the final name is not given to data still waiting in
    // memory.
    syncFile(partial);
    fs::rename(partial, archive);
    return summary;
}

BackupSummary restoreData(const fs::path &archive, const fs::path &dataFolder)
{
    if (fs::exists(dataFolder) && !fs::is_empty(dataFolder))
        throw std::runtime_error(dataFolder.string() + " is not empty: restore only into an empty data folder");
    fs::create_directories(dataFolder);
    // Staged inside the data folder so the closing renames stay on one file system. A throw
    // removes it again, leaving the folder empty for another attempt.
    Scratch staging(dataFolder / ".restoring");

    std::map<std::string, std::pair<std::uint64_t, std::string>> found; // name → size, sha256
    std::string manifestText;
    ArchiveReader reader(archive);
    // An empty name marks the end of the archive. Sizes and digests are collected in `found` and
    // compared afterwards, so the manifest may stand anywhere among the entries.
    for (std::string name = reader.next(); !name.empty(); name = reader.next()) {
        if (name == manifestName) {
            reader.read([&](std::string_view piece) {
                // Tested before appending, which caps the text held in memory at 64 × 2^20 =
                // 67,108,864 bytes.
                if (manifestText.size() + piece.size() > (64u << 20))
                    throw std::runtime_error("the backup's manifest is too large");
                manifestText.append(piece);
            });
            continue;
        }
        // A repeated name is refused too, as it would overwrite the file already staged and
        // digested.
        if (!isBackupName(name) || found.count(name))
            throw std::runtime_error("the backup holds an unexpected entry: " + name.substr(0, 200));
        const fs::path target = staging.path / name;
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        FileDigest digest;
        std::uint64_t size = 0;
        reader.read([&](std::string_view piece) {
            digest.add(piece);
            size += piece.size();
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        });
        out.close();
        // Checked after closing, because buffered bytes may fail to reach the disk only then.
        if (!out)
            throw std::runtime_error("cannot write " + target.string());
        found[name] = {size, digest.hex()};
    }

    // With exceptions off, malformed or empty text gives a discarded value, which is not an object
    // and so is refused below.
    const Json manifest = Json::parse(manifestText, nullptr, false);
    if (!manifest.is_object() || manifest.value("format", 0) != manifestFormat || !manifest["files"].is_array())
        throw std::runtime_error("the backup has no readable manifest: it is incomplete or not a backup");
    BackupSummary summary;
    for (const Json &file : manifest["files"]) {
        const std::string name = file.value("name", "");
        const auto entry = found.find(name);
        if (entry == found.end())
            throw std::runtime_error("the backup lacks " + name.substr(0, 200));
        if (entry->second.first != file.value("size", std::uint64_t{0}) ||
            entry->second.second != file.value("sha256", ""))
            throw std::runtime_error("the backup's copy of " + name + " is damaged (its checksum differs)");
        // Erasing makes a name listed twice fail as lacking the second time, and leaves in `found`
        // just the entries the manifest does not mention.
        found.erase(entry);
        ++summary.files;
        summary.bytes += file.value("size", std::uint64_t{0});
        if (name.ends_with("/camp.sqlite")) {
            // The checksum shows only that the file equals what was archived; this shows that the
            // database itself is sound.
            const std::string check = integrity(staging.path / name);
            if (check != "ok")
                throw std::runtime_error("the backup's " + name + " fails its integrity check: " + check);
            ++summary.camps;
        }
    }
    if (!found.empty())
        throw std::runtime_error("the backup holds " + found.begin()->first + ", which its manifest does not list");

    // Only top-level entries are moved, so one rename carries the whole "camps" tree.
    for (const auto &entry : fs::directory_iterator(staging.path))
        fs::rename(entry.path(), dataFolder / entry.path().filename());
    // A backup without camps has no such folder. The files are already in place here, so a throw
    // from this point on does not take them back.
    if (fs::exists(dataFolder / "camps"))
        for (const auto &camp : fs::directory_iterator(dataFolder / "camps")) {
            const auto store = store::CampStore::open(camp.path() / "camp.sqlite");
            const audit::Check check = store->verifyAudit();
            summary.auditTrails.push_back({camp.path().filename().string(), check.entries, check.problem});
        }
    return summary;
}

} // namespace curavel::backup
