#include "support/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <optional>
#include <strings.h>

namespace curavel::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
using Tcp = asio::ip::tcp;

// The first match in reply order wins, so for a repeated header the later values can be found only
// in `headers`.
std::string Answer::header(const std::string &name) const
{
    for (const auto &[key, value] : headers)
        if (::strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return "";
}

// At most one of `plain` and `secure` is set, and having either means the connection is open. `io`
// and `tls` are declared before the streams that use them, so they are destroyed after them.
struct HttpClient::Connection
{
    int port;
    Settings settings;
    asio::io_context io;
    std::optional<asio::ssl::context> tls;
    std::optional<beast::tcp_stream> plain;
    std::optional<beast::ssl_stream<beast::tcp_stream>> secure;
    beast::flat_buffer buffer;

    bool open() const { return plain || secure; }

    void connect()
    {
        Tcp::socket socket(io);
        socket.open(Tcp::v4());
        // Port 0 leaves the choice of source port to the system. The bind has to come before the
        // connect, which would otherwise pick the source address itself.
        if (!settings.localAddress.empty())
            socket.bind({asio::ip::make_address(settings.localAddress), 0});
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        socket.set_option(Tcp::no_delay(true));
        // Bytes left over from an earlier connection would be parsed as the start of the next
        // reply.
        buffer.clear();
        if (!tls) {
            plain.emplace(std::move(socket));
            return;
        }
        secure.emplace(beast::tcp_stream(std::move(socket)), *tls);
        // When the handshake throws, `secure` is already set and open() says true, so the caller
        // must close() before trying again, as request() does.
        secure->handshake(asio::ssl::stream_base::client);
    }

    void close()
    {
        // `tls` and `settings` stay, so connect() can open the same kind of connection again.
        plain.reset();
        secure.reset();
    }

    template <class Stream>
    Answer exchange(Stream &stream, const beast::http::request<beast::http::string_body> &request)
    {
        beast::http::write(stream, request);
        beast::http::response_parser<beast::http::string_body> parser;
        // Lifts the parser's default body limit, so that large downloads are read whole.
        parser.body_limit(boost::none);
        beast::http::read(stream, buffer, parser);
        const auto &response = parser.get();
        Answer answer;
        answer.status = static_cast<int>(response.result_int());
        answer.raw = response.body();
        for (const auto &field : response)
            answer.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        answer.contentType = answer.header("Content-Type");
        // With `false`, bad JSON gives a discarded value instead of an exception; it becomes null
        // below, and so does an empty body.
        answer.body = Json::parse(answer.raw, nullptr, false);
        if (answer.body.is_discarded())
            answer.body = nullptr;
        // Closing now makes the next request open a fresh connection instead of failing on this
        // one. It destroys `stream`, which must not be touched afterwards; `answer` holds copies.
        if (!response.keep_alive())
            close();
        return answer;
    }

    Answer send(const beast::http::request<beast::http::string_body> &request)
    {
        if (!open())
            connect();
        return plain ? exchange(*plain, request) : exchange(*secure, request);
    }
};

HttpClient::HttpClient(int port, Settings settings) : m(std::make_unique<Connection>())
{
    m->port = port;
    m->settings = std::move(settings);
    // The presence of `tls` is what later makes connect() choose HTTPS.
    if (!m->settings.trustedCertificate.empty()) {
        m->tls.emplace(asio::ssl::context::tls_client);
        m->tls->load_verify_file(m->settings.trustedCertificate.string());
        m->tls->set_verify_mode(asio::ssl::verify_peer);
    }
}

// Defined here because destroying the unique_ptr needs the complete Connection type, which the
// header only declares.
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient &&) noexcept = default;

Answer HttpClient::request(const std::string &method, const std::string &target, const std::string &body,
                           const Headers &headers, const std::string &contentType)
{
    beast::http::request<beast::http::string_body> request(beast::http::string_to_verb(method), target, 11);
    request.set(beast::http::field::host, "127.0.0.1:" + std::to_string(m->port));
    // set() replaces, so the last of several equal names wins and a caller may override Host. A
    // Content-Type given here is itself replaced below unless the method is GET.
    for (const auto &[name, value] : headers)
        request.set(name, value);
    if (method != "GET") {
        request.set(beast::http::field::content_type, contentType);
        request.body() = body;
    }
    request.keep_alive(true);
    // Derives Content-Length from the body, so it must follow the body's assignment.
    request.prepare_payload();
    // A kept connection the server has meanwhile closed fails at once; a fresh one is tried once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before send(), which opens a connection itself. With a stale connection, attempt 0
        // has `reused` true, fails and closes; attempt 1 has it false, and a second failure ends
        // the loop with status 0.
        const bool reused = m->open();
        try {
            return m->send(request);
        } catch (const boost::system::system_error &) {
            m->close();
            if (!reused)
                break;
        }
    }
    return {};
}

Headers bearer(const std::string &token)
{
    return token.empty() ? Headers{} : Headers{{"Authorization", "Bearer " + token}};
}

std::pair<std::string, std::string> multipartFile(const std::string &name, const std::string &bytes,
                                                  const std::string &fileName)
{
    // The same boundary has to appear in the content type and around the part, and `bytes` must
    // not contain it, as nothing is escaped.
    const std::string boundary = "curavel-test-boundary-7f3a";
    return {"multipart/form-data; boundary=" + boundary,
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName +
                "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n"};
}

} // namespace curavel::testing
