/*
 * Lists, copies and sums up a media folder. Copying and summing up walk the same sorted list of
 * relative paths, so the digest does not depend on the order in which the file system returns
 * entries. A copy ends by reading the target back, so its summary tells what was written there.
 */
#include "migrate/media_copy.h"

#include "backup/file_digest.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace curavel::migrate {

namespace fs = std::filesystem;

namespace {

// The files under `folder`, relative to it, in path order.
std::vector<fs::path> filesUnder(const fs::path &folder)
{
    std::vector<fs::path> files;
    if (!fs::exists(folder))
        return files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // Tested first because is_regular_file() follows links and would take a link to a file for
        // the file itself.
        if (entry.is_symlink())
            throw std::runtime_error("the media folder " + folder.string() + " holds a link, " + entry.path().string() +
                                     ": only plain files are copied");
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder));
    }
    std::sort(files.begin(), files.end());
    return files;
}

constexpr fs::perms folderPermissions = fs::perms::owner_all;
constexpr fs::perms filePermissions = fs::perms::owner_read | fs::perms::owner_write;

void makeFolder(const fs::path &folder)
{
    fs::create_directories(folder);
    fs::permissions(folder, folderPermissions);
}

} // namespace

MediaSummary summarizeMedia(const fs::path &folder)
{
    MediaSummary summary;
    backup::FileDigest digest;
    std::vector<char> buffer(1 << 16);
    for (const auto &file : filesUnder(folder)) {
        digest.add(file.generic_string());
        // The zero byte ends the path, so that path "a" with content "bc" and path "ab" with
        // content "c" feed the digest different bytes.
        digest.add(std::string_view("\0", 1));
        std::ifstream in(folder / file, std::ios::binary);
        // The last block is usually short and makes read() fail, so gcount() decides whether its
        // bytes still count.
        while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) {
            digest.add(std::string_view(buffer.data(), std::size_t(in.gcount())));
            summary.bytes += in.gcount();
        }
        ++summary.files;
    }
    summary.digest = digest.hex();
    return summary;
}

MediaSummary copyMedia(const fs::path &from, const fs::path &to)
{
    if (fs::exists(to))
        throw std::runtime_error("the media folder " + to.string() + " exists already");
    makeFolder(to);
    for (const auto &file : filesUnder(from)) {
        makeFolder((to / file).parent_path());
        fs::copy_file(from / file, to / file);
        fs::permissions(to / file, filePermissions);
    }
    return summarizeMedia(to);
}

} // namespace curavel::migrate
