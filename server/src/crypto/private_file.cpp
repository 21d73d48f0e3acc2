/*
 * Replaces a file as a whole by filling a temporary file beside it and renaming that over the
 * target, and reads such a file back in one piece. Failures are thrown with the file's name and
 * the system's error text.
 */
#include "crypto/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace curavel::crypto {

namespace {
std::runtime_error fileError(const std::string &what, const std::filesystem::path &file)
{
    return std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}
} // namespace

void writePrivateFile(const std::filesystem::path &file, const std::string &content)
{
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fileError("cannot create", temporary);
    ::fchmod(fd, 0600); // in case the temporary file already existed with wider rights
    // One write may take fewer bytes than asked for, so the loop goes on from where the last one
    // stopped; a call interrupted by a signal is simply repeated.
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            throw fileError("cannot write", temporary);
        }
        written += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename, or a crash could leave the final name
    // pointing at an incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        throw fileError("cannot write", temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        throw fileError("cannot replace", file);
}

std::string readPrivateFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw fileError("cannot read", file);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace curavel::crypto
