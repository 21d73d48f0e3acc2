// Camp registration over the API when the server enables it.
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace curavel::testing;

namespace {

// Sets just signUpEnabled and leaves the other options at their defaults. The closed server in the
// last test is built without options, so that test rests on this flag being off by default.
curavel::http::ServerOptions signUpOpen()
{
    curavel::http::ServerOptions options;
    options.signUpEnabled = true;
    return options;
}

// Only the ticket and the contact vary, because those are the two values sign-up has to match; the
// contact must be the number createOtp was called with.
Json form(const std::string &otpId, const std::string &contact)
{
    return {{"otpId", otpId},
            {"businessName", "Hill Camp"},
            {"businessEmail", "hill@example.org"},
            {"businessAddress", "Main Road"},
            {"businessState", "Himachal Pradesh"},
            {"businessCountry", "India"},
            {"referralCode", ""},
            {"countryCode", "91"},
            {"regContact", contact}};
}

TEST(SignUp, ATicketCreatesTheCampAndTheLoginGoesOnlyToTheContact)
{
    TestCampServer server(signUpOpen());
    const Answer otp = server.post("entry/createOtp", {{"countryCode", "91"}, {"regContact", "9111111111"}});
    ASSERT_EQ(otp.status, 200) << otp.raw;
    const std::string ticket = otp.body["data"]["_id"];

    const Answer created = server.post("entry/signUp", form(ticket, "9111111111"));
    ASSERT_EQ(created.status, 200) << created.raw;
    EXPECT_EQ(created.raw.find("Password:"), std::string::npos);

    // The login is in the SMS outbox, addressed to the master contact.
    std::string sms;
    for (const auto &entry : std::filesystem::directory_iterator(server.dataFolder() / "outbox"))
        sms = Json::parse(std::ifstream(entry.path()))["text"];
    std::smatch password;
    // The matches in password point into sms, so sms must stay alive and unchanged until
    // password[1] has been read for the login.
    ASSERT_TRUE(std::regex_search(sms, password, std::regex("Password: (\\S+)"))) << sms;
    // A login with the captured password shows that the SMS carries the one the server stored; the
    // token then reads back the camp made from the form.
    const std::string token = server.login("9111111111", password[1], "9111111111");
    const Answer business =
        server.post("common/getOne", {{"useModel", "BusinessInfo"}, {"useWhere", {{"status", 1}}}}, token);
    EXPECT_EQ(business.body["data"]["businessName"], "Hill Camp");

    // A ticket works once; a registered number gets no new ticket.
    EXPECT_EQ(server.post("entry/signUp", form(ticket, "9111111111")).status, 406);
    EXPECT_EQ(server.post("entry/createOtp", {{"countryCode", "91"}, {"regContact", "9111111111"}}).status, 406);
}

TEST(SignUp, TicketsBelongToTheirNumberAndSignUpCanBeClosed)
{
    TestCampServer open(signUpOpen());
    const std::string ticket =
        open.post("entry/createOtp", {{"countryCode", "91"}, {"regContact", "9222222222"}}).body["data"]["_id"];
    const Answer otherNumber = open.post("entry/signUp", form(ticket, "9333333333"));
    EXPECT_EQ(otherNumber.status, 406);
    EXPECT_EQ(otherNumber.body["message"], "NotAcceptableError: Sign Up Session Expired, Start Again");

    TestCampServer closed;
    for (const char *endpoint : {"entry/createOtp", "entry/signUp"}) {
        // "x" is no issued ticket, yet the answer is "Sign Up Is Closed" and not "Session
        // Expired", so the closed check has to come before the ticket check.
        const Answer answer = closed.post(endpoint, form("x", "9444444444"));
        EXPECT_EQ(answer.status, 406) << endpoint;
        EXPECT_EQ(answer.body["message"], "NotAcceptableError: Sign Up Is Closed") << endpoint;
    }
}

} // namespace
