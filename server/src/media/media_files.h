#pragma once

#include "media/image_kind.h"
#include "media/media_quota.h"
#include "media/picture_reencode.h"

#include <filesystem>
#include <optional>
#include <string>

namespace curavel::media {

// Pictures of one camp, in `<mediaFolder>/<folder>/<name>`. Folders are a fixed list; names are
// generated here (128 random bits + the sniffed extension), so nothing a client sends becomes a path.
class MediaFiles
{
public:
    explicit MediaFiles(std::filesystem::path mediaFolder) : m_root(std::move(mediaFolder)) {}

    static bool isFolder(const std::string &folder);
    // 32 lower-case hex digits, a dot and a known image extension.
    static bool isFileName(const std::string &name);

    // Stores an upload as a picture written again from its pixels; 406 when it is not a whole
    // picture of a known kind or the camp's pictures would outgrow `quota`. Returns the new file name.
    std::string save(const std::string &folder, const std::string &bytes, MediaQuota &quota);

    struct Found
    {
        std::filesystem::path path;
        ImageKind kind;
    };
    // The stored file for a read, or nullopt when folder/name are invalid or nothing is there.
    std::optional<Found> find(const std::string &folder, const std::string &name) const;

private:
    std::string write(const std::string &folder, const Picture &picture);

    std::filesystem::path m_root;
};

} // namespace curavel::media
