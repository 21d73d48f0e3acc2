#pragma once

#include "tenancy/access_level.h"

#include <cstdint>

namespace curavel::feed {

// The collection bits (feed/announcement.h) whose pages an access level may read: a desk hears of
// no change it could not see. A level that may read only its own account is not told of accounts.
std::uint32_t readableCollections(const tenancy::AccessLevel &level);

} // namespace curavel::feed
