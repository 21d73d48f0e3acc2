#include "bench_server.h"

#include "auth/random_text.h"
#include "camp/demo_camp.h"
#include "crypto/crypto_library.h"

#include "support/http_client.h"
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace curavel::bench {

BenchServer::BenchServer(int workers, const std::function<void(store::CampStore &)> &prepare)
    : m_folder(std::filesystem::temp_directory_path() / ("curavel-bench-" + auth::randomHex(6)))
{
    crypto::initialiseCryptoLibrary();
    camp::DemoLogin login;
    {
        camp::CampRegistry registry(m_folder);
        login = camp::ensureDemoCamp(registry);
        m_campName = *registry.findByContact("91", login.regContact);
        prepare(registry.store(m_campName));
    }
    http::ServerOptions options;
    options.dataFolder = m_folder;
    options.port = 0;
    options.workerThreads = workers;
    m_server = std::make_unique<http::CampServer>(options);
    m_port = m_server->bind();
    m_serving = std::thread([this] { m_server->serve(); });

    const nlohmann::ordered_json signIn = {{"loginType", "Admin"},
                                           {"countryCode", "91"},
                                           {"regContact", login.regContact},
                                           {"loginUserName", login.loginUserName},
                                           {"loginPassword", login.loginPassword}};
    const testing::Answer reply = testing::HttpClient(m_port).post("/curavel/_api/entry/signIn", signIn.dump());
    if (reply.status != 200)
        throw std::runtime_error("the demo administrator could not sign in");
    m_token = reply.body["data"];
}

BenchServer::~BenchServer()
{
    m_server->stop();
    m_serving.join();
    m_server.reset();
    std::filesystem::remove_all(m_folder);
}

} // namespace curavel::bench
