// Logins over HTTP: sign-in, logout, and every way a token stops being valid.
#include "auth/login_token.h"
#include "camp/new_camp.h"
#include "crypto/private_file.h"
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace curavel;
using namespace curavel::testing;

namespace {

// The same text is expected for a wrong password, an unknown user name, a wrong contact and an
// empty password, so the reply never tells a caller which of them was wrong.
const char *const kWrongLogin = "NotAcceptableError: Wrong Contact, User Name or Password";

// Looks a staff record up by id alone. The query names no camp: that comes from the token sent
// with it, which is what AnotherCampsTokenSeesOnlyItsOwnCamp relies on.
Json staffQuery(const std::string &id) { return {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", id}}}}; }

// GoogleTest builds a new fixture object for each test, so each one starts its own server. The
// tests need that, because they delete staff, change passwords and use up failed attempts.
class LoginTest : public ::testing::Test
{
protected:
    TestCampServer server;

    // A call every logged-in member may make: their own staff record.
    int ownRecordStatus(const std::string &token)
    {
        // The id is read from the token's own claims, so the token must still parse, but it need
        // not be accepted any more. The status then tells whether the session lives: 200 while it
        // does, 401 once it has ended.
        return server.post("common/getOne", staffQuery(tokenClaims(token)["_id"]), token).status;
    }

    std::string staffId(const std::string &userName)
    {
        // The user must exist in the demo camp, as the result is dereferenced at once. A record
        // without an id would give an empty string.
        return server.demoStore().findRaw("AdminStaff", {{"staffContact", userName}})->value("_id", "");
    }
};

TEST_F(LoginTest, RightCredentialsGiveASignedTokenNamingStaffAndCamp)
{
    const Answer answer = server.signIn(server.demo().loginUserName, server.demo().loginPassword);
    ASSERT_EQ(answer.status, 200) << answer.raw;
    const std::string token = answer.body["data"];
    const Json claims = tokenClaims(token);
    EXPECT_EQ(claims["_id"], staffId("admin"));
    EXPECT_EQ(claims["newDbName"], server.demoCampName());
    // Both times are read as numbers, so this compares values and not text. A token that expires
    // the second it was issued would fail.
    EXPECT_GT(claims["exp"].get<long long>(), claims["iat"].get<long long>());

    // Using the token on a real call shows that the server accepts what it has just signed, which
    // the claims alone cannot show.
    const Answer own = server.post("common/getOne", staffQuery(claims["_id"]), token);
    ASSERT_EQ(own.status, 200) << own.raw;
    EXPECT_EQ(own.body["data"]["staffContact"], "admin");
    // The field has to be present and empty: a missing field would read as null and not equal "".
    // A member's own record thus comes back without the stored password.
    EXPECT_EQ(own.body["data"]["staffPassword"], "");
    EXPECT_EQ(own.body["data"]["accessLevel"]["accessName"], "Administrator");
}

TEST_F(LoginTest, WrongCredentialsAreRefusedWithoutTheLogoutMessage)
{
    const std::string password = server.demo().loginPassword;
    struct Case
    {
        const char *userName;
        std::string password;
        const char *contact;
    };
    // Each row changes one thing in credentials that otherwise work. The four failures come from
    // one desk and must all get 406, so they have to stay below the count at which that desk is
    // slowed; more rows could turn the last answers into 429.
    for (const Case &c : {Case{"admin", "wrong password", "9876543210"}, Case{"nobody", password, "9876543210"},
                          Case{"admin", password, "9000000000"}, Case{"admin", "", "9876543210"}}) {
        const Answer answer = server.signIn(c.userName, c.password, c.contact);
        // 406 keeps a failed sign-in apart from the 401 "Invalid Token" that an ended session
        // gets.
        EXPECT_EQ(answer.status, 406) << c.userName << " / " << c.contact;
        EXPECT_EQ(answer.body["message"], kWrongLogin);
    }
}

TEST_F(LoginTest, UserNamesMatchInAnyLetterCaseAndDigitsByValueAsTheStaffFormPadsThem)
{
    // The demo cabin "01" logs in as "1" too, the administrator as "Admin".
    for (const char *userName : {"01", "1", "Admin", "ADMIN"})
        EXPECT_EQ(server.signIn(userName, TestCampServer::kDemoPassword).status, 200) << userName;
    // Matching covers the whole name: "11" is not 1 by value, "admin1" is longer than a real name
    // and "admi" is only the start of one.
    for (const char *userName : {"11", "admin1", "admi"})
        EXPECT_EQ(server.signIn(userName, TestCampServer::kDemoPassword).status, 406) << userName;
}

// Guessing slows down the desk that guesses, and locks nobody out: the right password from another
// desk of the hall (another address) still signs in at once.
TEST_F(LoginTest, RepeatedFailuresSlowThatDeskOnly)
{
    Answer answer;
    // Stops at the first 429, so the exact number of free attempts stays open: the test only asks
    // that ten guesses are enough to reach the slowdown.
    for (int i = 0; i < 10 && answer.status != 429; ++i)
        answer = server.signIn("admin", "guess " + std::to_string(i));
    ASSERT_EQ(answer.status, 429);
    // The right password does not lift the delay. While it runs, the desk gets 429 whatever it
    // sends.
    const Answer slowed = server.signIn("admin", server.demo().loginPassword);
    EXPECT_EQ(slowed.status, 429);
    // The seconds in the message must be those of this same answer's Retry-After header. Comparing
    // only the start leaves the ending open, so "Second" and "Seconds" both pass.
    EXPECT_TRUE(slowed.body["message"].get<std::string>().starts_with(
        "NotAcceptableError: Too Many Failed Logins, Try Again In " + slowed.header("Retry-After") + " Second"))
        << slowed.raw;
    // A wait of 0 would invite an immediate retry. atoi also gives 0 for text that is no number,
    // so an empty header fails here too.
    EXPECT_GE(std::atoi(slowed.header("Retry-After").c_str()), 1);

    HttpClient otherDesk(server.port(), {.localAddress = "127.0.0.2"});
    const Json body = {{"deviceInfo", {{"deviceName", "desk 2"}}},
                       {"loginType", "Admin"},
                       {"countryCode", "91"},
                       {"regContact", "9876543210"},
                       {"loginUserName", "admin"},
                       {"loginPassword", server.demo().loginPassword}};
    const Answer fromOtherDesk = otherDesk.post("/curavel/_api/entry/signIn", body.dump());
    EXPECT_EQ(fromOtherDesk.status, 200) << fromOtherDesk.raw;
}

// Guesses spread over many addresses, none slowed on its own, meet the account's ceiling: past it the
// account takes sign-ins only after a delay, from any desk, while the camp's other accounts sign in.
TEST_F(LoginTest, FailuresFromManyAddressesMeetTheAccountsCeiling)
{
    // Opens a new connection bound to `address` for each call, so the server sees every attempt
    // come from the desk the caller picks.
    const auto signInFrom = [&](const std::string &address, const std::string &userName, const std::string &password) {
        const Json body = {{"loginType", "Admin"},
                           {"countryCode", "91"},
                           {"regContact", "9876543210"},
                           {"loginUserName", userName},
                           {"loginPassword", password}};
        return HttpClient(server.port(), {.localAddress = address}).post("/curavel/_api/entry/signIn", body.dump());
    };
    int failures = 0;
    Answer answer;
    for (; failures < 30 && answer.status != 429; ++failures)
        answer = signInFrom("127.0.1." + std::to_string(failures + 1), "admin", "guess " + std::to_string(failures));
    EXPECT_EQ(failures, 21) << "20 failures from anywhere, then the ceiling";
    ASSERT_EQ(answer.status, 429) << answer.raw;

    // This address has not been used before, so the 429 can only come from the account's own
    // count.
    const Answer rightPassword = signInFrom("127.0.1.200", "admin", server.demo().loginPassword);
    EXPECT_EQ(rightPassword.status, 429) << rightPassword.raw;
    EXPECT_GE(std::atoi(rightPassword.header("Retry-After").c_str()), 1);
    EXPECT_EQ(signInFrom("127.0.1.201", "1", TestCampServer::kDemoPassword).status, 200) << "another account";
}

// The camp configuration, read at every load of a desk, tells the camp's administrators (and no one
// else) which accounts are past the ceiling.
TEST_F(LoginTest, AdministratorsReadWhichAccountsArePastTheCeiling)
{
    const Json configuration = {{"useModel", "BusinessInfo"}, {"useWhere", {{"status", 1}}}};
    // Gives null when the answer has no signInCeiling and an array when it has one, so "not told"
    // and "no account is held" stay distinct.
    const auto heldAccounts = [&](const std::string &token) {
        const Answer answer = server.post("common/getOne", configuration, token);
        EXPECT_EQ(answer.status, 200) << answer.raw;
        return answer.body["data"].value("signInCeiling", Json());
    };
    // Both tokens are taken before the failures start. Once "admin" is past the ceiling, signing
    // in as the administrator would itself get 429.
    const std::string admin = server.loginAdmin();
    const Answer cabin = server.signIn("1", TestCampServer::kDemoPassword);
    ASSERT_EQ(cabin.status, 200) << cabin.raw;
    const std::string cabinToken = cabin.body["data"];
    EXPECT_EQ(heldAccounts(admin), Json::array());

    for (int failure = 0; failure < 20; ++failure) {
        HttpClient desk(server.port(), {.localAddress = "127.0.2." + std::to_string(failure + 1)});
        const Json body = {{"loginType", "Admin"},
                           {"countryCode", "91"},
                           {"regContact", "9876543210"},
                           {"loginUserName", "admin"},
                           {"loginPassword", "guess " + std::to_string(failure)}};
        ASSERT_EQ(desk.post("/curavel/_api/entry/signIn", body.dump()).status, 406);
    }
    const Json admins = server.demoStore().findRaw("AdminStaff", {{"staffContact", "admin"}}).value();
    // The whole array is compared, so the one held account must appear with exactly these two
    // fields, and no other account or field may be listed.
    EXPECT_EQ(heldAccounts(admin), Json::array({{{"staffName", admins["staffName"]}, {"staffContact", "admin"}}}));
    EXPECT_TRUE(heldAccounts(cabinToken).is_null()) << "only an Administrator level is told";
}

// Two logins of the same administrator give two sessions. Ending the first must leave the second,
// so a session is tracked by more than its staff id.
TEST_F(LoginTest, LogoutEndsOnlyThatSession)
{
    const std::string first = server.loginAdmin();
    const std::string second = server.loginAdmin();
    const Answer logout = server.post("entry/logOut", {{"skipMiddleWare", true}}, first);
    EXPECT_EQ(logout.status, 200);
    EXPECT_EQ(logout.body["message"], "Logout Successfully");
    const Answer after = server.post("common/getOne", staffQuery(tokenClaims(first)["_id"]), first);
    EXPECT_EQ(after.status, 401);
    EXPECT_EQ(after.body["message"], "Invalid Token");
    EXPECT_EQ(ownRecordStatus(second), 200);
}

TEST_F(LoginTest, MissingMalformedForgedAndExpiredTokensAreInvalid)
{
    const std::string token = server.loginAdmin();
    // Staff, camp and sid come from a live session; the times stay 0 until `with` fills them in. A
    // token built from these claims can then fail only for its times or its signature.
    const auth::LoginClaims claims{tokenClaims(token)["_id"], server.demoCampName(), tokenClaims(token)["sid"], 0, 0};
    // The server's own signing key, read from its data folder so that the test can sign tokens the
    // server would accept.
    const auto realKey = crypto::readPrivateFile(server.dataFolder() / "token-key");
    auth::SigningKey key{};
    std::copy(realKey.begin(), realKey.end(), key.begin());
    auth::SigningKey otherKey = key;
    // One flipped bit is enough to make it a different key.
    otherKey[0] ^= 1;
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto with = [&](long long issued, long long expires) {
        auth::LoginClaims c = claims;
        c.issuedAt = issued;
        c.expiresAt = expires;
        return c;
    };
    std::string tampered = token;
    // Changes the fifth character after the first dot, inside the claims, and leaves the signature
    // as it was. The signature no longer fits, whether or not the changed text still decodes.
    tampered[tampered.find('.') + 5] ^= 1;

    // An empty second entry means that no header is sent. The expired token was valid for an hour
    // and ended an hour ago, under the real key. The "alg none" token keeps the claims and ends in
    // a dot with no signature: with dots at 10 and 30, substr starts at 11 and takes 20
    // characters, so the second dot is the last one.
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"none", ""},
        {"empty bearer", "Bearer "},
        {"not a bearer", "Basic " + token},
        {"garbage", "Bearer abc.def.ghi"},
        {"tampered claims", "Bearer " + tampered},
        {"other key", "Bearer " + auth::signLoginToken(with(now, now + 3600), otherKey)},
        {"expired", "Bearer " + auth::signLoginToken(with(now - 7200, now - 3600), key)},
        {"alg none",
         "Bearer eyJhbGciOiJub25lIn0." + token.substr(token.find('.') + 1, token.rfind('.') - token.find('.'))},
    };
    for (const auto &[what, header] : headers) {
        // No Authorization header at all is a different case from "Bearer " with nothing after it,
        // so the first row sends an empty header list.
        const Headers sent = header.empty() ? Headers{} : Headers{{"Authorization", header}};
        const Answer answer =
            server.client().post("/curavel/_api/common/getOne", staffQuery(claims.staffId).dump(), sent);
        EXPECT_EQ(answer.status, 401) << what;
        EXPECT_EQ(answer.body["message"], "Invalid Token") << what;
    }
    // The same claims signed with the real key and a future expiry are accepted: the checks above
    // failed for their own reason.
    EXPECT_EQ(ownRecordStatus(auth::signLoginToken(with(now, now + 3600), key)), 200);
}

// Each step ends the member's session in another way, so each needs a new login first. The
// administrator's session makes all three changes and must outlive them.
TEST_F(LoginTest, RemoveAllLoginsDeletionAndPasswordChangeEndSessionsAtOnce)
{
    const std::string admin = server.loginAdmin();
    const std::string member = server.login("pharmacy", TestCampServer::kDemoPassword);
    const std::string memberId = staffId("pharmacy");
    const Json base = {{"useModel", "AdminStaff"}, {"useMessage", "Staff Info"}, {"useUpdateWhere", memberId}};

    Json removeLogins = base;
    removeLogins["useData"] = {{"removeLogin", true}, {"loginToken", Json::array()}};
    ASSERT_EQ(server.put("common/updateOne", removeLogins, admin).status, 200);
    EXPECT_EQ(ownRecordStatus(member), 401);

    // Removing the logins ends sessions but not the account: the same password signs in again.
    const std::string again = server.login("pharmacy", TestCampServer::kDemoPassword);
    Json newPassword = base;
    newPassword["useData"] = {{"enablePassword", true}, {"staffPassword", "a-new-password"}};
    newPassword["useForPassword"] = "staffPassword";
    ASSERT_EQ(server.put("common/updateOne", newPassword, admin).status, 200);
    // The session opened with the old password ends, and the old password itself stops working.
    EXPECT_EQ(ownRecordStatus(again), 401);
    EXPECT_EQ(server.signIn("pharmacy", TestCampServer::kDemoPassword).status, 406);

    const std::string third = server.login("pharmacy", "a-new-password");
    Json remove = base;
    // Deleting is an update that sets status to 0, sent with isDelete. The reply below joins
    // useMessage, "Staff Info", with "Deleted Successfully".
    remove["useData"] = {{"status", 0}};
    remove["skipMiddleWare"] = true;
    remove["isDelete"] = true;
    const Answer deleted = server.put("common/updateOne", remove, admin);
    ASSERT_EQ(deleted.status, 200) << deleted.raw;
    EXPECT_EQ(deleted.body["message"], "Staff Info Deleted Successfully");
    EXPECT_EQ(ownRecordStatus(third), 401);
    EXPECT_EQ(server.signIn("pharmacy", "a-new-password").status, 406);
    EXPECT_EQ(ownRecordStatus(admin), 200);
}

// Unlike a password set by an administrator for someone else, which ends that member's session,
// changing one's own spares the session that made the change.
TEST_F(LoginTest, ChangingOnesOwnPasswordKeepsThisSessionOnly)
{
    const std::string current = server.loginAdmin();
    const std::string other = server.loginAdmin();
    const Answer changed = server.put("common/updateOne",
                                      {{"useModel", "AdminStaff"},
                                       {"useUpdateWhere", staffId("admin")},
                                       {"useData", {{"staffPassword", "changed-password"}}},
                                       {"useForPassword", "staffPassword"}},
                                      current);
    ASSERT_EQ(changed.status, 200) << changed.raw;
    EXPECT_EQ(ownRecordStatus(current), 200);
    EXPECT_EQ(ownRecordStatus(other), 401);
}

TEST_F(LoginTest, AnotherCampsTokenSeesOnlyItsOwnCamp)
{
    camp::NewCamp other;
    other.contact = "9123456780";
    other.businessName = "Second Camp";
    other.adminUserName = "admin";
    other.adminPassword = "second-camp-password";
    // The camp is added to the running server's registry and can be signed in to at once. Both
    // camps have a user called "admin", so the contact number decides which camp a login belongs
    // to.
    camp::createCamp(server.registry(), other);
    const std::string otherToken = server.login("admin", "second-camp-password", "9123456780");
    EXPECT_NE(tokenClaims(otherToken)["newDbName"], server.demoCampName());

    // The demo administrator's record does not exist for the other camp's member.
    const Answer lookup = server.post("common/getOne", staffQuery(staffId("admin")), otherToken);
    // A record of another camp reads like one that does not exist: success with null data, with no
    // hint that the id is in use elsewhere.
    EXPECT_EQ(lookup.status, 200);
    EXPECT_TRUE(lookup.body["data"].is_null());
    const Answer camps =
        server.post("common/getOne", {{"useModel", "BusinessInfo"}, {"useWhere", {{"status", 1}}}}, otherToken);
    EXPECT_EQ(camps.body["data"]["businessName"], "Second Camp");
}

// Behind a load balancer every desk's connection comes from the balancer: the desk is the last
// X-Forwarded-For entry, the one the balancer appended, and only when the peer is that balancer.
TEST(LoginBehindABalancer, FailuresCountPerDeskAsTheBalancerNamesIt)
{
    http::ServerOptions options;
    // The tests below play the balancer by binding their client to this address, and play any
    // other peer by binding to a different one.
    options.trustedProxy = "127.0.0.77";
    TestCampServer server(options);
    const auto signIn = [&](const std::string &from, const std::string &forwardedFor, const std::string &password) {
        HttpClient client(server.port(), {.localAddress = from});
        const Json body = {{"deviceInfo", {{"deviceName", "desk"}}},
                           {"loginType", "Admin"},
                           {"countryCode", "91"},
                           {"regContact", "9876543210"},
                           {"loginUserName", "admin"},
                           {"loginPassword", password}};
        return client.post("/curavel/_api/entry/signIn", body.dump(), {{"X-Forwarded-For", forwardedFor}}).status;
    };
    // Makes up to ten guesses, taking the header values in turn, and reports whether one was
    // answered 429. A run therefore holds at most nine plain failures, and both runs together at
    // most 18, below the account's ceiling of 20, so the slowdown seen is the desk's.
    const auto slowedAfterFailures = [&](const std::string &from, const std::vector<std::string> &forwardedFor) {
        for (int i = 0; i < 10; ++i)
            if (signIn(from, forwardedFor[i % forwardedFor.size()], "guess " + std::to_string(i)) == 429)
                return true;
        return false;
    };

    // A desk behind the balancer is slowed, whatever it puts in front of the balancer's entry...
    ASSERT_TRUE(slowedAfterFailures("127.0.0.77", {"10.9.9.1, 192.168.1.21", "10.9.9.2, 192.168.1.21"}));
    EXPECT_EQ(signIn("127.0.0.77", "10.9.9.3,192.168.1.21", server.demo().loginPassword), 429);
    // ...and the desk beside it signs in.
    EXPECT_EQ(signIn("127.0.0.77", "192.168.1.22", server.demo().loginPassword), 200);

    // From anywhere else the header is the caller's own word: the failures count for the connection.
    ASSERT_TRUE(slowedAfterFailures("127.0.0.78", {"192.168.1.31", "192.168.1.32", "192.168.1.33"}));
    EXPECT_EQ(signIn("127.0.0.78", "192.168.1.34", server.demo().loginPassword), 429);
}

} // namespace
