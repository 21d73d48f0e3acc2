// The curavel-server program itself: the demo command, serving, and the files it keeps.
#include "support/server_process.h"
#include "support/test_camp_server.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>

using namespace curavel::testing;

namespace {

// Gives the permission bits alone; the mask drops the file type that st_mode also holds. The
// zeroed struct makes a missing file read as mode 0, which matches none of the modes expected
// here.
unsigned mode(const std::filesystem::path &file)
{
    struct stat info
    {};
    stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

// Everything the server keeps under its data folder is its user's alone.
void expectPrivateTree(const std::filesystem::path &folder)
{
    // Counts what was visited, because a loop over an empty folder would pass without checking
    // anything.
    int entries = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
        ++entries;
        // Folders need the execute bit to be entered, hence 0700 against 0600 for files. The
        // iterator yields what lies below the folder, not the folder itself.
        EXPECT_EQ(mode(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
    }
    EXPECT_GT(entries, 0);
}

TEST(ServerCommand, DemoPrintsTheSameLoginEveryTimeAndChangesNothing)
{
    TemporaryFolder folder;
    const std::string command = std::string(CURAVEL_SERVER_BINARY) + " demo --data " + folder.path().string();
    int exitCode = -1;
    const std::string first = runCommand(command, &exitCode);
    EXPECT_EQ(exitCode, 0);
    const Json login = Json::parse(first);
    EXPECT_EQ(login["regContact"], "9876543210");
    EXPECT_EQ(login["loginUserName"], "admin");
    EXPECT_GE(login["loginPassword"].get<std::string>().size(), 12u);
    // The JSON parsed above must be one line ending in a newline, so a script can read it as a
    // single record.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1);

    const auto registry = folder.path() / "registry.json";
    // Taken after the first run, which creates the registry; the second run must print the same
    // text and leave this time alone.
    const auto before = std::filesystem::last_write_time(registry);
    EXPECT_EQ(runCommand(command), first);
    EXPECT_EQ(std::filesystem::last_write_time(registry), before);

    // The tree check accepts whatever files it finds, so these two are named to prove that they
    // exist as well.
    for (const char *secret : {"demo-password", "registry.json"})
        EXPECT_EQ(mode(folder.path() / secret), 0600u) << secret;
    expectPrivateTree(folder.path());
}

TEST(ServerCommand, ServeAnnouncesItsAddressAndAnswers)
{
    TemporaryFolder folder;
    // Held in an optional so that reset() can end the server process object before the files are
    // examined, not at the end of the test.
    std::optional<ServerProcess> serving;
    serving.emplace(CURAVEL_SERVER_BINARY, folder.path());
    // Port 0 means no address was announced. Everything below needs the port, so the test stops
    // here and shows the server's log.
    ASSERT_NE(serving->port(), 0) << serving->log();
    HttpClient client = serving->client();
    const Answer version = client.post("/curavel/_api/common/getSoftwareVersion", "{}");
    EXPECT_EQ(version.status, 200);
    EXPECT_EQ(version.body["data"]["softVersion"], CURAVEL_VERSION);
    const Answer signUp =
        client.post("/curavel/_api/entry/createOtp", R"({"countryCode": "91", "regContact": "9000000001"})");
    EXPECT_EQ(signUp.status, 406);
    EXPECT_EQ(signUp.body["message"], "NotAcceptableError: Sign Up Is Closed");
    serving.reset();
    EXPECT_EQ(mode(folder.path() / "token-key"), 0600u);
    // The same 32 bytes that the server demands of a key file given to it by option.
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "token-key"), 32u);
    expectPrivateTree(folder.path());
}

TEST(ServerCommand, CreateCampTakesThePasswordFromStandardInputOrMakesOneUp)
{
    TemporaryFolder folder;
    // A server is already running on the folder: new camps reach it without a restart.
    curavel::http::ServerOptions options;
    options.dataFolder = folder.path();
    options.database = curavel::testing::testDatabase();
    // Port 0 lets the system pick a free port. bind() returns the one chosen, and runs before the
    // thread starts so the client below knows where to connect.
    options.port = 0;
    curavel::http::CampServer server(options);
    const int port = server.bind();
    std::thread serving([&] { server.serve(); });

    const std::string base = std::string(CURAVEL_SERVER_BINARY) + " create-camp --data " + folder.path().string();
    int exitCode = -1;
    // echo ends its line with a newline, yet the sign-in below uses the bare word, so the newline
    // must not become part of the password. A password the operator supplied is not printed back.
    const Json piped = Json::parse(runCommand("echo 'operator-chosen-pw' | " + base +
                                                  " --contact 9555555555 --name 'River Camp' --admin-user boss",
                                              &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(piped["regContact"], "9555555555");
    EXPECT_FALSE(piped.contains("loginPassword"));
    // /dev/null ends the input at once, so no password arrives and the command has to make one up.
    // Its output is where the test learns it.
    const Json generated =
        Json::parse(runCommand(base + " --contact 9666666666 --name 'Lake Camp' --admin-user boss < /dev/null"));
    ASSERT_TRUE(generated["loginPassword"].is_string());

    // Reuses the first camp's contact. exitCode still holds the 0 of the first run, so only a
    // failure of this command can change it.
    runCommand(base + " --contact 9555555555 --name 'Again' --admin-user boss < /dev/null 2>/dev/null", &exitCode);
    EXPECT_NE(exitCode, 0) << "a contact has one camp only";

    HttpClient client(port);
    auto signIn = [&](const std::string &contact, const std::string &password) {
        const Json body = {{"loginType", "Admin"},
                           {"countryCode", "91"},
                           {"regContact", contact},
                           {"loginUserName", "boss"},
                           {"loginPassword", password}};
        return client.post("/curavel/_api/entry/signIn", body.dump()).status;
    };
    EXPECT_EQ(signIn("9555555555", "operator-chosen-pw"), 200);
    EXPECT_EQ(signIn("9666666666", generated["loginPassword"]), 200);
    // stop() makes serve() return so that join() can finish. The thread uses server by reference
    // and must end before server goes out of scope.
    server.stop();
    serving.join();
}

} // namespace

namespace {

TEST(ServerCommand, ServeRefusesAKeyFileOthersCanReadOrOfTheWrongSize)
{
    const TemporaryFolder folder;
    const std::string good(32, 'k');
    // Each row breaks one rule only: the open files have the right length, and the files of the
    // wrong length have private modes. The last row shows that a trailing newline counts, making
    // 33 bytes.
    const struct
    {
        const char *name;
        std::string content;
        unsigned mode;
        const char *message;
    } cases[] = {
        {"readable by the group", good, 0640, "is open to other users"},
        {"readable by everyone", good, 0604, "is open to other users"},
        {"too short", std::string(16, 'k'), 0600, "holds 16 bytes, not 32"},
        {"too long", good + "\n", 0600, "holds 33 bytes, not 32"},
    };
    for (const auto &c : cases) {
        const auto file = folder.path() / "key";
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the server reads it. The mode is set afterwards because a newly created file gets
        // its mode from the umask.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        std::filesystem::permissions(file, std::filesystem::perms(c.mode));
        int exitCode = 0;
        // The message is looked for in the combined output, so standard error is joined to
        // standard output.
        const std::string output =
            runCommand(std::string(CURAVEL_SERVER_BINARY) + " serve --data " + (folder.path() / "data").string() +
                           " --port 0 --token-key-file " + file.string() + " 2>&1",
                       &exitCode);
        EXPECT_NE(exitCode, 0) << c.name;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.name << ": " << output;
    }
}

} // namespace
