// Throughput and latency of the patient lists through the real server over loopback HTTP, at
// 100,000 and then 1,000,000 patients: page 1 and page 900 of a plain list, the eight-field search for
// a common text, for a rare one (ten patients at every size) and for one that matches nothing, a
// small getOne and the registration form's duplicate check beside it, at 1 and 16 connections. Beside them, the same HTTP library serving page 1's reply
// bytes from memory: the ceiling.
//
//   cmake --build build --target server_patients_bench && build/server/bench/server_patients_bench [seconds] [patients...]
#include "bench_server.h"

#include "http/http_listener.h"
#include "support/http_client.h"
#include "support/test_camp_server.h"
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using namespace curavel;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int pageSize = 100;

Json patientPage(const Json &where, int page)
{
    return {{"useModel", "Patient"}, {"useSort", "patientName"}, {"useMessage", "Patient Info"},
            {"useWhere", where},     {"useLimit", pageSize},     {"usePage", page}};
}

// New patients in the reception's order: the plain page.
Json plainPage(int page) { return patientPage({{"$and", {{{"patientType", "NEW"}}, {{"status", 1}}}}}, page); }

// The reception search: the eight fields, case-insensitive, among the new patients.
Json searchPage(const std::string &text, int page)
{
    Json fields = Json::array();
    for (const char *field : {"patientName", "favourName", "contactNo", "additionalContactNo", "tokenNoDisplay",
                              "allocatedNoDisplay", "rxNoDisplay", "district"})
        fields.push_back({{field, {{"$regex", text}, {"$options", "i"}}}});
    return patientPage({{"$and", {{{"$or", fields}}, {{"patientType", "NEW"}}, {{"status", 1}}}}}, page);
}

struct Request
{
    std::string path;
    std::string body;
};

// A kept-alive connection that sends requests and reads replies whole without parsing their JSON,
// so that the client's work stays small next to the server's on a shared machine.
class RawClient
{
public:
    RawClient(int port, std::string token) : m_socket(m_io), m_token("Bearer " + std::move(token))
    {
        m_socket.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    }

    int post(const std::string &path, const std::string &body)
    {
        namespace http = boost::beast::http;
        http::request<http::string_body> request(http::verb::post, path, 11);
        request.set(http::field::host, "127.0.0.1");
        request.set(http::field::content_type, "application/json");
        request.set(http::field::authorization, m_token);
        request.body() = body;
        request.prepare_payload();
        http::write(m_socket, request);
        http::response_parser<http::string_body> reply;
        reply.body_limit(64 << 20);
        http::read(m_socket, m_buffer, reply);
        return static_cast<int>(reply.get().result_int());
    }

private:
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::socket m_socket;
    boost::beast::flat_buffer m_buffer;
    std::string m_token;
};

struct Result
{
    double requestsPerSecond, medianMs, p99Ms;
    int failures;
};

Result measure(int port, const std::string &token, int connections, double seconds,
               const std::function<Request(std::mt19937 &)> &request)
{
    std::vector<std::vector<double>> latencies(connections);
    std::atomic<int> failures = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] {
            RawClient client(port, token);
            std::mt19937 random(c);
            while (Clock::now() < end) {
                const Request next = request(random);
                const auto start = Clock::now();
                const int status = client.post(next.path, next.body);
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (status != 200)
                    ++failures;
            }
        });
    for (auto &thread : threads)
        thread.join();
    std::vector<double> all;
    for (const auto &list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    if (all.empty())
        return {0, 0, 0, failures};
    return {all.size() / seconds, all[all.size() / 2], all[std::min(all.size() - 1, all.size() * 99 / 100)], failures};
}

// Answers every request with the same reply bytes, kept in memory.
class FixedReply final : public http::HttpService
{
public:
    explicit FixedReply(std::string body) : m_body(std::move(body)) {}
    std::size_t bodyLimit(const http::HttpRequest &) const override { return 1 << 20; }
    bool hashesPassword(const http::HttpRequest &) const override { return false; }
    http::HttpReply answer(const http::HttpRequest &) override { return {200, "application/json", m_body, {}, {}}; }
    http::HttpReply refusal(int status) const override { return {status, "text/plain", "refused", {}, {}}; }
    bool isEventStream(const http::HttpRequest &) const override { return false; }
    http::EventStreamOpening openEventStream(const http::HttpRequest &) override { return {nullptr, refusal(404)}; }
    void closeEventStream(const std::shared_ptr<feed::Subscription> &) override {}

private:
    std::string m_body;
};

// The rows of one workload at 1 and at 16 connections, also returned in that order.
std::vector<Result> report(const char *name, int port, const std::string &token, double seconds,
                           const std::function<Request(std::mt19937 &)> &request)
{
    std::vector<Result> results;
    for (const int connections : {1, 16}) {
        const Result result = measure(port, token, connections, seconds, request);
        std::printf("%-22s %11d %12.1f %11.2f %10.2f %8d\n", name, connections, result.requestsPerSecond,
                    result.medianMs, result.p99Ms, result.failures);
        std::fflush(stdout);
        results.push_back(result);
    }
    return results;
}

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100'000, 1'000'000};

    bench::BenchServer server(16, [](store::CampStore &) {});
    const int port = server.port();
    const std::string &token = server.token();
    const std::string staffId = testing::tokenClaims(token)["_id"];
    const std::string getAll = "/curavel/_api/common/getAll";

    int loaded = 0;
    for (const int patients : sizes) {
        const auto loadStart = Clock::now();
        bench::loadPatients(server.demoCamp(), patients - loaded, loaded);
        server.gatherStatistics();
        std::printf("\n%d patients (%d added in %.0f s), pages of %d, %.0f s per run\n", patients, patients - loaded,
                    std::chrono::duration<double>(Clock::now() - loadStart).count(), pageSize, seconds);
        loaded = patients;
        std::printf("%-22s %11s %12s %11s %10s %8s\n", "workload", "connections", "requests/s", "median ms", "p99 ms",
                    "failed");
        // Ten patients at every size (bench::rareMarked), two thirds of them new.
        const auto rareText = [](std::mt19937 &random) {
            return "qx" + std::to_string(1000 + random() % 1000).substr(1);
        };
        report("plain page 1", port, token, seconds, [&](std::mt19937 &) {
            return Request{getAll, plainPage(1).dump()};
        });
        report("plain page 900", port, token, seconds, [&](std::mt19937 &) {
            return Request{getAll, plainPage(900).dump()};
        });
        report("search common", port, token, seconds, [&](std::mt19937 &random) {
            return Request{getAll, searchPage("singh", 1 + random() % 5).dump()};
        });
        report("search rare", port, token, seconds, [&](std::mt19937 &random) {
            return Request{getAll, searchPage(rareText(random), 1).dump()};
        });
        report("search none", port, token, seconds, [&](std::mt19937 &random) {
            return Request{getAll, searchPage("zq" + std::to_string(random() % 1000), 1).dump()};
        });
        const auto getOne = report("getOne", port, token, seconds, [&](std::mt19937 &) {
            return Request{"/curavel/_api/common/getOne",
                           Json{{"useModel", "AdminStaff"}, {"useWhere", {{"_id", staffId}}}}.dump()};
        });
        // A registration form's question: a name and relative as common as the loaded ones (some
        // dozens of patients share each pair: the reply names 20) and a contact number nobody has.
        const auto duplicates = report("duplicate check", port, token, seconds, [&](std::mt19937 &random) {
            return Request{"/curavel/_api/custom/findDuplicatePatients",
                           Json{{"patientName", bench::sampleName(random)},
                                {"favourName", bench::sampleRelative(random)},
                                {"contactNo", "80" + std::to_string(10'000'000 + random() % 89'999'999)}}
                               .dump()};
        });
        std::printf("duplicate check / getOne, median latency: %.2f (1 connection), %.2f (16)\n",
                    duplicates[0].medianMs / getOne[0].medianMs, duplicates[1].medianMs / getOne[1].medianMs);

        const testing::Answer page =
            testing::HttpClient(port).post(getAll, plainPage(1).dump(), testing::bearer(token));
        FixedReply fixed(page.raw);
        http::ServerOptions options;
        options.port = 0;
        options.workerThreads = 16;
        http::HttpListener listener(options, fixed);
        const int ceilingPort = listener.bind();
        std::thread serving([&] { listener.serve(); });
        report("ceiling (page bytes)", ceilingPort, token, seconds, [&](std::mt19937 &) {
            return Request{getAll, plainPage(1).dump()};
        });
        listener.stop();
        serving.join();
        std::printf("plain page reply: %zu bytes\n", page.raw.size());
    }
    return 0;
}
