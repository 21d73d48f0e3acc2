#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace curavel::migrate {

// What a camp's media folder holds: its files, their bytes, and one SHA-256 over every file's path
// (relative to the folder) and content, in path order.
struct MediaSummary
{
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    std::string digest;
    bool operator==(const MediaSummary &) const = default;
};

MediaSummary summarizeMedia(const std::filesystem::path &folder);

// Copies the media folder `from` (which may be missing: a camp without pictures) to `to`, which must
// not exist yet; folders are made 0700 and files 0600, the server's own. Returns what `to` holds.
MediaSummary copyMedia(const std::filesystem::path &from, const std::filesystem::path &to);

} // namespace curavel::migrate
