/*
 * Sets up a camp server inside the benchmark's own process and fills its camp with synthetic
 * patients. The constructor creates the demo camp in a fresh folder, lets the caller prepare it,
 * starts the server on a thread and signs in over HTTP, each step relying on the one before. The
 * destructor undoes this in reverse. The patients come from a fixed random seed, so runs with the
 * same arguments draw the same mix.
 */
#include "bench_server.h"

#include "camp/demo_camp.h"
#include "crypto/crypto_library.h"
#include "crypto/random_text.h"

#include "support/http_client.h"
#include "support/test_database.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

namespace curavel::bench {

namespace {

using Json = nlohmann::ordered_json;

// The draws below divide by the literal lengths of these tables: 14 first names, 10 last names, 8
// districts and 4 levels. Changing a table means changing its divisor as well.
const char *const kFirstNames[] = {"Harbhajan", "Sukhwinder", "Ramesh",   "Parminder", "Kuldeep", "Sunita", "Amarjit",
                                   "Vikram",    "Gurleen",    "Mohinder", "Baljit",    "Satnam",  "Neelam", "Jagdish"};
const char *const kLastNames[] = {"Singh", "Kaur",   "Kumar", "Sharma", "Verma",
                                  "Gill",  "Sandhu", "Brar",  "Devi",   "Rani"};
const char *const kDistricts[] = {"ludhiana", "moga",     "jalandhar", "sangrur",
                                  "patiala",  "bathinda", "firozpur",  "hoshiarpur"};
const char *const kLevels[] = {"PREREG", "TOKEN", "ALLOCATED", "PRESCRIBED"};

} // namespace

std::string sampleName(std::mt19937 &random)
{
    return std::string(kFirstNames[random() % 14]) + " " + kLastNames[random() % 10];
}

std::string sampleRelative(std::mt19937 &random) { return std::string(kFirstNames[random() % 14]) + " Singh"; }

void loadPatients(store::CampStore &store, int count, int loaded)
{
    // At least one active category must exist, since each patient draws one by a remainder of the
    // list's size.
    const std::vector<Json> categories = store.findAllRaw("DistanceCategory", {{"status", 1}});
    std::mt19937 random(7);
    // The lambda advances done itself, so the outer loop only starts the next transaction: 12,000
    // patients go in as 5,000, 5,000 and 2,000.
    for (int done = 0; done < count;) {
        store.transaction([&] {
            for (int i = 0; i < 5000 && done < count; ++i, ++done) {
                const std::string name = sampleName(random);
                // Above the demo camp's own tokens: unique among active patients.
                const int token = 10'000 + loaded + done;
                std::string favourName = sampleRelative(random);
                if (const int n = loaded + done; n < rareMarked && n % 10 == 7) {
                    // Adding 1000 and dropping the first digit keeps leading zeros: patient 12347
                    // gives 1234, so "qx234", and patient 7 gives 1000, so "qx000". The numbers
                    // repeat every 10,000 patients, hence ten times below rareMarked.
                    const std::string digits = std::to_string(1000 + n / 10 % 1000);
                    favourName += " qx" + digits.substr(1);
                }
                store.insertRaw("Patient",
                                {{"patientType", done % 3 ? "NEW" : "OLD"},
                                 {"patientLevel", kLevels[random() % 4]},
                                 {"patientName", name},
                                 {"favourOf", "S/O"},
                                 {"favourName", favourName},
                                 {"contactNo", std::to_string(9000000000LL + random() % 999999999)},
                                 {"additionalContactNo", ""},
                                 {"patientDob", "1970-01-01T00:00:00.000Z"},
                                 {"district", kDistricts[random() % 8]},
                                 {"distanceCategory", categories[random() % categories.size()]["_id"]},
                                 {"tokenNo", token},
                                 {"tokenNoDisplay", std::to_string(token)},
                                 {"status", 1}});
            }
        });
        std::fprintf(stderr, "\rloaded %d patients", done);
    }
    std::fprintf(stderr, "\n");
}

std::string signInDemoAdministrator(int port, const camp::DemoLogin &login)
{
    const Json signIn = {{"loginType", "Admin"},
                         {"countryCode", "91"},
                         {"regContact", login.regContact},
                         {"loginUserName", login.loginUserName},
                         {"loginPassword", login.loginPassword}};
    // The reply's data field is the login token itself; any status but 200 throws with the raw
    // reply.
    const testing::Answer reply = testing::HttpClient(port).post("/curavel/_api/entry/signIn", signIn.dump());
    if (reply.status != 200)
        throw std::runtime_error("the demo administrator could not sign in: " + reply.raw);
    return reply.body["data"];
}

BenchServer::BenchServer(int workers, const std::function<void(store::CampStore &)> &prepare)
    : m_folder(std::filesystem::temp_directory_path() / ("curavel-bench-" + crypto::randomHex(6)))
{
    crypto::initialiseCryptoLibrary();
    // The engine as the server takes it: PostgreSQL when CURAVEL_DATABASE names a database.
    const std::string database = testing::testDatabase();
    camp::DemoLogin login;
    {
        // The block closes this registry before the server opens its own on the same data.
        tenancy::CampRegistry registry(m_folder, database);
        login = camp::ensureDemoCamp(registry);
        m_campName = *registry.findByContact("91", login.regContact);
        prepare(registry.store(m_campName));
    }
    http::ServerOptions options;
    options.dataFolder = m_folder;
    options.database = database;
    // Port 0 lets the system pick a free one. bind() returns it before the thread starts, so
    // m_port is set before the sign-in uses it.
    options.port = 0;
    options.workerThreads = workers;
    m_server = std::make_unique<http::CampServer>(options);
    m_port = m_server->bind();
    m_serving = std::thread([this] { m_server->serve(); });

    m_token = signInDemoAdministrator(m_port, login);
}

void BenchServer::gatherStatistics() const
{
    // An empty name means SQLite, where there is nothing to do.
    if (!testing::testDatabase().empty())
        testing::openCampDatabase({}, m_campName)->execute("ANALYZE");
}

BenchServer::~BenchServer()
{
    // The order matters: stop() lets serve() return, the join waits for that, and the server is
    // destroyed before its data folder is deleted.
    m_server->stop();
    m_serving.join();
    m_server.reset();
    std::filesystem::remove_all(m_folder);
}

} // namespace curavel::bench
