// A request whose body could be framed two ways (RFC 9112 section 6) is refused with 400 and its
// connection closed, so that nothing hidden in it runs as a request of its own.
#include "support/test_camp_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <chrono>

using namespace curavel;
using namespace curavel::testing;
namespace asio = boost::asio;

namespace {

// Sends hand-built requests over a plain TCP socket and checks the reply text, whether the
// connection was closed, and which staff accounts exist afterwards. A request is put together from
// head, the framing lines of the case with a blank line, and a body that is either counted or
// wrapped by chunked; exchange then sends it and collects the reply. Each body would create an
// account with its own contact, so the store shows which requests ran, whatever the replies say.
std::string chunked(const std::string &body)
{
    // Room enough: a 64-bit size takes at most 16 hex digits, plus CRLF and the terminating zero.
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    // One chunk holds the whole body, and a chunk of size 0 ends it. A body of 26 bytes starts
    // with 1a. The body must not be empty, or its own chunk would already be the end.
    return size + body + "\r\n0\r\n\r\n";
}

// Everything the server sends on a fresh connection after `bytes`, until it closes the connection or
// two seconds pass; `closed` tells which.
std::string exchange(int port, const std::string &bytes, bool &closed)
{
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    asio::write(socket, asio::buffer(bytes));
    std::string received;
    // Set beforehand because the handler below may not run before the time is up.
    closed = false;
    // With no completion condition this reads until an error, so the handler runs when the server
    // closes or the connection breaks. Only an orderly close counts; a reset leaves closed false.
    asio::async_read(socket, asio::dynamic_buffer(received),
                     [&](boost::system::error_code error, std::size_t) { closed = error == asio::error::eof; });
    // Returns as soon as the handler has run, so the full two seconds pass only while the
    // connection stays open.
    io.run_for(std::chrono::seconds(2));
    return received;
}

class RequestFramingTest : public ::testing::Test
{
protected:
    TestCampServer server;
    std::string token = server.loginAdmin();
    // The account needs the id of an existing access level; the lookup is dereferenced directly,
    // so the Reception level must be in the demo store.
    std::string level = server.demoStore().findRaw("AccessLevel", {{"accessName", "Reception"}})->value("_id", "");

    // The body of an insertOne of a staff account named `contact`.
    std::string newStaff(const std::string &contact) const
    {
        return Json{{"useModel", "AdminStaff"},
                    {"useData",
                     {{"profileImage", ""},
                      {"accessLevel", level},
                      {"staffName", contact},
                      {"staffContact", contact},
                      {"staffPassword", "framing-secret-4417"}}}}
            .dump();
    }

    // The head of an authenticated insertOne up to its framing lines.
    std::string head(const std::string &version = "1.1") const
    {
        // Ends after the Authorization line without the blank line, which the caller adds after
        // its framing lines.
        return "POST /curavel/_api/common/insertOne HTTP/" + version +
            "\r\nHost: camp\r\nContent-Type: application/json\r\nAuthorization: Bearer " + token + "\r\n";
    }

    bool stored(const std::string &contact)
    {
        return server.demoStore().findRaw("AdminStaff", {{"staffContact", contact}}).has_value();
    }
};

TEST_F(RequestFramingTest, AmbiguousFramingIsRefusedAndClosedWithNothingStored)
{
    const std::string outer = newStaff("outer");
    const std::string inner = newStaff("smuggled");
    // A whole second request, hidden where a reader of the other framing sees a body.
    const std::string smuggled = head() + "Content-Length: " + std::to_string(inner.size()) + "\r\n\r\n" + inner;
    // Carries its own CRLF, so one more after it ends the head.
    const std::string length = "Content-Length: " + std::to_string(outer.size()) + "\r\n";
    const struct
    {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"a coding other than chunked", head() + "Transfer-Encoding: gzip\r\n\r\n" + smuggled},
        {"an unknown coding", head() + "Transfer-Encoding: xchunked\r\n\r\n" + smuggled},
        {"chunked before another coding", head() + "Transfer-Encoding: chunked, gzip\r\n\r\n" + smuggled},
        {"another coding before chunked",
         head() + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked(outer) + smuggled},
        {"identity beside a length", head() + "Transfer-Encoding: identity\r\n" + length + "\r\n" + outer + smuggled},
        {"chunked beside a length",
         head() + "Transfer-Encoding: chunked\r\n" + length + "\r\n" + chunked(outer) + smuggled},
        {"a length beside chunked", head() + length + "Transfer-Encoding: chunked\r\n\r\n" + chunked(outer) + smuggled},
        {"chunked twice",
         head() + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(outer) + smuggled},
        {"chunked on HTTP/1.0", head("1.0") + "Transfer-Encoding: chunked\r\n\r\n" + chunked(outer) + smuggled},
        {"two lengths", head() + length + "Content-Length: 0\r\n\r\n" + outer + smuggled},
        {"the same length twice", head() + length + length + "\r\n" + outer + smuggled},
        {"a space before the colon", head() + "Transfer-Encoding : chunked\r\n" + length + "\r\n" + outer + smuggled},
    };
    for (const auto &[what, bytes] : cases) {
        bool closed = false;
        const std::string reply = exchange(server.port(), bytes, closed);
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 400 ")) << what << ": " << reply.substr(0, 200);
        // The search starts at 1 to skip the reply's own status line; another one would mean the
        // hidden request was answered too.
        EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << what << ": a second reply";
        EXPECT_TRUE(closed) << what << ": the connection stayed open";
        // No case may store anything, which is why the same two contacts can serve all of them.
        EXPECT_FALSE(stored("outer")) << what;
        EXPECT_FALSE(stored("smuggled")) << what;
    }
}

TEST_F(RequestFramingTest, SoundFramingIsServedOnAKeptConnection)
{
    const std::string first = newStaff("chunked"), second = newStaff("counted");
    bool closed = false;
    // Two requests in one write, the second pipelined behind the first.
    const std::string reply = exchange(server.port(),
                                       head() + "Transfer-Encoding: Chunked\r\n\r\n" + chunked(first) + head() +
                                           "Content-Length: " + std::to_string(second.size()) + "\r\n\r\n" + second,
                                       closed);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200 ")) << reply.substr(0, 200);
    // Both requests must succeed, so a second status line with 200 has to follow the first.
    EXPECT_NE(reply.find("HTTP/1.1 200 ", 1), std::string::npos) << reply;
    // Still open when the two seconds ran out, so neither request made the server hang up.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(stored("chunked"));
    EXPECT_TRUE(stored("counted"));
}

} // namespace
