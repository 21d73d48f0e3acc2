#pragma once

#include <cstddef>
#include <string>

namespace curavel::crypto {

// `byteCount` random bytes from the system's secure generator, as lower-case hex.
std::string randomHex(std::size_t byteCount);

// A random password of `length` letters and digits (no look-alikes such as 0/O, 1/l).
std::string randomPassword(std::size_t length);

} // namespace curavel::crypto
