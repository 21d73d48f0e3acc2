#pragma once

#include "store/camp_store.h"

namespace curavel::camp {

// The staff query `document` narrowed to the cabin accounts (those on an access level of kind
// Cabin), for the levels that list cabins without seeing the other logins.
store::Json cabinAccountsOnly(store::CampStore &store, const store::Json &document);

} // namespace curavel::camp
