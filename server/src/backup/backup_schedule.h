#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace curavel::backup {

// Backs up a data folder every `every` into `folder` while the server serves, keeping the newest
// `keep` archives. A failed turn is logged and tried again at the next one.
class BackupSchedule
{
public:
    BackupSchedule(std::filesystem::path dataFolder, std::filesystem::path folder, std::chrono::seconds every,
                   int keep);
    ~BackupSchedule();
    BackupSchedule(const BackupSchedule &) = delete;
    BackupSchedule &operator=(const BackupSchedule &) = delete;

    // One turn: an archive named by the time (names sort by age), then the oldest beyond `keep`
    // removed. Returns the new archive.
    std::filesystem::path runOnce();

private:
    void loop();

    const std::filesystem::path m_dataFolder, m_folder;
    const std::chrono::seconds m_every;
    const int m_keep;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

// "90s", "30m", "1h", "2d" as seconds; throws on anything else.
std::chrono::seconds parseInterval(const std::string &text);

} // namespace curavel::backup
