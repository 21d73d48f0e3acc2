#pragma once

#include "camp/caller.h"

#include <string>

namespace curavel::camp {

// Rules about particular records that pages and activities cannot express, checked before a client
// changes `model` (record `targetId`, "" on insert) with `useData`. Refused with 406
// "NotAcceptableError: Limited Access!" unless said otherwise:
// - Administrator levels are never changed, and only Administrators give, change or delete
//   Administrator accounts (otherwise any account with "loginControls" could make itself one);
// - nobody deletes their own account;
// - a prescriber's name changes only when the camp allows it ("prescriberNameEditable").
void checkRecordRules(const Caller &caller, const std::string &model, const std::string &targetId, const Json &useData,
                      bool isDelete);

} // namespace curavel::camp
