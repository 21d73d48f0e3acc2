// The audit trail: an entry for every kind of action, nothing secret in it, nothing left by a failed
// write, and a chain that gives away a removed or altered entry.
#include "support/server_process.h"
#include "support/test_camp_server.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace curavel;
using namespace curavel::testing;

namespace {

// Plays a camp's day through its HTTP endpoints and then reads the audit trail back by three
// routes: the admin endpoint, the store itself and the operator's command. The fixture starts a
// server for the test; trail() joins the endpoint's pages into one list, and auditCommand() runs
// the server binary on the same data folder. tamper() goes round the server to the camp's
// database, which lets the last test break the chain and compare the reported problem word for
// word. The tests share no trail, so the entry counts they rely on start from a newly made camp.
class AuditTrailTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so the trail starts with just the
    // entries made while the demo camp was set up.
    TestCampServer server;

    std::string adminId()
    {
        // The result is dereferenced unchecked: the demo camp has to hold a staff record with this
        // contact.
        return server.demoStore().findRaw("AdminStaff", {{"staffContact", "admin"}})->value("_id", "");
    }

    // The whole trail, oldest first, as the admin endpoint gives it.
    std::vector<Json> trail(const std::string &token)
    {
        std::vector<Json> entries;
        // Pages arrive newest first, so putting each entry at the front turns the order round.
        // With 250 entries, page 1 brings 250 to 51 and page 2 brings 50 to 1, and the list ends
        // up as 1 to 250.
        for (int page = 1;; ++page) {
            const Answer answer = server.post("custom/getAuditTrail", {{"useLimit", 200}, {"usePage", page}}, token);
            EXPECT_EQ(answer.status, 200) << answer.raw;
            for (const Json &entry : answer.body["data"]["docs"])
                entries.insert(entries.begin(), entry);
            // The status is tested first because EXPECT_EQ only records a failure; without this
            // exit a refused request would be asked for again with the next page.
            if (answer.status != 200 || !answer.body["data"]["hasNextPage"].get<bool>())
                return entries;
        }
    }

    // The operator's command on the running camp's folder.
    std::string auditCommand(const std::string &flags, int *exitCode)
    {
        // The camp is named by its registered contact, not by its generated name, and the flags
        // are added to the command line as they are.
        return runCommand(std::string(CURAVEL_SERVER_BINARY) + " audit --data " + server.dataFolder().string() +
                              " --camp " + server.demo().regContact + " " + flags,
                          exitCode);
    }
};

// Runs SQL on a camp file behind its server's back, as someone with the file in hand could; false
// when the database refuses it.
bool tamper(const TestCampServer &server, const std::string &sql)
{
    // Only a database error counts as a refusal; another exception escapes and fails the test. The
    // SQL may hold several statements, as the last test joins the removal of the guards and its
    // edit into one call.
    try {
        openCampDatabase(server.dataFolder() / "camps" / server.demoCampName() / "camp.sqlite", server.demoCampName())
            ->execute(sql);
        return true;
    } catch (const curavel::store::DatabaseError &) {
        return false;
    }
}

// The last entry of `entries` that has every key and value of `what`.
const Json *lastWith(const std::vector<Json> &entries, const Json &what)
{
    // Searching from the back gives the newest match, which matters where an action occurs more
    // than once. The keys in `what` must be ones that the entries carry, since a lookup in a const
    // object adds no missing key.
    const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const Json &entry) {
        return std::all_of(what.items().begin(), what.items().end(),
                           [&](const auto &item) { return entry[item.key()] == item.value(); });
    });
    // The pointer leads into `entries`, so it holds only while that vector is alive and unchanged;
    // null means that no entry matched.
    return found == entries.rend() ? nullptr : &*found;
}

TEST_F(AuditTrailTest, EveryKindOfActionIsEnteredWithWhoAndWhatAndNoSecret)
{
    const std::string wrongPassword = "not-the-password-4711";
    const std::string newPassword = "fresh-secret-9313";
    // Tried before any session exists: the failed login must still be entered under the account
    // whose name was used.
    ASSERT_EQ(server.signIn("admin", wrongPassword).status, 406);
    const std::string token = server.loginAdmin();
    const std::string level =
        server.demoStore().findRaw("AccessLevel", {{"accessName", "Reception"}})->value("_id", "");

    // The password travels among ordinary fields here. The entry must list the field's name, while
    // the value is searched for in the whole trail at the end.
    const Answer added = server.post("common/insertOne",
                                     {{"useModel", "AdminStaff"},
                                      {"useData",
                                       {{"profileImage", ""},
                                        {"accessLevel", level},
                                        {"staffName", "Desk Two"},
                                        {"staffContact", "desk2"},
                                        {"staffPassword", "first-secret-2288"}}}},
                                     token);
    ASSERT_EQ(added.status, 200) << added.raw;
    const std::string staffId = server.demoStore().findRaw("AdminStaff", {{"staffContact", "desk2"}})->value("_id", "");
    ASSERT_EQ(server
                  .put("common/updateOne",
                       {{"useModel", "AdminStaff"},
                        {"useUpdateWhere", staffId},
                        {"useData", {{"staffPassword", newPassword}}},
                        {"useForPassword", "staffPassword"}},
                       token)
                  .status,
              200);
    // The same endpoint as the password change, but with isDelete: the entry must say "delete" and
    // not "update", though the data sent only sets the status.
    ASSERT_EQ(server
                  .put("common/updateOne",
                       {{"isDelete", true},
                        {"useModel", "AdminStaff"},
                        {"useUpdateWhere", staffId},
                        {"useData", {{"status", 0}}}},
                       token)
                  .status,
              200);
    ASSERT_EQ(server.post("custom/resetData", {{"resetFor", "old"}, {"resetType", "token"}}, token).status, 200);
    const Answer uploaded = server.upload("documents", tinyPng(), token);
    ASSERT_EQ(uploaded.status, 200) << uploaded.raw;
    const std::string file = uploaded.body["data"];
    ASSERT_EQ(
        server.client().get("/curavel/_media/" + server.demoCampName() + "/documents/" + file, bearer(token)).status,
        200);
    // Put straight into the store, because printing needs a batch that exists and the test is not
    // about how one is made.
    const std::string batch =
        server.demoStore().insertRaw("PrintBatch", {{"printWindow", "100"}, {"slips", Json::array()}});
    const Answer printed = server.post("share/getPdf", {{"selectedType", "medicineSlip"}, {"batchId", batch}}, token);
    ASSERT_EQ(printed.status, 200) << printed.raw;

    const std::vector<Json> entries = trail(token);
    const std::string admin = adminId();
    struct Expected
    {
        const char *action;
        const char *change;
        std::string collection;
        std::string recordId;
        Json fields;
    };
    // Braces around plain strings make a JSON array, while empty braces would make null, hence
    // Json::array() for actions that change no fields. The lists are compared whole, so a missing,
    // extra or reordered field name fails.
    const Expected expected[] = {
        {"entry/signIn", "failedLogin", "AdminStaff", admin, Json::array()},
        {"entry/signIn", "update", "AdminStaff", admin, {"loginToken"}},
        {"common/insertOne",
         "insert",
         "AdminStaff",
         staffId,
         {"profileImage", "accessLevel", "staffName", "staffContact", "staffPassword"}},
        {"common/updateOne", "update", "AdminStaff", staffId, {"staffPassword"}},
        {"common/updateOne", "delete", "AdminStaff", staffId, {"status"}},
        {"common/media/documents", "upload", "media/documents", file, Json::array()},
        {"common/media", "fetch", "media/documents", file, Json::array()},
        {"share/getPdf", "print", "PrintBatch", batch, Json::array()},
    };
    for (const Expected &e : expected) {
        const Json *entry = lastWith(entries,
                                     {{"action", e.action},
                                      {"change", e.change},
                                      {"collection", e.collection},
                                      {"recordId", e.recordId},
                                      {"fields", e.fields}});
        // Stops the test on a null pointer before the lines below dereference it.
        ASSERT_TRUE(entry) << e.action << " " << e.change;
        EXPECT_EQ((*entry)["staffId"], admin) << e.action;
        EXPECT_EQ((*entry)["staffName"], "Harpreet Kaur (Administrator)") << e.action;
        EXPECT_EQ((*entry)["device"], "test") << e.action;
        EXPECT_EQ((*entry)["address"], server.clientAddress()) << e.action;
    }
    EXPECT_TRUE(lastWith(entries, {{"action", "custom/resetData"}, {"change", "updateMany"}, {"recordId", ""}}));

    // Logging out is entered too; the caller is gone afterwards, so the trail is read by the store.
    ASSERT_EQ(server.post("entry/logOut", {{"skipMiddleWare", true}}, token).status, 200);
    // The limit of 1 with the newest first picks the entry of the logout itself.
    const auto last = server.demoStore().auditEntries({.newestFirst = true, .limit = 1});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].who.action, "entry/logOut");
    EXPECT_EQ(last[0].fields, std::vector<std::string>{"loginToken"});

    // Dumping the entries into one text finds a secret in whichever field it might have ended up.
    // The session token counts as a secret too: the field name loginToken may appear, its value
    // may not.
    std::string everything;
    for (const auto &entry : server.demoStore().auditEntries({}))
        everything += audit::toJson(entry).dump();
    for (const std::string &secret : {wrongPassword, newPassword, std::string("first-secret-2288"),
                                      std::string(TestCampServer::kDemoPassword), token})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

// The first token's level is given its page and activity controls with the `true` flag and is
// refused all the same, so such controls alone do not open the trail.
TEST_F(AuditTrailTest, OnlyAdministratorsReadTheTrail)
{
    const std::string everything =
        server.tokenForLevel(tenancy::pageControls({}, true), tenancy::activityControls({}, 1, 2, true), 1);
    EXPECT_EQ(server.post("custom/getAuditTrail", Json::object(), everything).status, 406);
    const Answer admin = server.post("custom/getAuditTrail", {{"verify", true}}, server.loginAdmin());
    ASSERT_EQ(admin.status, 200) << admin.raw;
    EXPECT_EQ(admin.body["data"]["chain"]["intact"], true);
    // A date in another format is refused; ignoring it would return an unfiltered trail that looks
    // like a filtered one.
    EXPECT_EQ(server.post("custom/getAuditTrail", {{"since", "15/12/2026"}}, server.loginAdmin()).status, 406);
}

// Covers two ways to fail: an exception thrown inside a transaction on the store, and a request
// that the server itself refuses. In both the entry has to vanish together with the write.
TEST_F(AuditTrailTest, AFailedWriteLeavesNoEntry)
{
    store::CampStore &store = server.demoStore();
    const auto before = store.auditEntries({}).size();
    EXPECT_THROW(store.transaction([&] {
        store.insertRaw("PrintBatch", {{"printWindow", "200"}});
        // Thrown after the insert has run, so there is a write, and its entry, to roll back.
        throw std::runtime_error("the operation fails after its first write");
    }),
                 std::runtime_error);
    // Refused inside the write's transaction: the level it names does not exist.
    const Answer refused = server.post("common/insertOne",
                                       {{"useModel", "AdminStaff"},
                                        {"useData",
                                         {{"accessLevel", "0123456789abcdef01234567"},
                                          {"staffName", "Nobody"},
                                          {"staffContact", "nobody"},
                                          {"staffPassword", "nobody-secret"}}}},
                                       server.loginAdmin());
    EXPECT_EQ(refused.status, 406) << refused.raw;
    // Only the login of the refused request is new.
    const auto after = store.auditEntries({});
    // From 5 entries before, the thrown transaction adds 0, the login made for the token adds 1
    // and the refused insert adds 0, which gives 6.
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().who.action, "entry/signIn");
}

TEST_F(AuditTrailTest, TheChainGivesAwayARemovedOrAlteredEntry)
{
    // Three logins make sure that entries 2 and 3, which the cases below edit or remove, exist and
    // differ from the last one.
    for (int i = 0; i < 3; ++i)
        server.loginAdmin();
    int exitCode = -1;
    const std::string intact = auditCommand("--verify", &exitCode);
    EXPECT_EQ(exitCode, 0) << intact;
    EXPECT_NE(intact.find("\"intact\":true"), std::string::npos) << intact;
    const std::string logins = auditCommand("--record " + adminId(), &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(std::count(logins.begin(), logins.end(), '\n'), 4) << logins; // its creation and 3 logins

    // The table refuses changes made through SQL, so a tamperer has to drop its guards first.
    const auto count = server.demoStore().auditEntries({}).size();
    EXPECT_FALSE(tamper(server, R"(DELETE FROM "AuditTrail" WHERE seq = 2)"));
    EXPECT_FALSE(tamper(server, R"(UPDATE "AuditTrail" SET "staffName" = '' WHERE seq = 2)"));
    // Besides the reported errors, the unchanged count shows that the refused DELETE removed
    // nothing.
    EXPECT_EQ(server.demoStore().auditEntries({}).size(), count);

    // SQLite has its two triggers dropped by name, PostgreSQL has the table's user triggers
    // disabled. Both texts end in a semicolon so that a case's SQL can follow directly.
    const std::string unguard = testDatabase().empty()
        ? "DROP TRIGGER AuditTrail_never_updated; DROP TRIGGER AuditTrail_never_deleted; "
        : R"(ALTER TABLE "AuditTrail" DISABLE TRIGGER USER; )";
    // Entries are numbered from 1 without gaps, so the count is also the number of the last one:
    // with 7 entries, removing the last must give "entries 7 to 7 are missing".
    const std::string last = std::to_string(count);
    // SQLite keeps the highest number given out in its own table sqlite_sequence; on PostgreSQL
    // the trail's table AuditTrail_last holds it.
    const std::string rewind = testDatabase().empty()
        ? "UPDATE sqlite_sequence SET seq = seq - 1 WHERE name = 'AuditTrail'"
        : R"(UPDATE "AuditTrail_last" SET "seq" = "seq" - 1)";
    struct Case
    {
        const char *what;
        std::string sql;
        std::string problem;
    };
    // An edited entry is reported by its own number and a removed one by the gap it leaves. At the
    // end of the trail no later entry shows a gap, so there the numbering has to tell.
    const Case cases[] = {
        {"a name edited", R"(UPDATE "AuditTrail" SET "staffName" = 'Someone Else' WHERE seq = 3)",
         "entry 3 was altered"},
        {"a field list edited", R"(UPDATE "AuditTrail" SET fields = '[]' WHERE seq = 3)", "entry 3 was altered"},
        {"an entry removed", R"(DELETE FROM "AuditTrail" WHERE seq = 2)", "entries 2 to 2 are missing"},
        {"the last entry removed", R"(DELETE FROM "AuditTrail" WHERE seq = )" + last,
         "entries " + last + " to " + last + " are missing"},
        // The numbering kept beside the trail rewound too: only the end the server kept apart tells.
        {"the last entry removed and the numbering rewound",
         R"(DELETE FROM "AuditTrail" WHERE seq = )" + last + "; " + rewind,
         "entries " + last + " to " + last + " are missing from the end (the server kept entry " + last +
             " as the last)"},
    };
    for (const Case &c : cases) {
        // Each case gets a camp of its own, since a trail once broken would hide what the next
        // case changes.
        TestCampServer fresh;
        for (int i = 0; i < 3; ++i)
            fresh.loginAdmin();
        // The SQL and the expected texts were built from the first server's count, so they fit
        // this camp only if it has equally many entries.
        ASSERT_EQ(fresh.demoStore().auditEntries({}).size(), count) << c.what;
        // Without this check a refused edit would leave the chain whole, and the failure would
        // wrongly point at the verification.
        ASSERT_TRUE(tamper(fresh, unguard + c.sql)) << c.what;
        const auto check = fresh.demoStore().verifyAudit();
        ASSERT_TRUE(check.problem) << c.what;
        EXPECT_EQ(*check.problem, c.problem) << c.what;
    }
    // The operator's command compares the trail's end with the one the server kept.
    ASSERT_TRUE(tamper(server, unguard + std::rbegin(cases)->sql));
    // The last case leaves no gap in the table or its numbering, so exit code 1 shows that the
    // command also looks at the end kept apart.
    const std::string broken = auditCommand("--verify", &exitCode);
    EXPECT_EQ(exitCode, 1) << broken;
    EXPECT_NE(broken.find(std::rbegin(cases)->problem), std::string::npos) << broken;
}

} // namespace
