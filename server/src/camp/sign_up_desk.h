#pragma once

#include "auth/attempt_limiter.h"
#include "tenancy/camp_registry.h"

#include <nlohmann/json.hpp>

#include <string>

namespace curavel::camp {

// Camp registration over the API (entry/createOtp, entry/signUp), off unless the server enables it.
// The client never sends a code, a user name or a password, so possession of the master contact is
// proven by delivering the first administrator's login by SMS to that number only.
class SignUpDesk
{
public:
    SignUpDesk(tenancy::CampRegistry &registry, store::SharedState &state, bool enabled);

    // entry/createOtp: a single-use sign-up ticket for the number, valid 10 minutes: {"_id": ticket}.
    nlohmann::ordered_json createOtp(const nlohmann::ordered_json &body, const std::string &remoteAddress);
    // entry/signUp: creates the camp and queues the login SMS; returns the message for the user.
    std::string signUp(const nlohmann::ordered_json &body);

private:
    void requireOpen() const;

    tenancy::CampRegistry &m_registry;
    bool m_enabled;
    store::SharedState &m_state;     // the open tickets
    auth::AttemptLimiter m_requests; // tickets per number and per address
};

} // namespace curavel::camp
