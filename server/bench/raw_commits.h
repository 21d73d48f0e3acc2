#pragma once

#include <filesystem>

namespace curavel::bench {

// Durable single-row commits per second on a fresh database file in `folder`, with the server's
// settings (WAL, synchronous FULL): the disk's own pace, beside which the server's writes are read.
double rawCommitsPerSecond(const std::filesystem::path &folder, int commits);

} // namespace curavel::bench
