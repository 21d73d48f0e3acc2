#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

namespace curavel::media {

// The bytes of pictures each camp may keep, so one camp (or one account) cannot fill the disk that
// every camp's records live on. A camp's use is counted from its media folder once, then kept up to
// date by the uploads of this process.
class MediaQuota
{
public:
    explicit MediaQuota(std::uint64_t bytesPerCamp) : m_limit(bytesPerCamp) {}

    // Counts `bytes` against the camp whose pictures are under `mediaFolder`; false, counting
    // nothing, when they do not fit.
    bool take(const std::filesystem::path &mediaFolder, std::uint64_t bytes);
    // Gives back what take() counted for a picture that was not stored after all.
    void giveBack(const std::filesystem::path &mediaFolder, std::uint64_t bytes);

private:
    std::mutex m_mutex;
    const std::uint64_t m_limit;
    std::map<std::filesystem::path, std::uint64_t> m_used;
};

} // namespace curavel::media
