/*
 * Accepts TCP connections and hands each one to its own Connection object, over TLS or plain TCP.
 * Construction loads the TLS files and starts the worker pool, bind() opens the socket and queues
 * the first accept, and serve() runs the I/O loop until stop(). bind() has to come before serve():
 * with no accept pending the I/O context has no work and run() returns at once. One Machinery
 * object holds the options, the I/O context, the acceptor and the pool.
 */
#include "http/http_listener.h"

#include "http/http_connection.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace curavel::http {

namespace {

using Tcp = asio::ip::tcp;

// Gives nullopt when neither file is named, which makes the listener speak plain HTTP. One file
// without the other throws, so a half-finished setup does not fall back to unencrypted traffic.
std::optional<asio::ssl::context> tlsContext(const ServerOptions &options)
{
    if (options.tlsCertificate.empty() && options.tlsPrivateKey.empty())
        return std::nullopt;
    if (options.tlsCertificate.empty() || options.tlsPrivateKey.empty())
        throw std::runtime_error("HTTPS needs both --tls-cert and --tls-key");
    asio::ssl::context context(asio::ssl::context::tls_server);
    context.set_options(asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                        asio::ssl::context::no_compression);
    SSL_CTX_set_options(context.native_handle(), SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    // The flags above rule out only the SSL versions; this floor also turns away TLS 1.0 and 1.1.
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    try {
        context.use_certificate_chain_file(options.tlsCertificate.string());
        context.use_private_key_file(options.tlsPrivateKey.string(), asio::ssl::context::pem);
    } catch (const boost::system::system_error &) {
        throw std::runtime_error("cannot load the TLS certificate " + options.tlsCertificate.string() + " or key " +
                                 options.tlsPrivateKey.string());
    }
    return context;
}

// Reading and writing is light: one thread, two on a larger machine.
int ioThreads() { return std::thread::hardware_concurrency() >= 4 ? 2 : 1; }

} // namespace

struct HttpListener::Machinery
{
    // `this->options` is the member copy. The bare name would mean the constructor's parameter,
    // which need not outlive this call.
    Machinery(const ServerOptions &options, HttpService &service)
        : options(options),
          tls(tlsContext(options)),
          pool(options.workerThreads, options.queuedRequests),
          context{this->options, service, pool}
    {}

    void accept()
    {
        // Each socket gets a strand of its own, so handlers of one connection do not overlap even
        // when two threads run the I/O context.
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, Tcp::socket socket) {
            // A cancelled accept or a closed acceptor ends the chain. After another error the
            // socket is skipped and the next accept is queued, so one failed client does not end
            // the listening.
            if (error == asio::error::operation_aborted || !acceptor.is_open())
                return;
            if (!error) {
                socket.set_option(Tcp::no_delay(true)); // replies go out at once, not after a delayed ack
                if (tls)
                    std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
                        beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls), context)
                        ->start();
                else
                    std::make_shared<Connection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), context)
                        ->start();
            }
            accept();
        });
    }

    ServerOptions options;
    std::optional<asio::ssl::context> tls;
    asio::io_context io{ioThreads()};
    Tcp::acceptor acceptor{io};
    // Declared after the I/O context: its workers hand replies back to it, so it stops first.
    WorkPool pool;
    ConnectionContext context;
};

HttpListener::HttpListener(const ServerOptions &options, HttpService &service)
    : m(std::make_unique<Machinery>(options, service))
{}

// serve() must have returned before this runs, because its threads are still inside m->io until
// then. Stopping the pool waits for the tasks that are already running.
HttpListener::~HttpListener()
{
    stop();
    m->pool.stop();
}

int HttpListener::bind()
{
    try {
        const Tcp::endpoint endpoint(asio::ip::make_address(m->options.listenAddress),
                                     static_cast<unsigned short>(m->options.port));
        m->acceptor.open(endpoint.protocol());
        // Lets a restarted server take the port while connections of the previous run linger in
        // TIME_WAIT. It has effect only when set before bind().
        m->acceptor.set_option(asio::socket_base::reuse_address(true));
        m->acceptor.bind(endpoint);
        m->acceptor.listen(asio::socket_base::max_listen_connections);
        m->accept();
        return m->acceptor.local_endpoint().port();
    } catch (const boost::system::system_error &error) {
        throw std::runtime_error("cannot listen on " + m->options.listenAddress + ":" +
                                 std::to_string(m->options.port) + ": " + error.code().message());
    }
}

// The calling thread does I/O too, so the count starts at 1: when ioThreads() is 2, one extra
// thread is made.
void HttpListener::serve()
{
    std::vector<std::thread> more;
    for (int i = 1; i < ioThreads(); ++i)
        more.emplace_back([this] { m->io.run(); });
    m->io.run();
    for (auto &thread : more)
        thread.join();
}

// May be called from another thread than serve()'s. run() returns as soon as it can, and handlers
// still queued are not run; the workers go on until the destructor stops them.
void HttpListener::stop() { m->io.stop(); }

} // namespace curavel::http
