// Moving camps between engines with `curavel-server migrate`: a round trip SQLite → PostgreSQL →
// SQLite serves the same records, pictures and audit trail, and a target that holds a camp already is
// refused untouched. Runs in the PostgreSQL pass, against its test database.
#include "schema/collections.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"
#include "support/test_database.h"
#include "tenancy/camp_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace curavel;
using namespace curavel::testing;
namespace fs = std::filesystem;

namespace {

// Keeps the shell from interpreting characters of a connection string. Nothing is escaped, so the
// text must not contain a single quote itself.
std::string quoted(const std::string &text) { return "'" + text + "'"; }

// SetUp builds a SQLite demo camp with the server binary, and the tests copy it between data
// folders under one temporary folder. The helpers run the command, collect what a server replies
// and compare two such collections. The token and the searched name are filled in during a test
// and then reused for every later server.
class CampMigrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, so no test runs with the members below still
        // empty.
        if (testDatabase().empty())
            GTEST_SKIP() << "moving camps needs the PostgreSQL test database";
        const Json login = Json::parse(
            runCommand(std::string(CURAVEL_SERVER_BINARY) + " demo --database '' --data " + sqlite().string()));
        password = login["loginPassword"];
        // The demo camp leaves these collections empty.
        tenancy::CampRegistry registry(sqlite());
        // The name is needed later for the media paths and for finding the camp in a command's
        // output.
        campName = registry.camps().at(0).newDbName;
        store::CampStore &store = registry.store(campName);
        const std::string patient = store.findRaw("Patient", Json::object()).value()["_id"];
        // served() expects at least one document in every collection, so those the demo camp
        // leaves empty get one here. A collection added to the schema needs a record too, from the
        // demo camp or from here.
        store.insertRaw("MemberMedia", {{"memberId", patient}, {"entryType", "Report"}, {"status", 1}});
        store.insertRaw("PrintBatch", {{"printWindow", "100"}, {"slips", Json::array()}});
    }

    fs::path sqlite() const { return folder.path() / "sqlite"; }
    // For a camp on PostgreSQL this folder holds the files, such as the registry and pictures,
    // while the rows are in the database.
    fs::path postgres() const { return folder.path() / "postgres"; }
    fs::path back() const { return folder.path() / "back"; }
    std::string postgresPlace() const { return quoted("postgres:" + testDatabase()); }

    // Runs the command; its standard output, with its standard error after it.
    std::string migrate(const std::string &from, const std::string &to, const fs::path &data, int *exitCode)
    {
        // The places and the folder are put into the command line as they are, so a caller quotes
        // what the shell might interpret. Both output streams end up in one string, so error
        // messages can be searched and a successful run parses as JSON only if nothing else was
        // printed.
        return runCommand(std::string(CURAVEL_SERVER_BINARY) + " migrate --from " + from + " --to " + to + " --data " +
                              data.string() + " 2>&1",
                          exitCode);
    }

    // Every collection's common/getAll reply and every picture's bytes, as a client of `server` sees them.
    std::map<std::string, std::string> served(const ServerProcess &server, const std::vector<std::string> &pictures)
    {
        EXPECT_NE(server.port(), 0) << server.log();
        HttpClient client = server.client();
        std::map<std::string, std::string> replies;
        for (const auto &collection : schema::collections()) {
            const std::string name(collection.name);
            const Answer answer =
                client.post("/curavel/_api/common/getAll", Json{{"useModel", name}}.dump(), bearer(token));
            EXPECT_EQ(answer.status, 200) << name << ": " << answer.raw;
            EXPECT_FALSE(answer.body["data"]["docs"].empty()) << name;
            // The raw reply is kept, so a later comparison also notices a different order of
            // records or another way of writing a number.
            replies[name] = answer.raw;
        }
        // A search for one patient's name reads its one candidate through the search index.
        if (searchedName.empty())
            searchedName = Json::parse(replies["Patient"])["data"]["docs"][0]["patientName"];
        // The name is picked at the first call, which goes to the source server, and then reused.
        // The copies are thus asked exactly the same question.
        const Json search = {{"useModel", "Patient"},
                             {"useWhere", {{"patientName", {{"$regex", searchedName}, {"$options", "i"}}}}},
                             {"useLimit", 1}};
        replies["search"] = client.post("/curavel/_api/common/getAll", search.dump(), bearer(token)).raw;
        // Without this check, a search that found nothing on either side would pass as equal.
        EXPECT_NE(replies["search"].find(searchedName), std::string::npos) << replies["search"];
        for (const auto &picture : pictures)
            replies[picture] = client.get("/curavel/_media/" + campName + "/" + picture, bearer(token)).raw;
        return replies;
    }

    // One comparison per collection and picture, so that a failure names the one that differs.
    static void expectSame(const std::map<std::string, std::string> &copy,
                           const std::map<std::string, std::string> &original, const std::string &served)
    {
        // With equal sizes, looking up every original key in the copy is enough to show that the
        // copy has no extra entries.
        ASSERT_EQ(copy.size(), original.size());
        for (const auto &[what, reply] : original)
            EXPECT_EQ(copy.at(what), reply) << what << " served from " << served;
    }

    TemporaryFolder folder;
    std::string password, campName, token, searchedName;
};

// Records the replies of the source server, migrates there and back, then starts a server on each
// copy and compares its replies with the recorded ones.
TEST_F(CampMigrationTest, ARoundTripThroughPostgresServesTheSameCamp)
{
    std::vector<std::string> pictures;
    std::map<std::string, std::string> original;
    {
        // The block ends this server's lifetime before its folder is migrated.
        const ServerProcess source(CURAVEL_SERVER_BINARY, sqlite(), {"--database", ""});
        HttpClient client = source.client();
        const Answer signedIn = client.post("/curavel/_api/entry/signIn",
                                            Json{{"deviceInfo", {{"deviceName", "test"}}},
                                                 {"loginType", "Admin"},
                                                 {"countryCode", "91"},
                                                 {"regContact", "9876543210"},
                                                 {"loginUserName", "admin"},
                                                 {"loginPassword", password}}
                                                .dump());
        ASSERT_EQ(signedIn.status, 200) << signedIn.raw;
        token = signedIn.body["data"];
        // One picture goes into each of two folders, which gives the two media files expected in
        // the summaries. The server picks the stored name, so the path is put together from its
        // reply.
        for (const std::string folderName : {"profilePicture", "documents"}) {
            const auto [contentType, body] = multipartFile("mediaFile", tinyPng(), "picture.png");
            const Answer stored =
                client.request("POST", "/curavel/_api/common/media/" + folderName, body, bearer(token), contentType);
            ASSERT_EQ(stored.status, 200) << stored.raw;
            pictures.push_back(folderName + "/" + stored.body["data"].get<std::string>());
        }
        // Taken after the sign-in and the uploads, so that whatever they stored is part of what
        // the copies must match.
        original = served(source, pictures);
    }
    // The login token stays valid where the instances share the signing key.
    for (const auto &copy : {postgres(), back()}) {
        fs::create_directories(copy);
        fs::copy_file(sqlite() / "token-key", copy / "token-key");
    }

    // Starts at -1 so that a code which was never set cannot pass for success.
    int exitCode = -1;
    const std::string there = migrate("sqlite:" + sqlite().string(), postgresPlace(), postgres(), &exitCode);
    ASSERT_EQ(exitCode, 0) << there;
    // The data folder is the PostgreSQL one in both directions, because it belongs to the
    // PostgreSQL side whether that is the target or the source. The SQLite side names its own
    // folder in its place.
    const std::string backAgain = migrate(postgresPlace(), "sqlite:" + back().string(), postgres(), &exitCode);
    ASSERT_EQ(exitCode, 0) << backAgain;

    for (const std::string &printed : {there, backAgain}) {
        const Json summary = Json::parse(printed);
        ASSERT_EQ(summary["camps"].size(), 1u) << printed;
        const Json &moved = summary["camps"][0];
        EXPECT_EQ(moved["newDbName"], campName);
        EXPECT_EQ(moved["auditTrail"]["intact"], true);
        // The verified entries must equal the copied rows: if 12 rows were moved, the trail has to
        // count 12 entries as well.
        EXPECT_EQ(moved["auditTrail"]["entries"], moved["rows"]["AuditTrail"]);
        EXPECT_EQ(moved["media"]["files"], 2);
    }
    // Equal counts in both directions show that no collection lost or gained rows on the way back.
    EXPECT_EQ(Json::parse(there)["camps"][0]["rows"], Json::parse(backAgain)["camps"][0]["rows"]);
    EXPECT_EQ(Json::parse(there)["camps"][0]["media"], Json::parse(backAgain)["camps"][0]["media"]);

    {
        const ServerProcess onPostgres(CURAVEL_SERVER_BINARY, postgres(), {"--database", testDatabase()});
        expectSame(served(onPostgres, pictures), original, "PostgreSQL");
        const ServerProcess roundTripped(CURAVEL_SERVER_BINARY, back(), {"--database", ""});
        expectSame(served(roundTripped, pictures), original, "the round trip");
    }
    // Both copies number their next records after the copied ones.
    for (const auto &[data, database] : {std::pair(postgres(), testDatabase()), std::pair(back(), std::string())}) {
        // SetUp already stored a PrintBatch, so numbering that began again on the copy would
        // collide with it and throw. This comes after the comparisons because the insert changes
        // what the copy would serve.
        tenancy::CampRegistry copy(data, database);
        EXPECT_NO_THROW(copy.store(campName).insertRaw("PrintBatch", {{"printWindow", "101"}})) << data;
    }
    // The comparison is exact: any permission for group or others fails, and so does a missing one
    // for the owner.
    for (const auto &picture : pictures)
        EXPECT_EQ(fs::status(back() / "camps" / campName / "media" / picture).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
}

// The first migration creates the occupied target. Both refusals are then tried against existing
// camps, and the camps are checked afterwards.
TEST_F(CampMigrationTest, ATargetHoldingTheCampIsRefusedUntouched)
{
    int exitCode = -1;
    const std::string first = migrate("sqlite:" + sqlite().string(), postgresPlace(), postgres(), &exitCode);
    ASSERT_EQ(exitCode, 0) << first;

    struct Case
    {
        const char *name;
        std::string from, to;
        fs::path data;
    };
    const fs::path fresh = folder.path() / "fresh";
    // Each case has one obstacle. The first uses an unused data folder, so only the database can
    // cause the refusal. The second points back at the original SQLite folder, whose files are
    // already there.
    const Case cases[] = {
        {"its schema in the database", "sqlite:" + sqlite().string(), postgresPlace(), fresh},
        {"its files in the data folder", postgresPlace(), "sqlite:" + sqlite().string(), postgres()},
    };
    // The printed audit result is kept as text and compared after the refusals, so a changed trail
    // in the original camp would show.
    const std::string auditBefore =
        runCommand(std::string(CURAVEL_SERVER_BINARY) + " audit --database '' --camp 9876543210 --verify --data " +
                   sqlite().string());
    for (const auto &c : cases) {
        const std::string output = migrate(c.from, c.to, c.data, &exitCode);
        EXPECT_EQ(exitCode, 1) << c.name << ": " << output;
        EXPECT_NE(output.find("already holds " + campName), std::string::npos) << c.name << ": " << output;
    }
    EXPECT_FALSE(fs::exists(fresh / "registry.json"));
    // is_empty throws for a path that does not exist, so the refused run is expected to leave an
    // empty camps folder behind but no registry.
    EXPECT_TRUE(fs::is_empty(fresh / "camps"));
    EXPECT_EQ(runCommand(std::string(CURAVEL_SERVER_BINARY) +
                         " audit --database '' --camp 9876543210 --verify --data " + sqlite().string()),
              auditBefore);
    // The copy already there still serves its camp whole.
    const Json copied = Json::parse(first)["camps"][0];
    int verified = -1;
    const std::string trail =
        runCommand(std::string(CURAVEL_SERVER_BINARY) + " audit --camp 9876543210 --verify --database " +
                       quoted(testDatabase()) + " --data " + postgres().string(),
                   &verified);
    EXPECT_EQ(verified, 0) << trail;
    // The expected text is built from the first migration's own count. For 12 rows it is
    // {"entries":12,"intact":true}, and other output may surround it.
    EXPECT_NE(trail.find("{\"entries\":" + copied["rows"]["AuditTrail"].dump() + ",\"intact\":true}"),
              std::string::npos)
        << trail;
}

// Makes the copy fail partway, checks that the target's folder is clean, then removes the cause
// and repeats the same command.
TEST_F(CampMigrationTest, ACopyThatFailsLeavesNothingOnTheTarget)
{
    // A link in the media folder stops the copy after the camp's rows are in the database.
    const fs::path media = sqlite() / "camps" / campName / "media" / "documents";
    // Nothing was uploaded in this test, so the folder may not exist yet; creating one that is
    // already there does no harm.
    fs::create_directories(media);
    fs::create_symlink("/etc/passwd", media / "link.png");
    int exitCode = -1;
    const std::string failed = migrate("sqlite:" + sqlite().string(), postgresPlace(), postgres(), &exitCode);
    EXPECT_EQ(exitCode, 1) << failed;
    EXPECT_NE(failed.find("holds a link"), std::string::npos) << failed;
    EXPECT_FALSE(fs::exists(postgres() / "registry.json"));
    EXPECT_TRUE(fs::is_empty(postgres() / "camps"));

    // Nothing of the camp is left in the database either: the same copy now goes through.
    fs::remove(media / "link.png");
    // A schema left behind by the failed run would have this copy refused as already holding the
    // camp, so success here proves that the database was cleaned up.
    const std::string copied = migrate("sqlite:" + sqlite().string(), postgresPlace(), postgres(), &exitCode);
    EXPECT_EQ(exitCode, 0) << copied;
}

} // namespace
