/*
 * Signs accounts in and recognises their later requests. signIn passes the throttles, finds the
 * camp and the account, checks the password, adds a random session id to the account's loginToken
 * list and returns a signed token naming that id. authenticate verifies the token, gets the
 * account through the cache and looks for the id in its list, so a token works only while its
 * session is listed. logOut and endSessions shorten that list. As the list is part of the cached
 * account, written() must hear of committed account writes for an ended session to be refused.
 */
#include "auth/sessions.h"

#include "audit/audit_scope.h"
#include "auth/login_token.h"
#include "crypto/password.h"
#include "crypto/random_text.h"
#include "schema/name_key.h"
#include "store/timestamps.h"

#include <algorithm>

namespace curavel::auth {

namespace {

// Shared by the replies to malformed fields, an unknown camp, an unknown account and a wrong
// password, so the message does not tell which of them failed.
const char *const kWrongLogin = "NotAcceptableError: Wrong Contact, User Name or Password";
constexpr size_t kMaxSessionsPerAccount = 50;

Refusal invalidToken() { return Refusal(401, "Invalid Token"); }

// Throws 429 while a limiter still holds a key back. The wait is rounded up, so 1.2 s left is
// reported as 2 seconds and nobody is told to come back too early.
void refuseWhileWaiting(AttemptLimiter::Clock::duration wait)
{
    if (wait <= AttemptLimiter::Clock::duration::zero())
        return;
    const long long seconds = secondsToWait(wait);
    throw Refusal(429,
                  "NotAcceptableError: Too Many Failed Logins, Try Again In " + std::to_string(seconds) +
                      (seconds == 1 ? " Second" : " Seconds"),
                  seconds);
}

// Reads a required field; a missing, non-string, empty or overlong value gets the same refusal as
// a wrong password. Length is counted in bytes, so letters outside ASCII use up more of it.
std::string text(const Json &body, const char *key, size_t maxLength)
{
    if (!body.contains(key) || !body[key].is_string())
        throw Refusal(406, kWrongLogin);
    const std::string value = body[key];
    if (value.empty() || value.size() > maxLength)
        throw Refusal(406, kWrongLogin);
    return value;
}

std::int64_t secondsNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A hash that never matches, verified when the account does not exist so that a wrong user name
// costs as long as a wrong password.
const std::string &decoyHash()
{
    static const std::string hash = crypto::hashPassword("decoy password that no account has");
    return hash;
}

// The open sessions recorded on a stored account: objects with the session id under "sid".
Json sessionList(const Json &staff)
{
    Json sessions = Json::array();
    if (staff.contains("loginToken") && staff["loginToken"].is_array())
        for (const Json &session : staff["loginToken"])
            if (session.is_object() && session.contains("sid") && session["sid"].is_string())
                sessions.push_back(session);
    return sessions;
}

std::optional<Json> listedSession(const Json &staff, const std::string &sessionId)
{
    for (const Json &session : sessionList(staff))
        if (session["sid"] == sessionId)
            return session;
    return std::nullopt;
}

// The computer name the desk reports at sign-in, for the audit trail; shortened, as it is the
// desk's own word.
std::string deviceName(const Json &body)
{
    const Json info = body.value("deviceInfo", Json::object());
    if (!info.is_object() || !info.contains("deviceName") || !info["deviceName"].is_string())
        return "";
    return info["deviceName"].get<std::string>().substr(0, 100);
}

// Rewrites the account's session list, keeping the sessions `keep` accepts.
void keepSessions(store::CampStore &store, const std::string &staffId,
                  const std::function<bool(const std::string &)> &keep)
{
    // Reading and writing share one transaction, so that a session added by a sign-in in between
    // is not overwritten with an older list.
    store.transaction([&] {
        const auto staff = store.findRaw("AdminStaff", {{"_id", staffId}});
        if (!staff)
            return;
        Json kept = Json::array();
        for (const Json &session : sessionList(*staff))
            if (keep(session["sid"]))
                kept.push_back(session);
        store.updateRaw("AdminStaff", staffId, {{"loginToken", kept}});
    });
}

} // namespace

// At one desk the third failure for an account brings a wait of 2 s, the fourth 4 s, and from the
// eighth on a full minute; more than 15 minutes without a further failure start it afresh.
Sessions::Sessions(tenancy::CampRegistry &registry, store::SharedState &state, const SigningKey &key,
                   std::chrono::seconds lifetime)
    : m_registry(registry),
      m_key(key),
      m_lifetime(lifetime),
      m_byAccountAtAddress(state, "login at desk", 3, std::chrono::seconds(2), std::chrono::minutes(1),
                           std::chrono::minutes(15)),
      m_byAddress(state, "login at address", 20, std::chrono::seconds(1), std::chrono::seconds(30),
                  std::chrono::minutes(15)),
      m_byAccount(state, "login to account", 20, std::chrono::seconds(2), std::chrono::minutes(1),
                  std::chrono::minutes(10))
{}

std::string Sessions::accountKey(const std::string &newDbName, const std::string &staffId)
{
    // The space after the camp name ends it: the prefix "account camp1 " does not match the keys
    // of camp10. accountsPastCeiling relies on this and cuts the prefix off to get the id.
    return "account " + newDbName + " " + staffId;
}

std::vector<std::string> Sessions::accountsPastCeiling(const std::string &newDbName)
{
    const std::string prefix = accountKey(newDbName, "");
    std::vector<std::string> staffIds;
    for (const std::string &key : m_byAccount.heldKeys(prefix))
        staffIds.push_back(key.substr(prefix.size()));
    return staffIds;
}

std::optional<Json> Sessions::findAccount(store::CampStore &store, const std::string &userName)
{
    // The key's unique index leaves at most one active account.
    for (Json &staff : store.findAllRaw("AdminStaff", {{"userNameKey", schema::nameKey(userName)}, {"status", 1}})) {
        // An account whose level is missing or has status 0 counts as no account, as it does in
        // authenticate.
        const auto level = store.findRaw("AccessLevel", {{"_id", staff.value("accessLevel", "")}});
        if (level && level->value("status", 0) != 0)
            return std::move(staff);
    }
    return std::nullopt;
}

std::string Sessions::signIn(const Json &body, const std::string &remoteAddress)
{
    if (!body.is_object() || body.value("loginType", "") != "Admin")
        notAcceptable("Unknown Login Type");
    const std::string countryCode = text(body, "countryCode", 4);
    const std::string contact = text(body, "regContact", 15);
    const std::string userName = text(body, "loginUserName", 64);
    const std::string password = text(body, "loginPassword", 256);

    const std::string addressKey = "address " + remoteAddress;
    const std::string deskKey =
        "account " + countryCode + " " + contact + " " + schema::nameKey(userName) + " at " + remoteAddress;
    // Asked before the account lookup and the hashing, so an attempt that must wait costs neither.
    // The longer of the two waits counts.
    refuseWhileWaiting(std::max(m_byAccountAtAddress.wait(deskKey), m_byAddress.wait(addressKey)));

    // A camp that does not exist is answered from the registry in memory, without hashing: whether
    // a contact has a camp is no secret (sign-up tells), and a flood of unknown camps costs nothing.
    const auto newDbName = m_registry.findByContact(countryCode, contact);
    if (!newDbName) {
        m_byAddress.count(addressKey);
        throw Refusal(406, kWrongLogin);
    }
    store::CampStore &store = m_registry.store(*newDbName);
    const std::optional<Json> staff = findAccount(store, userName);
    const std::string staffId = staff ? staff->value("_id", "") : "";
    // Guesses spread over many addresses still meet the account's own ceiling.
    const std::string accountKey = Sessions::accountKey(*newDbName, staffId);
    // This wait needs the account's id, so it comes after the lookup, but still before the costly
    // password check.
    if (staff)
        refuseWhileWaiting(m_byAccount.wait(accountKey));
    const bool passwordMatches =
        crypto::verifyPassword(password, staff ? staff->value("staffPassword", "") : decoyHash());
    const std::string device = deviceName(body);
    // Lives to the end of signIn, so the failed-login event and the session update are both made
    // under this actor. The action is taken from the outer scope, which is still the innermost
    // while the arguments are evaluated.
    const audit::Scope actor(
        {staffId, staff ? staff->value("staffName", "") : "", device, remoteAddress, audit::Scope::current().action});
    if (!staff || !passwordMatches) {
        m_byAddress.count(addressKey);
        m_byAccountAtAddress.count(deskKey);
        if (staff)
            m_byAccount.count(accountKey);
        // What was typed is not kept: a password typed into the wrong box must not reach the trail.
        store.recordEvent("failedLogin", "AdminStaff", staffId,
                          {{"reason", staff ? "wrong password" : "no such active account"}});
        throw Refusal(406, kWrongLogin);
    }
    // Only the desk's count is cleared. The address's count stays, so that signing in to one
    // account does not wipe out failures made on others.
    m_byAccountAtAddress.clear(deskKey);

    const std::string sessionId = crypto::randomHex(16);
    store.transaction([&] {
        // Read again inside the transaction: the copy in staff predates the password check, and
        // writing its list back would lose sessions opened, or revive sessions ended, since then.
        const auto current = store.findRaw("AdminStaff", {{"_id", staffId}});
        Json sessions = current ? sessionList(*current) : Json::array();
        sessions.push_back({{"sid", sessionId},
                            {"createdAt", store::isoTimestamp(std::chrono::system_clock::now())},
                            {"device", device}});
        // New sessions go to the end, so the oldest are dropped: with 51 in the list the first is
        // removed, and the token naming it stops working.
        if (sessions.size() > kMaxSessionsPerAccount)
            sessions.erase(sessions.begin(), sessions.end() - kMaxSessionsPerAccount);
        store.updateRaw("AdminStaff", staffId, {{"loginToken", sessions}});
    });
    // Signed only after the session is stored, so that the token handed out names a listed
    // session.
    const std::int64_t now = secondsNow();
    return signLoginToken({staffId, *newDbName, sessionId, now, now + m_lifetime.count()}, m_key);
}

tenancy::Caller Sessions::authenticate(const std::string &authorizationHeader)
{
    const std::string prefix = "Bearer ";
    if (authorizationHeader.compare(0, prefix.size(), prefix) != 0)
        throw invalidToken();
    const auto claims = verifyLoginToken(authorizationHeader.substr(prefix.size()), m_key, secondsNow());
    if (!claims || !tenancy::CampRegistry::isSafeName(claims->newDbName) || !m_registry.isRegistered(claims->newDbName))
        throw invalidToken();
    store::CampStore &store = m_registry.store(claims->newDbName);
    // Only an active account of an active level is kept; its sessions are checked at every request.
    const auto account =
        m_accounts.find(claims->newDbName, claims->staffId, [&]() -> std::optional<AccountCache::Account> {
            // Runs only when the cache holds no such account. Returning nullopt keeps nothing, so
            // an inactive account is looked up anew at each request.
            auto staff = store.findRaw("AdminStaff", {{"_id", claims->staffId}});
            if (!staff || staff->value("status", 0) != 1)
                return std::nullopt;
            const auto level = store.findRaw("AccessLevel", {{"_id", staff->value("accessLevel", "")}});
            if (!level || level->value("status", 0) == 0)
                return std::nullopt;
            return AccountCache::Account{std::move(*staff), tenancy::AccessLevel::fromStored(*level)};
        });
    const auto session = account ? listedSession(account->staff, claims->sessionId) : std::nullopt;
    if (!session)
        throw invalidToken();
    return {claims->newDbName,
            store,
            account->staff.value("_id", ""),
            claims->sessionId,
            account->level,
            account->staff.value("staffName", ""),
            session->value("device", ""),
            claims->expiresAt};
}

void Sessions::logOut(const tenancy::Caller &caller)
{
    keepSessions(caller.store, caller.staffId,
                 [&](const std::string &sessionId) { return sessionId != caller.sessionId; });
}

void Sessions::endSessions(store::CampStore &store, const std::string &staffId, const std::string &keepSessionId)
{
    // The test for an empty keepSessionId makes "" end everything, even an entry whose sid is
    // itself empty.
    keepSessions(store, staffId,
                 [&](const std::string &sessionId) { return !keepSessionId.empty() && sessionId == keepSessionId; });
}

} // namespace curavel::auth
