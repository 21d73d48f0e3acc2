#pragma once

#include "tenancy/camp_registry.h"

#include <string>

namespace curavel::camp {

struct DemoLogin
{
    std::string regContact;
    std::string loginUserName;
    std::string loginPassword;
};

// Creates the demo camp once: realistic configuration, catalogues, cabins with prescribers, access
// levels of every kind, staff accounts and patients at every stage. Later calls change nothing and
// return the same login. The password is `passwordIfNew` on the first run (a random one when
// empty) and is kept in `<data folder>/demo-password` (0600) from then on.
DemoLogin ensureDemoCamp(tenancy::CampRegistry &registry, const std::string &passwordIfNew = "");

} // namespace curavel::camp
