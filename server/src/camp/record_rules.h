#pragma once

#include "tenancy/caller.h"

#include <functional>
#include <string>

namespace curavel::camp {

// Rules about particular records that pages and activities cannot express, checked before a client
// changes `model` (record `targetId`, "" on insert) with `useData`. Refused with 406
// "NotAcceptableError: Limited Access!" unless said otherwise:
// - Administrator levels are never changed, and only Administrators give, change or delete
//   Administrator accounts (otherwise any account with "loginControls" could make itself one);
// - nobody deletes their own account;
// - a prescriber's name changes only when the camp allows it ("prescriberNameEditable").
void checkRecordRules(const tenancy::Caller &caller, const std::string &model, const std::string &targetId,
                      const store::Json &useData, bool isDelete);

// Runs `write`, a client's change of `model`, inside the caller's transaction, and refuses it (406
// "A Camp Needs At Least One Administrator") when it has left a camp that had an active account on
// an Administrator level without one: otherwise nobody could open the login controls again. Judged
// on the outcome, so that a demotion, a deletion or any other way there is caught alike.
void keepingAnAdministrator(const tenancy::Caller &caller, const std::string &model,
                            const std::function<void()> &write);

// Whether the rules of `model` read other records (and so must run in the write's transaction).
bool rulesReadRecords(const std::string &model);

} // namespace curavel::camp
