#pragma once

#include "auth/sessions.h"

#include <string>

namespace curavel::auth {

// Refuses with 406 "NotAcceptableError: Limited Access!" a generic insert (`targetId` empty) or
// update/soft delete of record `targetId` in `model` that the caller's access level does not allow:
// - "add_data" / "edit_data" / "delete_data" (absent = allowed);
// - staff accounts and access levels only with the "loginControls" screen;
// - Administrator levels are never changed, and only Administrators give, change or delete
//   Administrator accounts (otherwise any account with "loginControls" could make itself one);
// - nobody deletes their own account.
void checkGenericWrite(const Caller &caller, const std::string &model, const Json &useData,
                       const std::string &targetId, bool isDelete);

} // namespace curavel::auth
