#pragma once

#include "auth/sessions.h"
#include "camp/sign_up_desk.h"
#include "http/api_call.h"

namespace curavel::http {

// entry/signIn, entry/logOut, entry/createOtp, entry/signUp.
void addEntryEndpoints(EndpointTable &table, auth::Sessions &sessions, camp::SignUpDesk &signUp);

} // namespace curavel::http
