#pragma once

#include <chrono>
#include <string>

namespace curavel::store {

// Record identifiers: 24 lower-case hex digits whose first 8 are the creation time in seconds
// since 1970 UTC (clients derive a record's creation date from them), followed by 16 random digits.
std::string newObjectId(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// True for exactly 24 hex digits; anything else can never name a stored record.
bool isObjectId(const std::string &text);

} // namespace curavel::store
