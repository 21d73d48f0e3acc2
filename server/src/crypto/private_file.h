#pragma once

#include <filesystem>
#include <string>

namespace curavel::crypto {

// Writes `content` to `file` atomically (temporary file + rename) with mode 0600, so secrets are
// never readable by other users, not even for a moment.
void writePrivateFile(const std::filesystem::path &file, const std::string &content);

// The whole content of `file`; throws with the file name when it cannot be read.
std::string readPrivateFile(const std::filesystem::path &file);

} // namespace curavel::crypto
