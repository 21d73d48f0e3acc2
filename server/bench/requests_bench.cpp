// Requests per second of a small signed-in read (common/getOne of one's own staff record) against a
// camp server that is already running, at 1 and 16 kept-alive connections: the cost of the HTTP layer
// more than of the store. Any build of the server can be measured the same way.
//
//   curavel-server demo --data DIR      # prints the demo login as JSON
//   curavel-server serve --data DIR --port 8080 &
//   build/server/bench/server_requests_bench 8080 REG_CONTACT USER PASSWORD [seconds]
#include "support/test_camp_server.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace curavel::testing;
using Clock = std::chrono::steady_clock;

namespace {

double requestsPerSecond(int port, const std::string &token, const std::string &staffId, int connections,
                         double seconds, std::atomic<int> &failures)
{
    const std::string query = Json{{"useModel", "AdminStaff"}, {"useWhere", {{"_id", staffId}}}}.dump();
    std::atomic<long> done = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&] {
            HttpClient client(port);
            while (Clock::now() < end) {
                if (client.post("/curavel/_api/common/getOne", query, bearer(token)).status != 200)
                    ++failures;
                ++done;
            }
        });
    for (auto &thread : threads)
        thread.join();
    return done / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s PORT REG_CONTACT USER PASSWORD [seconds]\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const double seconds = argc > 5 ? std::atof(argv[5]) : 5;
    const Json signIn = {{"loginType", "Admin"},
                         {"countryCode", "91"},
                         {"regContact", argv[2]},
                         {"loginUserName", argv[3]},
                         {"loginPassword", argv[4]}};
    const Answer signedIn = HttpClient(port).post("/curavel/_api/entry/signIn", signIn.dump());
    if (signedIn.status != 200) {
        std::fprintf(stderr, "sign-in failed (%d): %s\n", signedIn.status, signedIn.raw.c_str());
        return 1;
    }
    const std::string token = signedIn.body["data"];
    const std::string staffId = tokenClaims(token)["_id"];
    std::atomic<int> failures = 0;
    for (const int connections : {1, 16})
        std::printf("%2d connections: %8.0f requests/s\n", connections,
                    requestsPerSecond(port, token, staffId, connections, seconds, failures));
    std::printf("failed requests: %d\n", failures.load());
    return failures == 0 ? 0 : 1;
}
