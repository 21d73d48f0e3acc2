/*
 * Runs a camp server on a background thread and offers shortcuts for calling it over HTTP. The
 * constructor seeds the demo camp in a temporary folder, binds the server and only then starts the
 * thread. Requests go through client(), so they share one source address but each shortcut opens
 * its own connection. Tests can also reach the server's stores directly, which is how
 * tokenForLevel creates accounts without signing in.
 */
#include "support/test_camp_server.h"

#include "auth/login_token.h"
#include "crypto/crypto_library.h"
#include "crypto/private_file.h"
#include "crypto/random_text.h"
#include "support/test_database.h"

#include <random>

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>

namespace curavel::testing {

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "curavel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

TestCampServer::TestCampServer(http::ServerOptions options)
{
    crypto::initialiseCryptoLibrary();
    {
        tenancy::CampRegistry registry(m_folder.path(), testDatabase());
        m_demo = camp::ensureDemoCamp(registry, kDemoPassword);
    }
    options.dataFolder = m_folder.path();
    // A database chosen by the caller is kept, whereas the folder, address and port are always
    // overwritten.
    if (options.database.empty())
        options.database = testDatabase();
    options.listenAddress = "127.0.0.1";
    options.port = 0;
    m_server = std::make_unique<http::CampServer>(options);
    // Port 0 lets the system choose, so the real port is known only from bind. It is stored before
    // the thread starts.
    m_port = m_server->bind();
    m_thread = std::thread([this] { m_server->serve(); });
    std::random_device random;
    // Each part falls in 1 to 254, which avoids 0 and 255: a random 253 gives 254, and 254 gives
    // 1.
    m_clientAddress = "127." + std::to_string(random() % 254 + 1) + "." + std::to_string(random() % 254 + 1) + "." +
        std::to_string(random() % 254 + 1);
}

TestCampServer::~TestCampServer()
{
    // The thread must be joined before the members go, since destroying a joinable std::thread
    // terminates the program. m_folder is declared first and so is removed last, after the server.
    m_server->stop();
    m_thread.join();
}

store::CampStore &TestCampServer::demoStore() { return registry().store(demoCampName()); }

std::string TestCampServer::demoCampName() const
{
    // Looks the camp up by the same country code that signIn sends. The result is dereferenced
    // unchecked, so the demo camp must still be registered under that contact.
    return *m_server->registry().findByContact("91", m_demo.regContact);
}

HttpClient TestCampServer::client() const { return HttpClient(m_port, {.localAddress = m_clientAddress}); }

Answer TestCampServer::post(const std::string &endpoint, const Json &body, const std::string &token) const
{
    return postRaw(endpoint, body.dump(), token);
}

Answer TestCampServer::postRaw(const std::string &endpoint, const std::string &body, const std::string &token) const
{
    return client().post("/curavel/_api/" + endpoint, body, bearer(token));
}

Answer TestCampServer::put(const std::string &endpoint, const Json &body, const std::string &token) const
{
    return client().request("PUT", "/curavel/_api/" + endpoint, body.dump(), bearer(token));
}

Answer TestCampServer::signIn(const std::string &userName, const std::string &password,
                              const std::string &regContact) const
{
    return post("entry/signIn",
                {{"deviceInfo", {{"deviceName", "test"}}},
                 {"loginType", "Admin"},
                 {"countryCode", "91"},
                 {"regContact", regContact},
                 {"loginUserName", userName},
                 {"loginPassword", password}});
}

std::string TestCampServer::login(const std::string &userName, const std::string &password,
                                  const std::string &regContact) const
{
    const Answer answer = signIn(userName, password, regContact);
    // EXPECT_EQ records the failure but lets the test continue, so a value must still be returned;
    // an empty token makes bearer() send no header.
    EXPECT_EQ(answer.status, 200) << answer.raw;
    return answer.body.is_object() && answer.body["data"].is_string() ? answer.body["data"].get<std::string>() : "";
}

std::string TestCampServer::loginAdmin() const { return login(m_demo.loginUserName, m_demo.loginPassword); }

std::string TestCampServer::tokenForLevel(const Json &pageControls, const Json &activityControls, int kind)
{
    store::CampStore &store = demoStore();
    // The random suffixes let one test call this many times in the same camp without repeating a
    // name or contact.
    const std::string level = store.insertRaw("AccessLevel",
                                              {{"accessName", "Tested " + crypto::randomHex(4)},
                                               {"pageControls", pageControls},
                                               {"activityControls", activityControls},
                                               {"status", kind}});
    // The same session id goes into the staff record and the signed token, so that the token
    // refers to a login the account has on record.
    const std::string sessionId = crypto::randomHex(16);
    const std::string staffId = store.insertRaw("AdminStaff",
                                                {{"staffName", "Tested Member"},
                                                 {"staffContact", "tested-" + crypto::randomHex(4)},
                                                 {"accessLevel", level},
                                                 {"loginToken", Json::array({{{"sid", sessionId}}})}});
    // Signing uses the key file in the server's own data folder, so the file must exist by now.
    const auto keyBytes = crypto::readPrivateFile(dataFolder() / "token-key");
    auth::SigningKey key{};
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The last two values are the current time and one hour later, in seconds.
    return auth::signLoginToken({staffId, demoCampName(), sessionId, now, now + 3600}, key);
}

Answer TestCampServer::upload(const std::string &folder, const std::string &bytes, const std::string &token) const
{
    // The content type carries the boundary used in the body, so both must come from the same
    // call. HttpClient::post cannot send it, as it leaves the type at JSON.
    const auto [contentType, body] = multipartFile("mediaFile", bytes, "picture.jpg");
    return client().request("POST", "/curavel/_api/common/media/" + folder, body, bearer(token), contentType);
}

Json tokenClaims(const std::string &token)
{
    const size_t first = token.find('.');
    const size_t second = token.find('.', first + 1);
    // In "aaa.bbb.ccc" the dots are at 3 and 7, so this takes three characters from index 4.
    const std::string payload = token.substr(first + 1, second - first - 1);
    // Base64 text is longer than what it encodes, so the payload's size is room enough; 8
    // characters give 6 bytes, and the string is cut to that length afterwards.
    std::string bytes(payload.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(bytes.data()), bytes.size(), payload.data(), payload.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return nullptr;
    bytes.resize(length);
    // With exceptions turned off, text that is not JSON gives a discarded value, while a failed
    // base64 decoding above gives null.
    return Json::parse(bytes, nullptr, false);
}

std::string tinyPng()
{
    // 1x1 transparent PNG.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
        0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
        0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char *>(png), sizeof png);
}

} // namespace curavel::testing
