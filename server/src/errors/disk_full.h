#pragma once

#include <string>

namespace curavel {

// Refuses a write the disk has no room for with 507 "The Camp Server's Disk Is Full": the desk learns
// what is wrong (and reads go on), nothing is half written. The operator's log gets one line a
// minute at most, naming what failed, however many writes are refused.
[[noreturn]] void refuseDiskFull(const std::string &doing);

// Whether a system error number means the disk (or the user's quota on it) is full.
bool isDiskFull(int error);

} // namespace curavel
