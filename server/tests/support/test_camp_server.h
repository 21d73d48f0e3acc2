#pragma once

#include "camp/demo_camp.h"
#include "http/camp_server.h"

#include "support/http_client.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace curavel::testing {

// A folder under the system's temporary directory, removed with everything in it at the end.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The real camp server, in this process, on a free loopback port, over a fresh data folder that
// holds the demo camp.
class TestCampServer
{
public:
    static constexpr const char *kDemoPassword = "demo-password-for-tests";

    explicit TestCampServer(http::ServerOptions options = {});
    ~TestCampServer();

    int port() const { return m_port; }
    const std::filesystem::path &dataFolder() const { return m_folder.path(); }
    const camp::DemoLogin &demo() const { return m_demo; }
    tenancy::CampRegistry &registry() { return m_server->registry(); }
    const http::EndpointTable &endpoints() const { return m_server->endpoints(); }
    // The demo camp's store, for arranging data a test needs.
    store::CampStore &demoStore();
    std::string demoCampName() const;

    // The clients of this server connect from an address of their own in 127.0.0.0/8, so that the
    // login throttling that servers on one PostgreSQL database share keeps each test apart.
    const std::string &clientAddress() const { return m_clientAddress; }
    HttpClient client() const;
    Answer post(const std::string &endpoint, const Json &body, const std::string &token = "") const;
    Answer put(const std::string &endpoint, const Json &body, const std::string &token = "") const;
    // A raw request body, for inputs that are not JSON.
    Answer postRaw(const std::string &endpoint, const std::string &body, const std::string &token = "") const;

    Answer signIn(const std::string &userName, const std::string &password,
                  const std::string &regContact = "9876543210") const;
    // Signs in and returns the token; fails the test when the login is refused.
    std::string login(const std::string &userName, const std::string &password,
                      const std::string &regContact = "9876543210") const;
    std::string loginAdmin() const;
    // The token of a new account of a new access level (`kind`, `pageControls`, `activityControls`)
    // in the demo camp. The account has no password: its login is recorded and signed directly, so a
    // table of many accounts stays fast.
    std::string tokenForLevel(const Json &pageControls, const Json &activityControls, int kind);
    // A picture upload (multipart part "mediaFile") to common/media/<folder>.
    Answer upload(const std::string &folder, const std::string &bytes, const std::string &token) const;

private:
    TemporaryFolder m_folder;
    camp::DemoLogin m_demo;
    std::unique_ptr<http::CampServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::string m_clientAddress;
};

// The decoded claims of a login token (its middle part), without any check.
Json tokenClaims(const std::string &token);

// A small valid PNG picture.
std::string tinyPng();

} // namespace curavel::testing
