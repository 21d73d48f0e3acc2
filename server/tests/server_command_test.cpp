// The curavel-server program itself: the demo command, serving, and the files it keeps.
#include "support/test_camp_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>

using namespace curavel::testing;

namespace {

// Runs a shell command line; returns its standard output.
std::string run(const std::string &commandLine, int *exitCode = nullptr)
{
    std::string output;
    FILE *pipe = popen(commandLine.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

unsigned mode(const std::filesystem::path &file)
{
    struct stat info{};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(ServerCommand, DemoPrintsTheSameLoginEveryTimeAndChangesNothing)
{
    TemporaryFolder folder;
    const std::string command = std::string(CURAVEL_SERVER_BINARY) + " demo --data " + folder.path().string();
    int exitCode = -1;
    const std::string first = run(command, &exitCode);
    EXPECT_EQ(exitCode, 0);
    const Json login = Json::parse(first);
    EXPECT_EQ(login["regContact"], "9876543210");
    EXPECT_EQ(login["loginUserName"], "admin");
    EXPECT_GE(login["loginPassword"].get<std::string>().size(), 12u);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1);

    const auto registry = folder.path() / "registry.json";
    const auto before = std::filesystem::last_write_time(registry);
    EXPECT_EQ(run(command), first);
    EXPECT_EQ(std::filesystem::last_write_time(registry), before);

    for (const char *secret : {"demo-password", "registry.json"})
        EXPECT_EQ(mode(folder.path() / secret), 0600u) << secret;
}

TEST(ServerCommand, ServeAnnouncesItsAddressAndAnswers)
{
    TemporaryFolder folder;
    const std::string log = (folder.path() / "serve.log").string();
    const std::string command = std::string(CURAVEL_SERVER_BINARY) + " serve --data " + folder.path().string() +
                                " --port 0 > " + log + " 2>&1 & echo $!";
    const int pid = std::stoi(run(command));
    std::smatch found;
    std::string announced;
    for (int i = 0; i < 200 && !std::regex_search(announced, found, std::regex(R"(listening on 127\.0\.0\.1:(\d+)\n)")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(log);
        announced.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(found.empty()) << announced;
    httplib::Client client("127.0.0.1", std::stoi(found[1]));
    const Answer version = toAnswer(client.Post("/curavel/_api/common/getSoftwareVersion", "{}", "application/json"));
    EXPECT_EQ(version.status, 200);
    EXPECT_EQ(version.body["data"]["softVersion"], CURAVEL_VERSION);
    const Answer signUp = toAnswer(client.Post("/curavel/_api/entry/createOtp",
                                               R"({"countryCode": "91", "regContact": "9000000001"})", "application/json"));
    EXPECT_EQ(signUp.status, 406);
    EXPECT_EQ(signUp.body["message"], "NotAcceptableError: Sign Up Is Closed");
    kill(pid, SIGTERM);
    EXPECT_EQ(mode(folder.path() / "token-key"), 0600u);
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "token-key"), 32u);
}

TEST(ServerCommand, CreateCampTakesThePasswordFromStandardInputOrMakesOneUp)
{
    TemporaryFolder folder;
    const std::string base = std::string(CURAVEL_SERVER_BINARY) + " create-camp --data " + folder.path().string();
    int exitCode = -1;
    const Json piped = Json::parse(run("echo 'operator-chosen-pw' | " + base +
                                       " --contact 9555555555 --name 'River Camp' --admin-user boss", &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(piped["regContact"], "9555555555");
    EXPECT_FALSE(piped.contains("loginPassword"));
    const Json generated = Json::parse(run(base + " --contact 9666666666 --name 'Lake Camp' --admin-user boss < /dev/null"));
    ASSERT_TRUE(generated["loginPassword"].is_string());

    run(base + " --contact 9555555555 --name 'Again' --admin-user boss < /dev/null 2>/dev/null", &exitCode);
    EXPECT_NE(exitCode, 0) << "a contact has one camp only";

    curavel::http::ServerOptions options;
    options.dataFolder = folder.path();
    options.port = 0;
    curavel::http::CampServer server(options);
    const int port = server.bind();
    std::thread serving([&] { server.serve(); });
    httplib::Client client("127.0.0.1", port);
    auto signIn = [&](const std::string &contact, const std::string &password) {
        const Json body = {{"loginType", "Admin"}, {"countryCode", "91"}, {"regContact", contact},
                           {"loginUserName", "boss"}, {"loginPassword", password}};
        return toAnswer(client.Post("/curavel/_api/entry/signIn", body.dump(), "application/json")).status;
    };
    EXPECT_EQ(signIn("9555555555", "operator-chosen-pw"), 200);
    EXPECT_EQ(signIn("9666666666", generated["loginPassword"]), 200);
    server.stop();
    serving.join();
}

} // namespace
