#pragma once

#include "auth/account_cache.h"
#include "auth/attempt_limiter.h"
#include "auth/signing_key.h"
#include "tenancy/caller.h"
#include "tenancy/camp_registry.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace curavel::auth {

using Json = store::Json;

// Logins: a session is a random id listed in the account's `loginToken` and named by the token's
// `sid` claim, so deleting it from the list (logout, "Remove All Logins", password change, account
// deletion) ends the session at once.
class Sessions
{
public:
    Sessions(tenancy::CampRegistry &registry, store::SharedState &state, const SigningKey &key,
             std::chrono::seconds lifetime);

    // entry/signIn: the login token, or 406 "Wrong Contact, User Name or Password" / 429. The user
    // name is matched by its name key (schema/name_key.h): "Admin" is "admin", "3" is "03".
    std::string signIn(const Json &body, const std::string &remoteAddress);
    // The caller of a request from its authorization header; 401 "Invalid Token" for anything else.
    tenancy::Caller authenticate(const std::string &authorizationHeader);
    void logOut(const tenancy::Caller &caller);
    // What a committed write of a camp changed, this instance's or another's; and that writes went
    // unannounced. The accounts kept for authenticate are dropped when they may have changed.
    void written(const std::string &newDbName, const store::CommittedWrites &writes)
    {
        m_accounts.written(newDbName, writes);
    }
    void forgetAccounts() { m_accounts.forgetEverything(); }
    // The ids of the camp's accounts that failed to sign in so often, from wherever, that they take
    // sign-ins only after a delay.
    std::vector<std::string> accountsPastCeiling(const std::string &newDbName);

    // Ends every session of `staffId` except `keepSessionId` ("" ends all).
    static void endSessions(store::CampStore &store, const std::string &staffId, const std::string &keepSessionId);

private:
    static std::string accountKey(const std::string &newDbName, const std::string &staffId);
    std::optional<Json> findAccount(store::CampStore &store, const std::string &userName);

    tenancy::CampRegistry &m_registry;
    SigningKey m_key;
    std::chrono::seconds m_lifetime;
    // Failed logins slow down the desk that makes them (the account at that address), and an address
    // as a whole; the right password from another desk still signs in. Past a ceiling of failures
    // from anywhere (guesses spread over many addresses), the account itself takes sign-ins only
    // after a growing delay, whoever makes them.
    AttemptLimiter m_byAccountAtAddress;
    AttemptLimiter m_byAddress;
    AttemptLimiter m_byAccount;
    AccountCache m_accounts;
};

} // namespace curavel::auth
