/*
 * Runs backups on a thread of its own and prunes old archives. The constructor starts the thread,
 * which sleeps for one interval, makes a backup and sleeps again until the destructor sets the
 * stop flag. The mutex guards that flag and is not held during a backup.
 */
#include "backup/backup_schedule.h"

#include "backup/camp_backup.h"
#include "store/timestamps.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

namespace curavel::backup {

namespace {

constexpr std::string_view prefix = "curavel-backup-";
constexpr std::string_view suffix = ".tar.gz";

} // namespace

// At least one archive is kept: with 0, runOnce() would delete the one it has just written.
BackupSchedule::BackupSchedule(std::filesystem::path dataFolder, std::filesystem::path folder,
                               std::chrono::seconds every, int keep)
    : m_dataFolder(std::move(dataFolder)), m_folder(std::move(folder)), m_every(every), m_keep(std::max(keep, 1))
{
    std::filesystem::create_directories(m_folder);
    m_thread = std::thread([this] { loop(); });
}

BackupSchedule::~BackupSchedule()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Waits for a backup that is under way to end.
    m_thread.join();
}

std::filesystem::path BackupSchedule::runOnce()
{
    std::string stamp = store::isoTimestamp(std::chrono::system_clock::now());
    std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
    const std::filesystem::path archive = m_folder / (std::string(prefix) + stamp + std::string(suffix));
    backupData(m_dataFolder, archive);

    std::set<std::filesystem::path> archives;
    for (const auto &entry : std::filesystem::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with(prefix) && name.ends_with(suffix))
            archives.insert(entry.path());
    }
    // The set is sorted by name, oldest first: with 5 archives and a `keep` of 3, the first two
    // go. Files with other names are neither counted nor removed.
    for (auto old = archives.begin(); archives.size() > static_cast<std::size_t>(m_keep); old = archives.erase(old))
        std::filesystem::remove(*old);
    return archive;
}

void BackupSchedule::loop()
{
    std::unique_lock lock(m_mutex);
    // False means the interval passed without a stop, so the first backup comes one interval after
    // the start, not at once.
    while (!m_wake.wait_for(lock, m_every, [this] { return m_stopping; })) {
        lock.unlock();
        try {
            const auto archive = runOnce();
            std::fprintf(stderr, "backup written: %s\n", archive.c_str());
        } catch (const std::exception &error) {
            std::fprintf(stderr, "backup failed, trying again in %llds: %s\n", static_cast<long long>(m_every.count()),
                         error.what());
        }
        lock.lock();
    }
}

std::chrono::seconds parseInterval(const std::string &text)
{
    std::size_t used = 0;
    long long count = 0;
    try {
        count = std::stoll(text, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    // "2d" gives count 2, unit "d" and 172800 seconds; "1.5h" stops at the dot, leaves the unit
    // ".5h" and is refused.
    const std::string unit = text.substr(used);
    const long long scale = unit == "s" ? 1 : unit == "m" ? 60 : unit == "h" ? 3600 : unit == "d" ? 86400 : 0;
    if (used == 0 || count <= 0 || scale == 0)
        throw std::runtime_error("an interval is a number and s, m, h or d (e.g. 1h), not \"" + text + "\"");
    return std::chrono::seconds(count * scale);
}

} // namespace curavel::backup
