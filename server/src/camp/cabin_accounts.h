#pragma once

#include "camp/caller.h"

namespace curavel::camp {

// The staff query `document` narrowed to the cabin accounts (those on an access level of kind
// Cabin), for the levels that list cabins without seeing the other logins.
Json cabinAccountsOnly(store::CampStore &store, const Json &document);

} // namespace curavel::camp
