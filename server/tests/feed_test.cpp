// The change feed: which desks hear of a commit, what they hear, when their stream ends, how many
// streams there may be; and the conditional page reads that follow an announcement.
#include "auth/login_token.h"
#include "camp/new_camp.h"
#include "crypto/private_file.h"
#include "support/event_stream_client.h"
#include "support/test_camp_server.h"
#include "tenancy/access_level.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace curavel;
using namespace curavel::testing;
using namespace std::chrono_literals;

namespace {

// Opens real event streams against a test server, makes changes through HTTP or the store, and
// reads what each stream receives. Most tests log in, listen, write and then take the next event,
// and that order matters: a stream must be open before the write it is meant to hear. Absence is
// mostly proved by order, by making a second change the desk may hear and checking that it arrives
// first. The derived fixture runs the same helpers on a server with small stream bounds and a fast
// heartbeat.
class FeedTest : public ::testing::Test
{
protected:
    // Takes the options so that a derived fixture can start the server with other bounds; they
    // cannot be changed here once the server member is built.
    explicit FeedTest(http::ServerOptions options = {}) : server(std::move(options)) {}

    std::unique_ptr<EventStreamClient> listen(const std::string &token)
    {
        auto stream = std::make_unique<EventStreamClient>(server.port(), token);
        // The ready event is consumed here, so the first event a test reads is one its own actions
        // caused. A refused stream is returned unread, which lets callers check its status and
        // body.
        if (stream->status() == 200) {
            const auto ready = stream->next();
            EXPECT_TRUE(ready && ready->name == "ready");
        }
        return stream;
    }
    // The next change event's data; null when none came.
    Json nextChange(EventStreamClient &stream, std::chrono::milliseconds wait = 5s)
    {
        // Takes one event off the stream whatever it is: an event of another name, such as "end",
        // is used up and also gives null.
        const auto event = stream.next(wait);
        if (!event || event->name != "change")
            return nullptr;
        return event->data;
    }
    Answer addRecord(const std::string &model, const Json &useData, const std::string &token)
    {
        return server.post("common/insertOne", {{"useModel", model}, {"useMessage", "Info"}, {"useData", useData}},
                           token);
    }
    // The second camp lives on the same server and its administrator is also called "admin"; the
    // contact number passed as the third argument of login tells the camps apart.
    std::string anotherCamp()
    {
        camp::NewCamp other;
        other.contact = "9123456780";
        other.businessName = "Other Camp";
        other.adminUserName = "admin";
        other.adminPassword = "other-camp-password";
        camp::createCamp(server.registry(), other);
        return server.login("admin", "other-camp-password", "9123456780");
    }
    std::string patient()
    {
        store::CampStore &store = server.demoStore();
        // Inserted through the store rather than over HTTP. The queue test relies on such a write
        // being announced too.
        return store.insertRaw(
            "Patient",
            {{"patientType", "NEW"},
             {"patientName", "Listened Patient"},
             {"distanceCategory", store.findRaw("DistanceCategory", {{"status", 1}})->value("_id", "")}});
    }

    TestCampServer server;
};

// Turns the names into a JSON list, so that one name compares equal to a list of one and not to a
// bare string.
const Json collections(std::initializer_list<const char *> names) { return Json(names); }

TEST_F(FeedTest, AWriteIsAnnouncedToTheCampsOtherDesksAndNotToAnotherCamp)
{
    const std::string deskA = server.loginAdmin();
    const auto deskB = listen(server.loginAdmin());
    const std::string otherCamp = anotherCamp();
    const auto otherDesk = listen(otherCamp);

    // The writer and the listener are two separate logins of the same administrator, which makes
    // them two desks.
    ASSERT_EQ(addRecord("Doctor", {{"doctorName", "Dr. Announced"}}, deskA).status, 200);
    const Json heard = nextChange(*deskB);
    EXPECT_EQ(heard["collections"], collections({"Doctor"}));
    // The list is present but empty when no patient was touched.
    EXPECT_EQ(heard["patientStates"], Json::array());
    EXPECT_EQ(heard.dump().find("Announced"), std::string::npos) << "no record contents on the feed";

    // The other camp's first change is its own.
    ASSERT_EQ(addRecord("AccessLevel", {{"accessName", "Other Level"}}, otherCamp).status, 200);
    // Events arrive in order, so had the Doctor insert leaked to this camp, it would have been
    // read here in place of AccessLevel. This avoids waiting out a timeout to prove silence.
    EXPECT_EQ(nextChange(*otherDesk)["collections"], collections({"AccessLevel"}));
}

TEST_F(FeedTest, PatientChangesNameTheQueueTheyMovedIn)
{
    const std::string reception = server.login("reception", TestCampServer::kDemoPassword);
    const auto pharmacy = listen(server.login("pharmacy", TestCampServer::kDemoPassword));
    const std::string id = patient();
    // Reading this event also clears it from the stream, so the next one read belongs to the token
    // assignment.
    EXPECT_EQ(nextChange(*pharmacy)["patientStates"], Json({"registered"}));

    const std::string category = server.demoStore().findRaw("Patient", {{"_id", id}})->value("distanceCategory", "");
    ASSERT_EQ(
        server
            .post("custom/assignTokenNewPatient",
                  {{"patientId", id}, {"distanceCategoryId", category}, {"limitFromNew", "1"}, {"limitToNew", "300"}},
                  reception)
            .status,
        200);
    const Json heard = nextChange(*pharmacy);
    EXPECT_EQ(heard["collections"], collections({"Patient"}));
    // Only the state the patient moved into is named; "registered", the one he left, is not in the
    // list.
    EXPECT_EQ(heard["patientStates"], Json({"tokened"}));
}

TEST_F(FeedTest, ADeskHearsOnlyOfCollectionsItsLevelMayRead)
{
    const std::string admin = server.loginAdmin();
    const auto adminDesk = listen(admin);
    const auto reception = listen(server.login("reception", TestCampServer::kDemoPassword));

    // The order of these two inserts carries the test: the one reception may not see comes first,
    // so an unfiltered feed would show up as its first event.
    ASSERT_EQ(addRecord("AccessLevel", {{"accessName", "Unseen By Reception"}}, admin).status, 200);
    ASSERT_EQ(addRecord("Doctor", {{"doctorName", "Dr. Seen By All"}}, admin).status, 200);
    EXPECT_EQ(nextChange(*adminDesk)["collections"], collections({"AccessLevel"}));
    // Reception's first change is the case taker: it never heard of the access level.
    EXPECT_EQ(nextChange(*reception)["collections"], collections({"Doctor"}));

    // Given the login controls, the same stream hears of access levels from then on.
    const std::string level =
        server.demoStore().findRaw("AccessLevel", {{"accessName", "Reception"}})->value("_id", "");
    const Json controls =
        tenancy::pageControls({"home", "registerEnquiry", "outerReception", "master", "loginControls"});
    ASSERT_EQ(
        server
            .put("common/updateOne",
                 {{"useModel", "AccessLevel"}, {"useUpdateWhere", level}, {"useData", {{"pageControls", controls}}}},
                 admin)
            .status,
        200);
    // The change heard here is the very update that granted the right. The stream was opened under
    // the old controls and never reopened, so what a desk may hear is decided with its current
    // level and not fixed at connection.
    EXPECT_EQ(nextChange(*reception)["collections"], collections({"AccessLevel"}));
}

TEST_F(FeedTest, TheStreamEndsWithItsLogin)
{
    const std::string admin = server.loginAdmin();
    const std::string pharmacyId =
        server.demoStore().findRaw("AdminStaff", {{"staffContact", "pharmacy"}})->value("_id", "");
    struct Ending
    {
        const char *how;
        // Gets the token of the stream that should end. Logging out uses it; the administrator's
        // update ignores it and works on the whole account through its _id.
        std::function<Answer(const std::string &token)> end;
    };
    const std::vector<Ending> endings = {{"logout",
                                          [&](const std::string &token) {
                                              return server.post("entry/logOut", {{"skipMiddleWare", true}}, token);
                                          }},
                                         {"Remove All Logins", [&](const std::string &) {
                                              return server.put(
                                                  "common/updateOne",
                                                  {{"useModel", "AdminStaff"},
                                                   {"useUpdateWhere", pharmacyId},
                                                   {"useData", {{"removeLogin", true}, {"loginToken", Json::array()}}}},
                                                  admin);
                                          }}};
    for (const Ending &ending : endings) {
        const std::string token = server.login("pharmacy", TestCampServer::kDemoPassword);
        const auto stream = listen(token);
        // A second login of the same account, opened anew in each round, to tell the end of one
        // login from the end of the account's logins.
        const auto otherLogin = listen(server.login("pharmacy", TestCampServer::kDemoPassword));
        ASSERT_EQ(ending.end(token).status, 200) << ending.how;
        // The end is announced by an event first, and only then must the connection close, which
        // endsWithin checks.
        const auto last = stream->next();
        ASSERT_TRUE(last) << ending.how;
        EXPECT_EQ(last->name, "end") << ending.how;
        EXPECT_EQ(last->data["message"], "Invalid Token") << ending.how;
        EXPECT_TRUE(stream->endsWithin()) << ending.how;
        // Checked for logout alone, since the other ending empties the account's list of logins.
        if (std::string(ending.how) == "logout")
            EXPECT_FALSE(otherLogin->endsWithin(300ms)) << "another login of the account keeps its stream";
    }
    EXPECT_EQ(EventStreamClient(server.port(), "").status(), 401);
}

TEST_F(FeedTest, TheStreamEndsWhenItsTokenExpires)
{
    const std::string token = server.login("pharmacy", TestCampServer::kDemoPassword);
    const Json claims = tokenClaims(token);
    // The server's own key is read from its data folder, so that the token signed below passes as
    // one the server issued.
    const auto keyBytes = crypto::readPrivateFile(server.dataFolder() / "token-key");
    auth::SigningKey key{};
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Same account, camp and session as the real login, with an expiry one second from now. The
    // session itself is still valid, so nothing but the expiry can end the stream.
    const std::string soonExpired =
        auth::signLoginToken({claims["_id"], claims["newDbName"], claims["sid"], now, now + 1}, key);
    const auto stream = listen(soonExpired);
    ASSERT_EQ(stream->status(), 200);
    // Four seconds leave room for the one second of validity and the server's delay in noticing
    // it.
    const auto last = stream->next(4s);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->name, "end");
    EXPECT_TRUE(stream->endsWithin());
}

TEST_F(FeedTest, APageReadIsAnswered304UntilTheCampChanges)
{
    const std::string admin = server.loginAdmin();
    const Json list = {{"useModel", "Doctor"},
                       {"useWhere", {{"status", 1}}},
                       {"useSort", "doctorName"},
                       {"useLimit", 20},
                       {"usePage", 1}};
    // Goes through the raw client because the tag travels in a request header. The body is the
    // same text each time, so a different answer can come only from the tag or from the data.
    auto read = [&](const std::string &tag) {
        return server.client().request("POST", "/curavel/_api/common/getAll", list.dump(),
                                       {{"Authorization", "Bearer " + admin}, {"If-None-Match", tag}});
    };
    const Answer first = read("");
    ASSERT_EQ(first.status, 200);
    const std::string tag = first.header("ETag");
    ASSERT_FALSE(tag.empty());

    const Answer same = read(tag);
    EXPECT_EQ(same.status, 304);
    EXPECT_EQ(same.raw, "");
    EXPECT_EQ(same.header("ETag"), tag);
    // The header may list several tags; one match among them is enough for a 304.
    EXPECT_EQ(read("\"other\", " + tag).status, 304);
    EXPECT_EQ(read("").raw, first.raw) << "read again whole while nothing changed";

    ASSERT_EQ(addRecord("Doctor", {{"doctorName", "Dr. Changed The Page"}}, admin).status, 200);
    // The tag from before the insert must now miss, and the answer is a whole page again with a
    // tag of its own.
    const Answer after = read(tag);
    EXPECT_EQ(after.status, 200);
    EXPECT_NE(after.header("ETag"), tag);
    EXPECT_NE(after.raw.find("Dr. Changed The Page"), std::string::npos);
}

class FeedBoundsTest : public FeedTest
{
protected:
    // Static because it runs before the base class is built. The bounds rise by one from desk to
    // camp to server, so each can be reached while the next wider one still has room.
    static http::ServerOptions bounded()
    {
        http::ServerOptions options;
        options.feedStreamsPerDesk = 2;
        options.feedStreamsPerCamp = 3;
        options.feedStreams = 4;
        options.feedHeartbeat = 100ms;
        return options;
    }
    FeedBoundsTest() : FeedTest(bounded()) {}
};

TEST_F(FeedBoundsTest, StreamsBeyondTheBoundsAreRefused503)
{
    const std::string desk = server.loginAdmin();
    std::vector<std::unique_ptr<EventStreamClient>> open;
    open.push_back(listen(desk));
    open.push_back(listen(desk));
    // The count goes like this: the desk holds 2 and its third is refused; a second login makes 3
    // for the camp, so a further login is refused although that desk has none; the other camp's
    // first makes 4 in all, so its second is refused although its camp holds only 1.
    EXPECT_EQ(listen(desk)->status(), 503) << "per desk";
    open.push_back(listen(server.loginAdmin()));
    EXPECT_EQ(listen(server.loginAdmin())->status(), 503) << "per camp";
    open.push_back(listen(anotherCamp()));
    const auto refused = listen(server.login("admin", "other-camp-password", "9123456780"));
    EXPECT_EQ(refused->status(), 503) << "in all";
    EXPECT_NE(refused->refusalBody().find("Busy"), std::string::npos);
    // A refusal must not cost anyone a stream that was already open.
    for (const auto &stream : open)
        EXPECT_EQ(stream->status(), 200);

    // A closed stream gives its place back once the server notices.
    open.front().reset();
    bool reopened = false;
    // The server learns of the closed connection in its own time, so the test retries up to 50
    // times with 20 ms pauses, about a second in all, instead of expecting the place at once.
    for (int attempt = 0; attempt < 50 && !reopened; ++attempt) {
        reopened = listen(desk)->status() == 200;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(reopened);
}

TEST_F(FeedBoundsTest, AnIdleStreamCarriesOnlyShortHeartbeats)
{
    const auto stream = listen(server.loginAdmin());
    // Counted after listen has read the ready event, so that its bytes stay out of the sum.
    const std::size_t before = stream->bytesRead();
    EXPECT_FALSE(stream->next(550ms)) << "no event while nothing changes";
    // At one heartbeat every 100 ms about five fit into 550 ms; asking for three tolerates a slow
    // machine.
    EXPECT_GE(stream->heartbeats(), 3U);
    // Two bytes for each heartbeat account for everything received, so any other traffic on the
    // idle stream breaks the equality.
    EXPECT_EQ(stream->bytesRead() - before, 2 * stream->heartbeats());
}

} // namespace
