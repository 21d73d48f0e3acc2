/*
 * Keeps a running byte total per media folder and admits or refuses new bytes against one limit.
 * The first take() for a folder sums the files on disk, and later calls only adjust that number,
 * so take() has to run before the new file is written or its bytes would count twice.
 */
#include "media/media_quota.h"

namespace curavel::media {

namespace {

// A folder that cannot be opened, such as one not made yet, counts as 0.
std::uint64_t bytesUnder(const std::filesystem::path &folder)
{
    std::uint64_t total = 0;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        std::error_code sizeError;
        if (entry->is_regular_file(sizeError))
            total += entry->file_size(sizeError);
    }
    return total;
}

} // namespace

bool MediaQuota::take(const std::filesystem::path &mediaFolder, std::uint64_t bytes)
{
    // Checking and adding under one lock stops two uploads from both claiming the last free bytes.
    const std::lock_guard lock(m_mutex);
    auto used = m_used.find(mediaFolder);
    if (used == m_used.end())
        used = m_used.emplace(mediaFolder, bytesUnder(mediaFolder)).first;
    if (used->second + bytes > m_limit)
        return false;
    used->second += bytes;
    return true;
}

void MediaQuota::giveBack(const std::filesystem::path &mediaFolder, std::uint64_t bytes)
{
    const std::lock_guard lock(m_mutex);
    // Giving back 8 when 5 are counted leaves 0; the unsigned total would otherwise wrap round.
    if (auto used = m_used.find(mediaFolder); used != m_used.end())
        used->second -= std::min(used->second, bytes);
}

} // namespace curavel::media
