/*
 * Stores uploaded pictures below a camp's media root and finds them again for reads. An upload
 * goes through the folder check, the signature sniff, the re-encoding and the quota before write()
 * touches the disk, so a refusal at those steps leaves no file. Reads pass the same folder check
 * plus a name check matching what write() generates.
 */
#include "media/media_files.h"

#include "crypto/random_text.h"
#include "errors/disk_full.h"
#include "media/picture_reencode.h"
#include "store/camp_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace curavel::media {

bool MediaFiles::isFolder(const std::string &folder) { return folder == "profilePicture" || folder == "documents"; }

bool MediaFiles::isFileName(const std::string &name)
{
    // The first dot must sit at index 32, so a name without a dot or with a second one among the
    // digits fails here, and the 32 characters checked below exist.
    const size_t dot = name.find('.');
    if (dot != 32 || !imageKindOfExtension(std::string_view(name).substr(dot + 1)))
        return false;
    return std::all_of(name.begin(), name.begin() + 32,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string MediaFiles::save(const std::string &folder, const std::string &upload, MediaQuota &quota)
{
    if (!isFolder(folder))
        notAcceptable("Unknown Media Folder");
    const auto kind = sniffImage(upload);
    const auto picture = kind ? reencodePicture(upload, *kind) : std::nullopt;
    if (!picture)
        notAcceptable("Only JPEG, PNG, WebP Or GIF Pictures Can Be Uploaded");
    // The re-encoded size is counted, not the upload's, and it is claimed before writing, so any
    // exception from write() has to give the same amount back.
    if (!quota.take(m_root, picture->bytes.size()))
        notAcceptable("The Camp's Space For Pictures Is Full");
    try {
        return write(folder, *picture);
    } catch (...) {
        quota.giveBack(m_root, picture->bytes.size());
        throw;
    }
}

std::string MediaFiles::write(const std::string &folder, const Picture &picture)
{
    const std::string &bytes = picture.bytes;
    // 16 random bytes give 32 hex digits, which puts the dot where isFileName() expects it.
    const std::string name = crypto::randomHex(16) + "." + picture.kind.extension;

    const std::filesystem::path directory = m_root / folder;
    std::filesystem::create_directories(directory);
    const std::filesystem::path path = directory / name;
    // O_EXCL: a name is never reused, not even by a race.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (isDiskFull(errno))
            refuseDiskFull("creating " + path.string());
        throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
    }
    size_t written = 0;
    // One call may take only part: of 10000 bytes it may write 4096, and the next call starts
    // there with 5904 left.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Kept first, because closing and removing the file can overwrite errno.
            const int error = errno;
            ::close(fd);
            std::filesystem::remove(path);
            if (isDiskFull(error))
                refuseDiskFull("writing " + path.string());
            throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
        }
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    return name;
}

std::optional<MediaFiles::Found> MediaFiles::find(const std::string &folder, const std::string &name) const
{
    if (!isFolder(folder) || !isFileName(name))
        return std::nullopt;
    const std::filesystem::path path = m_root / folder / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // Index 33 skips 32 digits and the dot; isFileName() has already accepted this extension, so
    // the optional holds a value.
    return Found{path, *imageKindOfExtension(name.substr(33))};
}

} // namespace curavel::media
