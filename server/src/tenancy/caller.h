#pragma once

#include "store/camp_store.h"
#include "tenancy/access_level.h"

#include <cstdint>
#include <string>

namespace curavel::tenancy {

// The staff member behind a verified request. Every operation runs in `store`, the camp named by the
// verified login token, and is allowed or refused by `level`.
struct Caller
{
    std::string newDbName;
    store::CampStore &store;
    std::string staffId;
    std::string sessionId; // the login this request came with
    AccessLevel level;
    std::string staffName;
    std::string device;         // the device name its desk gave at sign-in
    std::int64_t expiresAt = 0; // when its login token ends, in seconds since 1970
};

} // namespace curavel::tenancy
