/*
 * Registers the login, logout and sign-up endpoints, each a thin handler that passes the call on
 * and wraps the result in a Reply. The handlers keep references to the sessions and the sign-up
 * desk, so both must outlive the table.
 */
#include "http/entry_endpoints.h"

#include "camp/endpoint_names.h"

namespace curavel::http {

void addEntryEndpoints(EndpointTable &table, auth::Sessions &sessions, camp::SignUpDesk &signUp)
{
    table["entry/signIn"] = publicPost([&sessions](const ApiRequest &call) {
        return Reply{sessions.signIn(call.body, call.remoteAddress), "Login Successfully"};
    });
    // Set only after the assignment above, which replaces the whole entry and would drop the flag.
    table["entry/signIn"].hashesPassword = true;
    // `skipMiddleWare` in the body changes nothing: a logout needs a valid login like every call.
    addNamed(table, camp::endpoint::logOut, Body::JsonObject,
             [&sessions](const tenancy::Caller &caller, const ApiRequest &) {
                 sessions.logOut(caller);
                 return Reply{nullptr, "Logout Successfully"};
             });
    table["entry/createOtp"] = publicPost([&signUp](const ApiRequest &call) {
        return Reply{signUp.createOtp(call.body, call.remoteAddress), "OTP Sent Successfully"};
    });
    table["entry/signUp"] = publicPost([&signUp](const ApiRequest &call) {
        // The returned text becomes the reply's message and the data stays null.
        return Reply{nullptr, signUp.signUp(call.body)};
    });
    table["entry/signUp"].hashesPassword = true;
}

} // namespace curavel::http
