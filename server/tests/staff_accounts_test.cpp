// The login controls over HTTP: what keeps a camp able to sign in and to manage its logins, and who
// reads which staff records.
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace curavel;
using namespace curavel::testing;

namespace {

const char *const kLastAdministrator = "NotAcceptableError: A Camp Needs At Least One Administrator";
// The general refusal for lack of access. The tests tell it apart from the administrator rule
// above, so a case shows which check stopped the write and not just that one did.
const char *const kLimited = "NotAcceptableError: Limited Access!";

class StaffAccountsTest : public ::testing::Test
{
protected:
    // Must stay declared before store, which is a reference taken from it; members are initialised
    // in the order of declaration.
    TestCampServer server;
    store::CampStore &store = server.demoStore();

    // Reads the store directly, past the access checks of the HTTP routes, so tests can name
    // records their token may not see. The query has to match a record, since the result is
    // dereferenced at once.
    std::string idOf(const std::string &model, const Json &where)
    {
        return store.findRaw(model, where)->value("_id", "");
    }
    // Pass the name as it is stored now: after a rename from "pharmacy" to "Pharmacy" the tests
    // look up the new spelling.
    std::string staffId(const std::string &userName) { return idOf("AdminStaff", {{"staffContact", userName}}); }
    std::string levelId(const std::string &name) { return idOf("AccessLevel", {{"accessName", name}}); }

    // Goes through the HTTP route with the caller's token, so the checks under test apply, unlike
    // a write made on store.
    Answer insert(const std::string &model, const Json &useData, const std::string &token)
    {
        return server.post("common/insertOne",
                           {{"useModel", model}, {"useMessage", "Staff Info"}, {"useData", useData}}, token);
    }
    Answer update(const std::string &model, const std::string &id, const Json &useData, const std::string &token)
    {
        return server.put(
            "common/updateOne",
            {{"useModel", model}, {"useMessage", "Staff Info"}, {"useUpdateWhere", id}, {"useData", useData}}, token);
    }
    // Deleting is an update that sets status to 0 and flags isDelete, sent to the same route as
    // other changes. The checks on updates therefore meet deletions too.
    Answer remove(const std::string &model, const std::string &id, const std::string &token)
    {
        return server.put("common/updateOne",
                          {{"useModel", model},
                           {"useUpdateWhere", id},
                           {"useData", {{"status", 0}}},
                           {"skipMiddleWare", true},
                           {"isDelete", true}},
                          token);
    }
    // The staff form's values for a new account on `level`.
    static Json account(const std::string &userName, const std::string &level)
    {
        // accessLevel takes the level's id, as levelId() returns it, not its name. The password
        // differs from the demo one, so a sign-in can show which of two accounts holds a user
        // name.
        return {{"profileImage", ""},
                {"accessLevel", level},
                {"staffName", "New Member"},
                {"staffContact", userName},
                {"staffPassword", "secret-pass"}};
    }
    // The user names of the staff records a staff list query gives `token`.
    std::vector<std::string> listedUserNames(const std::string &token, int *status)
    {
        const Answer answer = server.post(
            "common/getMultipleAll",
            {{"useData", {{{"useModel", "AdminStaff"}, {"useWhere", {{"status", 1}}}, {"useSort", "staffName"}}}}},
            token);
        *status = answer.status;
        // Stays empty when the request is refused, because such an answer has no docs to read; the
        // caller tells the two apart by status.
        std::vector<std::string> names;
        if (answer.status == 200)
            for (const Json &staff : answer.body["data"][0]["data"]["docs"])
                names.push_back(staff["staffContact"]);
        // Sorted by user name, while the query asks for staffName order. Digits come before
        // letters, so expected lists start with "01" and end with "reception".
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(StaffAccountsTest, UserNamesAreUniqueAsSignInComparesThem)
{
    const std::string admin = server.loginAdmin();
    const std::string reception = levelId("Reception");
    // Each write is a function so that its request is sent when the loop reaches the row, not
    // while the table is being built.
    struct Case
    {
        const char *what;
        std::function<Answer()> write;
        const char *name; // quoted in the refusal
    };
    const Case cases[] = {
        {"add the same name", [&] { return insert("AdminStaff", account("admin", reception), admin); }, "admin"},
        {"add it in other letters", [&] { return insert("AdminStaff", account("ADMIN", reception), admin); }, "ADMIN"},
        {"add a cabin number padded", [&] { return insert("AdminStaff", account("02", reception), admin); }, "02"},
        {"rename an account to it",
         [&] {
             // The other rows insert; this one shows that an update meets the same rule.
             // "Reception" clashes with the account "reception".
             return update("AdminStaff", staffId("pharmacy"), {{"staffContact", "Reception"}}, admin);
         },
         "Reception"},
    };
    for (const Case &c : cases) {
        const Answer answer = c.write();
        EXPECT_EQ(answer.status, 406) << c.what << ": " << answer.raw;
        // The message quotes the name as typed, so the row that sends "ADMIN" expects "ADMIN" and
        // not the stored "admin".
        EXPECT_EQ(answer.body["message"],
                  std::string("NotAcceptableError: The user name \"") + c.name +
                      "\" is already taken in this camp (letter case and leading zeros do not count): choose "
                      "another one")
            << c.what;
    }
    // Every first holder still signs in, by any spelling sign-in accepts.
    for (const char *userName : {"admin", "Admin", "pharmacy", "RECEPTION", "02"})
        EXPECT_EQ(server.signIn(userName, TestCampServer::kDemoPassword).status, 200) << userName;

    // Saving an account with its own name unchanged is no clash; a deleted account's name is free again.
    EXPECT_EQ(update("AdminStaff", staffId("pharmacy"), {{"staffContact", "Pharmacy"}}, admin).status, 200);
    // Looked up as "Pharmacy" because the update just above stored that spelling. The deletion
    // must succeed, or the next insert would fail for the wrong reason.
    ASSERT_EQ(remove("AdminStaff", staffId("Pharmacy"), admin).status, 200);
    EXPECT_EQ(insert("AdminStaff", account("pharmacy", levelId("Pharmacy")), admin).status, 200);
    // Signing in with the new account's password proves that the name now leads to it and not to
    // the deleted account, which had the demo password.
    EXPECT_EQ(server.signIn("pharmacy", "secret-pass").status, 200);
}

TEST_F(StaffAccountsTest, TheLastAdministratorCannotBeRemoved)
{
    const std::string admin = server.loginAdmin();
    const std::string adminId = staffId("admin");
    const std::string administrators = levelId("Administrator");
    struct Case
    {
        const char *what;
        std::function<Answer()> write;
        const char *message;
    };
    // Every row must be refused, so the camp stays unchanged and no row depends on an earlier one.
    // Only demoting oneself reaches the last-administrator rule; the other three are stopped by
    // the access refusal.
    const Case cases[] = {
        {"demote oneself",
         [&] {
             return update("AdminStaff", adminId, {{"accessLevel", levelId("Reception")}}, admin);
         },
         kLastAdministrator},
        {"delete oneself", [&] { return remove("AdminStaff", adminId, admin); }, kLimited},
        {"make the level another kind",
         [&] {
             // The status of an access level holds its kind, so this would turn the Administrator
             // level into a custom one, and its holders with it.
             return update("AccessLevel", administrators, {{"status", tenancy::Custom}}, admin);
         },
         kLimited},
        {"delete the level", [&] { return remove("AccessLevel", administrators, admin); }, kLimited},
    };
    for (const Case &c : cases) {
        const Answer answer = c.write();
        EXPECT_EQ(answer.status, 406) << c.what << ": " << answer.raw;
        EXPECT_EQ(answer.body["message"], c.message) << c.what;
    }
    // Ending every login of the last administrator leaves the account as it was.
    const Answer removeLogins =
        update("AdminStaff", adminId, {{"removeLogin", true}, {"loginToken", Json::array()}}, admin);
    EXPECT_EQ(removeLogins.status, 200) << removeLogins.raw;
    // The update emptied the list of login tokens, so the test signs in afresh and uses this token
    // from here on.
    const std::string again = server.loginAdmin();
    const Answer own =
        server.post("common/getOne", {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", adminId}}}}, again);
    // getOne returns the access level as an object whose status is its kind, whereas the stored
    // record holds only the level's id.
    EXPECT_EQ(own.body["data"]["accessLevel"]["status"], tenancy::Administrator) << own.raw;

    // With a second administrator one may step down, and then the other cannot follow.
    ASSERT_EQ(insert("AdminStaff", account("second", administrators), again).status, 200);
    // Signed in before the first administrator steps down. Each then demotes itself with its own
    // token: the count goes from two to one, which is allowed, and the next step would make it
    // zero, which is not.
    const std::string second = server.login("second", "secret-pass");
    EXPECT_EQ(update("AdminStaff", adminId, {{"accessLevel", levelId("Reception")}}, again).status, 200);
    const Answer last = update("AdminStaff", staffId("second"), {{"accessLevel", levelId("Reception")}}, second);
    EXPECT_EQ(last.status, 406);
    EXPECT_EQ(last.body["message"], kLastAdministrator) << last.raw;
}

TEST_F(StaffAccountsTest, OnlyTheLoginControlsListEveryAccount)
{
    const std::vector<std::string> cabins = {"01", "02", "03"};
    // Written in the sorted order that listedUserNames() returns, since the vectors are compared
    // element by element.
    const std::vector<std::string> everyone = {"01", "02", "03", "admin", "pharmacy", "reception"};
    struct Case
    {
        const char *what;
        std::vector<std::string> pages;
        int status;
        std::vector<std::string> listed; // besides the accounts the tested levels add
    };
    // Three outcomes: levels without a page that needs staff are refused, pages that work with
    // cabins get the cabin accounts, and loginControls gets everyone. The "master" page stands in
    // two rows with different results, so it is not what opens the full list.
    const Case cases[] = {
        {"no pages", {}, 406, {}},
        {"the welcome page", {"home"}, 406, {}},
        {"the tokened patients", {"oldTokened"}, 200, cabins},
        {"the prescribers", {"master", "prescriber"}, 200, cabins},
        {"the login controls", {"master", "loginControls"}, 200, everyone},
    };
    for (const Case &c : cases) {
        const std::string token =
            server.tokenForLevel(tenancy::pageControls(c.pages), tenancy::activityControls({}, 0, 0), tenancy::Custom);
        int status = 0;
        std::vector<std::string> listed = listedUserNames(token, &status);
        EXPECT_EQ(status, c.status) << c.what;
        // tokenForLevel makes an account for every level it tests, and those pile up over the
        // rounds. They are dropped by their name prefix so that each row is compared with the demo
        // accounts alone.
        std::erase_if(listed, [](const std::string &name) { return name.starts_with("tested-"); });
        EXPECT_EQ(listed, c.listed) << c.what;
        // One's own record, whatever the level.
        const std::string ownId = tokenClaims(token)["_id"];
        // The id comes from the token's own claims. This must work even for the rows whose list
        // was refused with 406.
        const Answer own =
            server.post("common/getOne", {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", ownId}}}}, token);
        EXPECT_EQ(own.body["data"]["_id"], ownId) << c.what;
    }
    // A desk that lists the cabins looks other accounts up among the cabins only.
    const std::string cabinDesk = server.tokenForLevel(tenancy::pageControls({"oldTokened"}),
                                                       tenancy::activityControls({}, 0, 0), tenancy::Custom);
    // The id is read from the store and not through the desk's token, so a null answer means that
    // access was withheld, not that the record is missing.
    const auto lookUp = [&](const std::string &userName) {
        return server
            .post("common/getOne", {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", staffId(userName)}}}}, cabinDesk)
            .body["data"];
    };
    // The control for the next check: the same lookup does return a cabin, so the null for "admin"
    // is due to which account was asked for.
    EXPECT_EQ(lookUp("02")["staffContact"], "02");
    EXPECT_TRUE(lookUp("admin").is_null());
}

TEST_F(StaffAccountsTest, LevelNamesAreUniqueAndTheHallHoldsSomeone)
{
    const std::string admin = server.loginAdmin();
    const std::string message = " already exists (letter case does not count): choose another name";
    // Differs from the existing "Reception" only in its first letter. The renaming below tries the
    // other route, with a name in its exact spelling.
    const Answer added = insert("AccessLevel", {{"accessName", "reception"}}, admin);
    EXPECT_EQ(added.status, 406);
    EXPECT_EQ(added.body["message"], "NotAcceptableError: An access level named \"reception\"" + message);
    const Answer renamed = update("AccessLevel", levelId("Pharmacy"), {{"accessName", "Cabin"}}, admin);
    EXPECT_EQ(renamed.body["message"], "NotAcceptableError: An access level named \"Cabin\"" + message);
    // A name nobody uses goes through with the same token and route, so the refusals above came
    // from the names.
    EXPECT_EQ(insert("AccessLevel", {{"accessName", "Front Desk"}}, admin).status, 200);

    const std::string camp = idOf("BusinessInfo", {{"status", 1}});
    // The limit is sent as text, as the other values of this form are compared in the message: "0"
    // lies just below the range and is refused, while "1", its lowest value, is accepted at the
    // end.
    const Answer empty = update("BusinessInfo", camp, {{"hallLimit", "0"}}, admin);
    EXPECT_EQ(empty.status, 406);
    EXPECT_EQ(empty.body["message"], "NotAcceptableError: Hall Limit must be from 1 to 999999999999");
    EXPECT_EQ(update("BusinessInfo", camp, {{"hallLimit", "1"}}, admin).status, 200);
}

// What an account may do is read from memory between requests: a change to its level or to the
// account holds from its very next request.
TEST_F(StaffAccountsTest, AChangedLevelOrAccountHoldsFromTheNextRequest)
{
    const std::string admin = server.loginAdmin();
    // This one token serves for the whole test. The member never signs in again, so each change of
    // outcome comes from what the server now knows of the account.
    const std::string member = server.login("pharmacy", TestCampServer::kDemoPassword);
    const std::string memberId = tokenClaims(member)["_id"];
    const Json prescriptions = {{"useModel", "Prescription"}};
    // Shows that access was there to lose, and lets the server read the level before it changes;
    // without this request the later ones could not reveal a stale copy.
    ASSERT_EQ(server.post("common/getAll", prescriptions, member).status, 200);

    const std::string level = store.findRaw("AdminStaff", {{"_id", memberId}})->value("accessLevel", "");
    // Leaves the level only the home page, which does not open prescriptions. The member's account
    // itself is not touched, so this covers the level's side alone.
    ASSERT_EQ(update("AccessLevel", level, {{"pageControls", tenancy::pageControls({"home"})}}, admin).status, 200);
    EXPECT_EQ(server.post("common/getAll", prescriptions, member).body["message"], kLimited);

    ASSERT_EQ(remove("AdminStaff", memberId, admin).status, 200);
    // 401 and not 406: the token no longer stands for an account at all, where the changed level
    // above only narrowed what it may do.
    EXPECT_EQ(server.post("common/getAll", prescriptions, member).status, 401);
}

} // namespace
