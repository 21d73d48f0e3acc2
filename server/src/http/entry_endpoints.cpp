#include "http/entry_endpoints.h"

namespace curavel::http {

void addEntryEndpoints(EndpointTable &table, auth::Sessions &sessions, camp::SignUpDesk &signUp)
{
    table["entry/signIn"] = postJson(Access::Public, [&sessions](ApiCall &call) {
        return Reply{sessions.signIn(call.body, call.request.remote_addr), "Login Successfully"};
    });
    // `skipMiddleWare` in the body changes nothing: a logout needs a valid login like every call.
    table["entry/logOut"] = postJson(Access::LoggedIn, [&sessions](ApiCall &call) {
        sessions.logOut(call.who());
        return Reply{nullptr, "Logout Successfully"};
    });
    table["entry/createOtp"] = postJson(Access::Public, [&signUp](ApiCall &call) {
        return Reply{signUp.createOtp(call.body, call.request.remote_addr), "OTP Sent Successfully"};
    });
    table["entry/signUp"] = postJson(Access::Public, [&signUp](ApiCall &call) {
        return Reply{nullptr, signUp.signUp(call.body)};
    });
}

} // namespace curavel::http
