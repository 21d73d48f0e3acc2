/*
 * Builds record ids from a time and random bytes, and checks whether a text has the form of an id.
 */
#include "store/object_id.h"

#include <sodium.h>

#include <cstdio>
#include <stdexcept>

namespace curavel::store {

std::string newObjectId(std::chrono::system_clock::time_point now)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    // Holds 24 digits and the closing zero. Each pair's zero is overwritten by the next pair, so
    // the order matters; the last pair fills positions 22 and 23.
    char text[25];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(seconds));
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 8 + 2 * i, 3, "%02x", random[i]);
    return std::string(text, 24);
}

bool isObjectId(const std::string &text)
{
    if (text.size() != 24)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace curavel::store
