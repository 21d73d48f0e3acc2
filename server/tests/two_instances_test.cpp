// Two server instances over one PostgreSQL database, as behind a load balancer: the second a
// process of its own on the first one's data folder, both given one token key file. Whatever
// a desk did through one instance holds on the other.
#include "crypto/private_file.h"
#include "support/event_stream_client.h"
#include "support/server_process.h"
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

using namespace curavel;
using namespace curavel::testing;

namespace {

// The shared key file, made before either instance starts.
std::filesystem::path sharedKey(const TemporaryFolder &folder)
{
    std::string key(32, '\0');
    randombytes_buf(key.data(), key.size());
    const auto file = folder.path() / "token-key";
    crypto::writePrivateFile(file, key);
    return file;
}

http::ServerOptions withKey(const std::filesystem::path &keyFile)
{
    http::ServerOptions options;
    options.tokenKeyFile = keyFile;
    options.signUpEnabled = true;
    return options;
}

class TwoInstancesTest : public ::testing::Test
{
protected:
    TemporaryFolder keyFolder;
    std::filesystem::path keyFile = sharedKey(keyFolder);
    TestCampServer first{withKey(keyFile)};
    // The environment carries the database (CURAVEL_DATABASE) and the key file to the second one.
    int keyVariable = ::setenv("CURAVEL_TOKEN_KEY_FILE", keyFile.c_str(), 1);
    int signUpVariable = ::setenv("CURAVEL_ENABLE_SIGNUP", "1", 1);
    ServerProcess second{CURAVEL_SERVER_BINARY, first.dataFolder()};

    Answer onSecond(const std::string &endpoint, const Json &body, const std::string &token = "") const
    {
        return HttpClient(second.port(), {.localAddress = first.clientAddress()})
            .post("/curavel/_api/" + endpoint, body.dump(), bearer(token));
    }
    Answer signInOnSecond(const std::string &password, const std::string &userName = "admin",
                          const std::string &regContact = "9876543210") const
    {
        return onSecond("entry/signIn",
                        {{"loginType", "Admin"},
                         {"countryCode", "91"},
                         {"regContact", regContact},
                         {"loginUserName", userName},
                         {"loginPassword", password}});
    }
    // Signs a camp up for `contact` through `signUp` (one instance's post); returns the password of
    // its administrator, as the SMS outbox of the shared data folder has it.
    std::string signUpCamp(const std::string &contact,
                           const std::function<Answer(const std::string &, const Json &)> &signUp) const
    {
        const Json number = {{"countryCode", "91"}, {"regContact", contact}};
        const Answer otp = signUp("entry/createOtp", number);
        EXPECT_EQ(otp.status, 200) << otp.raw;
        Json form = {{"otpId", otp.body["data"]["_id"]},
                     {"businessName", "Camp " + contact},
                     {"businessEmail", "camp@example.org"},
                     {"businessAddress", "Ghat Road"},
                     {"businessState", "Bihar"},
                     {"businessCountry", "India"}};
        form.update(number);
        const Answer created = signUp("entry/signUp", form);
        EXPECT_EQ(created.status, 200) << created.raw;
        const std::regex login("Password: (\\S+)");
        for (const auto &entry : std::filesystem::directory_iterator(first.dataFolder() / "outbox")) {
            const std::string text = Json::parse(std::ifstream(entry.path()))["text"];
            std::smatch password;
            if (text.find(contact) != std::string::npos && std::regex_search(text, password, login))
                return password[1];
        }
        ADD_FAILURE() << "no login for " << contact << " in the outbox";
        return "";
    }
    // A call every logged-in member may make: their own staff record.
    static Json ownRecord(const std::string &token)
    {
        return {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", tokenClaims(token)["_id"]}}}};
    }
    int statusOnSecond(const std::string &token) const
    {
        return onSecond("common/getOne", ownRecord(token), token).status;
    }
    // The status `ask` gives once the other instance heard of the commit before it (its accounts are
    // kept in memory until it hears), or the last one after two seconds.
    static int statusOnceHeard(const std::function<int()> &ask, int expected)
    {
        int status = ask();
        for (int tries = 0; status != expected && tries < 200; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            status = ask();
        }
        return status;
    }
    int statusOnSecondOnceHeard(const std::string &token) const
    {
        return statusOnceHeard([&] { return statusOnSecond(token); }, 401);
    }
};

TEST_F(TwoInstancesTest, ALoginOnOneIsAcceptedByTheOtherUntilItEnds)
{
    ASSERT_NE(second.port(), 0) << second.log();
    const std::string admin = first.loginAdmin();
    EXPECT_EQ(statusOnSecond(admin), 200);

    const std::string member = first.login("pharmacy", TestCampServer::kDemoPassword);
    ASSERT_EQ(statusOnSecond(member), 200);
    ASSERT_EQ(first.post("entry/logOut", {{"skipMiddleWare", true}}, member).status, 200);
    EXPECT_EQ(statusOnSecondOnceHeard(member), 401);

    const std::string again = first.login("pharmacy", TestCampServer::kDemoPassword);
    ASSERT_EQ(statusOnSecond(again), 200);
    const std::string memberId = tokenClaims(again)["_id"];
    const Json removeLogins = {{"useModel", "AdminStaff"},
                               {"useMessage", "Staff Info"},
                               {"useUpdateWhere", memberId},
                               {"useData", {{"removeLogin", true}, {"loginToken", Json::array()}}}};
    ASSERT_EQ(first.put("common/updateOne", removeLogins, admin).status, 200);
    EXPECT_EQ(statusOnSecondOnceHeard(again), 401);

    // And the other way round: a logout on the second ends the session on the first.
    const std::string third = first.login("pharmacy", TestCampServer::kDemoPassword);
    ASSERT_EQ(onSecond("entry/logOut", {{"skipMiddleWare", true}}, third).status, 200);
    EXPECT_EQ(statusOnceHeard([&] { return first.post("common/getOne", ownRecord(third), third).status; }, 401), 401);
}

TEST_F(TwoInstancesTest, ACommitOnOneIsAnnouncedToTheDesksOfTheOther)
{
    ASSERT_NE(second.port(), 0) << second.log();
    const std::string admin = first.loginAdmin();
    const std::string member = first.login("pharmacy", TestCampServer::kDemoPassword);
    EventStreamClient onFirst(first.port(), member);
    EventStreamClient onSecondDesk(second.port(), member);
    for (EventStreamClient *stream : {&onFirst, &onSecondDesk})
        ASSERT_EQ(stream->next()->name, "ready");

    ASSERT_EQ(onSecond("common/insertOne",
                       {{"useModel", "Doctor"}, {"useMessage", "Info"}, {"useData", {{"doctorName", "Dr. Relayed"}}}},
                       admin)
                  .status,
              200);
    for (EventStreamClient *stream : {&onFirst, &onSecondDesk}) {
        const auto heard = stream->next();
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->data["collections"], Json({"Doctor"}));
    }
    // A logout on the first ends the desk's stream on the second too.
    ASSERT_EQ(first.post("entry/logOut", {{"skipMiddleWare", true}}, member).status, 200);
    const auto last = onSecondDesk.next();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->name, "end");
}

TEST_F(TwoInstancesTest, FailedSignInsCountAcrossBoth)
{
    ASSERT_NE(second.port(), 0) << second.log();
    // Alternating instances, the desk gets no more free tries than on one.
    Answer answer;
    int tries = 0;
    for (; tries < 10 && answer.status != 429; ++tries)
        answer = tries % 2 == 0 ? first.signIn("admin", "guess") : signInOnSecond("guess");
    ASSERT_EQ(answer.status, 429) << answer.raw;
    EXPECT_EQ(tries, 4); // three free tries, the fourth must wait
    EXPECT_EQ(first.signIn("admin", first.demo().loginPassword).status, 429);
    EXPECT_EQ(signInOnSecond(first.demo().loginPassword).status, 429);
}

TEST_F(TwoInstancesTest, ASignUpTicketFromOneServesOnceOnEither)
{
    ASSERT_NE(second.port(), 0) << second.log();
    const Json number = {{"countryCode", "91"}, {"regContact", "9777777712"}};
    const Answer otp = first.post("entry/createOtp", number);
    ASSERT_EQ(otp.status, 200) << otp.raw;
    Json form = {
        {"otpId", otp.body["data"]["_id"]}, {"businessName", "River Camp"}, {"businessEmail", "river@example.org"},
        {"businessAddress", "Ghat Road"},   {"businessState", "Bihar"},     {"businessCountry", "India"}};
    form.update(number);
    const Answer created = onSecond("entry/signUp", form);
    EXPECT_EQ(created.status, 200) << created.raw;
    const Answer again = first.post("entry/signUp", form);
    EXPECT_EQ(again.body["message"], "NotAcceptableError: Sign Up Session Expired, Start Again") << again.raw;
}

TEST_F(TwoInstancesTest, ACampSignedUpOnOneIsServedByTheOtherWithoutARestart)
{
    ASSERT_NE(second.port(), 0) << second.log();
    // Each instance has already looked for the contact, and not found it, before the other adds it.
    EXPECT_EQ(first.signIn("9777777721", "guess", "9777777721").status, 406);
    const std::string onSecondPassword =
        signUpCamp("9777777721", [&](const std::string &e, const Json &b) { return onSecond(e, b); });
    // After a miss, an instance looks at the registry again a second later at the soonest.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(first.signIn("9777777721", onSecondPassword, "9777777721").status, 200);

    EXPECT_EQ(signInOnSecond("guess", "9777777722", "9777777722").status, 406);
    const std::string onFirstPassword =
        signUpCamp("9777777722", [&](const std::string &e, const Json &b) { return first.post(e, b); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const Answer signedIn = signInOnSecond(onFirstPassword, "9777777722", "9777777722");
    EXPECT_EQ(signedIn.status, 200) << signedIn.raw;
}

TEST_F(TwoInstancesTest, ConcurrentTokenPressesAcrossBothNeverShareANumber)
{
    ASSERT_NE(second.port(), 0) << second.log();
    store::CampStore &store = first.demoStore();
    const std::string category = store.insertRaw("DistanceCategory",
                                                 {{"distanceCategory", "Near"},
                                                  {"limitFromNew", 1},
                                                  {"limitToNew", 500},
                                                  {"limitFromOld", 1},
                                                  {"limitToOld", 9}});
    constexpr int kPatients = 24;
    std::vector<std::string> patients;
    for (int i = 0; i < kPatients; ++i)
        patients.push_back(store.insertRaw(
            "Patient",
            {{"patientType", "NEW"}, {"patientName", "Patient " + std::to_string(i)}, {"distanceCategory", category}}));
    const std::string token = first.loginAdmin();

    // Each patient pressed twice at once, once through each instance: one number each, the second
    // press answered with the number the first was given.
    std::mutex mutex;
    std::vector<std::vector<std::string>> messages(kPatients);
    std::vector<std::thread> desks;
    for (int desk = 0; desk < 8; ++desk)
        desks.emplace_back([&, desk] {
            HttpClient client(desk % 2 == 0 ? first.port() : second.port(), {.localAddress = first.clientAddress()});
            for (int i = desk / 2; i < kPatients; i += 4) {
                const Json body = {{"patientId", patients[i]},
                                   {"distanceCategoryId", category},
                                   {"limitFromNew", "1"},
                                   {"limitToNew", "500"}};
                const Answer answer =
                    client.post("/curavel/_api/custom/assignTokenNewPatient", body.dump(), bearer(token));
                std::lock_guard lock(mutex);
                EXPECT_EQ(answer.status, 200) << answer.raw;
                messages[i].push_back(answer.body.value("message", ""));
            }
        });
    for (auto &desk : desks)
        desk.join();

    std::set<std::string> numbers;
    for (int i = 0; i < kPatients; ++i) {
        ASSERT_EQ(messages[i].size(), 2u);
        std::set<std::string> given;
        int fresh = 0;
        for (const std::string &message : messages[i]) {
            ASSERT_TRUE(message.starts_with("Token # ")) << message;
            given.insert(message.substr(8, 3));
            fresh += message.find("Already Assigned") == std::string::npos;
        }
        EXPECT_EQ(given.size(), 1u) << messages[i][0] << " / " << messages[i][1];
        EXPECT_EQ(fresh, 1) << messages[i][0] << " / " << messages[i][1];
        numbers.insert(*given.begin());
    }
    EXPECT_EQ(numbers.size(), size_t(kPatients));
}

} // namespace
