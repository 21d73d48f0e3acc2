#pragma once

#include "camp/outcome.h"
#include "camp/record_operations.h"
#include "tenancy/caller.h"

#include <string>
#include <vector>

namespace curavel::camp {

// The camp's administrators learn from the camp configuration they read at every load which accounts
// failed to sign in so often, from wherever, that they take sign-ins only after a delay: someone may
// be guessing their passwords.

// Whether the reply to `query` tells `caller` of them: the camp configuration read on an
// Administrator level.
bool tellsSignInCeiling(const tenancy::Caller &caller, const RecordQuery &query);

// Adds `signInCeiling` to the configuration record of `outcome`: the name and user name of each
// still active account in `staffIds`, in that order.
void addSignInCeiling(Outcome &outcome, store::CampStore &store, const std::vector<std::string> &staffIds);

} // namespace curavel::camp
