// What one connection may cost the server: silent and slow sockets hold no worker, an oversized
// header is refused without being kept, and a full work queue answers at once.
#include "support/test_camp_server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

using namespace curavel;
using namespace curavel::testing;
namespace asio = boost::asio;
using Tcp = asio::ip::tcp;

namespace {

Tcp::socket connectTo(asio::io_context &io, int port)
{
    Tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    return socket;
}

// The status of the reply read from `socket` (0 when none came).
int replyStatus(Tcp::socket &socket)
{
    std::string reply(12, '\0');
    boost::system::error_code error;
    asio::read(socket, asio::buffer(reply), error);
    return error ? 0 : std::atoi(reply.c_str() + 9);
}

long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(ConnectionLimits, IdleAndSlowSocketsDoNotDelayOthers)
{
    TestCampServer server;
    asio::io_context io;
    std::vector<Tcp::socket> sockets;
    for (int i = 0; i < 100; ++i)
        sockets.push_back(connectTo(io, server.port()));
    // Requests whose header is still coming, a line at a time.
    for (int i = 0; i < 8; ++i) {
        sockets.push_back(connectTo(io, server.port()));
        asio::write(sockets.back(),
                    asio::buffer(std::string("POST /curavel/_api/common/getSoftwareVersion HTTP/1.1\r\n"
                                             "Host: 127.0.0.1\r\nX-Slow: 1\r\n")));
    }

    const auto start = std::chrono::steady_clock::now();
    const Answer answer = server.post("common/getSoftwareVersion", Json::object());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.status, 200) << answer.raw;
    EXPECT_LT(waited, std::chrono::seconds(2)) << "a fresh request waited behind silent sockets";
}

TEST(ConnectionLimits, AHeaderFloodIsRefusedWithoutBeingKept)
{
    TestCampServer server;
    std::string flood = "POST /curavel/_api/common/getSoftwareVersion HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 100'000; ++i)
        flood += "X-Line-" + std::to_string(i) + ": x\r\n";
    flood += "Content-Length: 2\r\n\r\n{}";

    const long long before = residentBytes();
    asio::io_context io;
    Tcp::socket socket = connectTo(io, server.port());
    asio::write(socket, asio::buffer(flood));
    EXPECT_EQ(replyStatus(socket), 431);
    const long long grown = residentBytes() - before;
    // Kept whole, the flood would cost hundreds of MB; the bound leaves room for sanitizer bookkeeping.
    EXPECT_LT(grown, 16 << 20) << "resident memory grew by " << grown << " bytes";

    // Many short lines within the size limit are refused too.
    std::string many = "POST /curavel/_api/common/getSoftwareVersion HTTP/1.1\r\n";
    for (int i = 0; i < 200; ++i)
        many += "A: b\r\n";
    Tcp::socket second = connectTo(io, server.port());
    asio::write(second, asio::buffer(many + "Content-Length: 2\r\n\r\n{}"));
    EXPECT_EQ(replyStatus(second), 431);

    EXPECT_EQ(server.post("common/getSoftwareVersion", Json::object()).status, 200);
}

// Sign-ins hash passwords on workers of their own: when those are full, sign-ins are answered busy
// at once, and the desks' other requests are served as before.
TEST(ConnectionLimits, AFullWorkQueueAnswersBusyAtOnce)
{
    http::ServerOptions options;
    options.hashingThreads = 1;
    options.queuedHashing = 0;
    TestCampServer server(options);
    const std::string token = server.loginAdmin();
    const std::string signIn = Json{{"loginType", "Admin"},
                                    {"countryCode", "91"},
                                    {"regContact", server.demo().regContact},
                                    {"loginUserName", server.demo().loginUserName},
                                    {"loginPassword", TestCampServer::kDemoPassword}}
                                   .dump();

    // Sign-ins hash a password, so the one hashing worker is busy while the others arrive.
    std::vector<Answer> answers(12);
    std::vector<std::thread> desks;
    for (auto &answer : answers)
        desks.emplace_back([&] { answer = HttpClient(server.port()).post("/curavel/_api/entry/signIn", signIn); });
    const Json ownRecord = {{"useModel", "AdminStaff"}, {"useWhere", {{"_id", tokenClaims(token)["_id"]}}}};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(server.post("common/getOne", ownRecord, token).status, 200) << "a read waited behind sign-ins";
    for (auto &desk : desks)
        desk.join();

    int served = 0, busy = 0;
    for (const Answer &answer : answers) {
        if (answer.status == 200)
            ++served;
        if (answer.status != 503)
            continue;
        ++busy;
        EXPECT_EQ(answer.header("Retry-After"), "1");
        EXPECT_EQ(answer.body["message"], "NotAcceptableError: The Server Is Busy, Please Try Again");
    }
    EXPECT_GE(served, 1);
    EXPECT_GE(busy, 1);
    EXPECT_EQ(served + busy, static_cast<int>(answers.size()));
}

} // namespace
