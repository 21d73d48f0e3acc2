#pragma once

#include "camp/demo_camp.h"
#include "http/camp_server.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace curavel::bench {

// The first patients loaded among whom rare texts are marked: "qx000" to "qx999" in the relative's
// name of every tenth, so each marks exactly 10 patients however many are loaded after them.
constexpr int rareMarked = 100'000;

// A patient's name, and a relative's, of the mix loadPatients registers.
std::string sampleName(std::mt19937 &random);
std::string sampleRelative(std::mt19937 &random);

// Adds `count` synthetic patients (names, districts, tokens and levels of a real hall's mix) to the
// camp, 5,000 to a transaction, showing progress on stderr. `loaded`: how many it added before, so
// that tokens stay unique and rare texts as rare when a camp grows in steps.
void loadPatients(store::CampStore &store, int count, int loaded = 0);

// Signs the demo camp's administrator in at the server on loopback `port`; returns the login token.
std::string signInDemoAdministrator(int port, const camp::DemoLogin &login);

// The real camp server on a free loopback port with `workers` threads, over a fresh data folder
// under the system's temporary directory holding the demo camp (arranged first by `prepare`), with
// the demo administrator signed in. The camp's data is in the PostgreSQL database CURAVEL_DATABASE
// names, as for the server, else in SQLite. Stopping it removes the folder.
class BenchServer
{
public:
    BenchServer(int workers, const std::function<void(store::CampStore &)> &prepare);
    ~BenchServer();

    int port() const { return m_port; }
    const std::string &token() const { return m_token; }
    const std::filesystem::path &folder() const { return m_folder; }
    // The demo camp as the server has it open.
    store::CampStore &demoCamp() { return m_server->registry().store(m_campName); }
    // After a bulk load, has PostgreSQL gather the tables' statistics now, as its autovacuum does in
    // the next minute or so; until then its plans are those of empty tables. Nothing on SQLite.
    void gatherStatistics() const;

private:
    std::filesystem::path m_folder;
    std::string m_campName;
    std::unique_ptr<http::CampServer> m_server;
    std::thread m_serving;
    int m_port = 0;
    std::string m_token;
};

} // namespace curavel::bench
