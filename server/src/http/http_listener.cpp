/*
 * Accepts TCP connections and starts a Connection for each, over TLS or plain. Machinery owns what
 * lives as long as the listener: the options, the TLS context, the I/O context, the two acceptors
 * and the two worker pools. bind() opens the sockets and queues the first accept on them, serve()
 * runs the I/O context on the calling thread and perhaps one more, and stop() ends those runs.
 * bind() has to come before serve(), because an I/O context with nothing pending returns from
 * run() at once.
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

// No files at all gives no context, which later makes bind() accept plain HTTP on the main socket.
// One file without the other is an error, so a half-made setting does not fall back to plain HTTP.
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
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    try {
        // The certificate goes in before the key: OpenSSL then compares the two as the key is
        // loaded, and a pair that does not belong together ends in the error below.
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
    // The context is given this->options, the member copy, and not the constructor's parameter of
    // the same name, which belongs to the caller. Members are initialised in the order of their
    // declaration, so both pools exist before the context that is built from them.
    Machinery(const ServerOptions &options, HttpService &service)
        : options(options),
          tls(tlsContext(options)),
          pool(options.workerThreads, options.queuedRequests),
          hashingPool(options.hashingThreads, options.queuedHashing),
          context{this->options, service, pool, hashingPool}
    {}

    // Waits for one connection, starts it and calls itself again, so each acceptor has one accept
    // pending at a time. `on` is captured by reference and must outlive the handler, as the two
    // member acceptors do.
    void accept(Tcp::acceptor &on, bool secure)
    {
        // The new socket gets a strand as its executor, so that with two I/O threads the handlers
        // of one connection do not run at the same time.
        on.async_accept(asio::make_strand(io), [this, &on, secure](beast::error_code error, Tcp::socket socket) {
            // A cancelled accept or a closed acceptor ends the loop; after another error, such as
            // a client that left early, the next accept is still queued.
            if (error == asio::error::operation_aborted || !on.is_open())
                return;
            if (!error) {
                socket.set_option(Tcp::no_delay(true)); // replies go out at once, not after a delayed ack
                if (secure)
                    std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(
                        beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls), context)
                        ->start();
                else
                    std::make_shared<Connection<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), context)
                        ->start();
            }
            accept(on, secure);
        });
    }

    // Returns the bound port.
    int open(Tcp::acceptor &on, const std::string &address, int port)
    {
        try {
            const Tcp::endpoint endpoint(asio::ip::make_address(address), static_cast<unsigned short>(port));
            on.open(endpoint.protocol());
            // Lets a restarted server bind its port while connections of the previous run still
            // linger in TIME_WAIT.
            on.set_option(asio::socket_base::reuse_address(true));
            on.bind(endpoint);
            on.listen(asio::socket_base::max_listen_connections);
            // With port 0 the system has picked one by now, so the socket is asked instead of
            // returning `port`.
            return on.local_endpoint().port();
        } catch (const boost::system::system_error &error) {
            throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                                     error.code().message());
        }
    }

    ServerOptions options;
    std::optional<asio::ssl::context> tls;
    asio::io_context io{ioThreads()};
    Tcp::acceptor acceptor{io};
    Tcp::acceptor localAcceptor{io}; // plain HTTP on the loopback, when asked for
    // Declared after the I/O context: its workers hand replies back to it, so it stops first.
    WorkPool pool;
    WorkPool hashingPool;
    ConnectionContext context;
};

HttpListener::HttpListener(const ServerOptions &options, HttpService &service)
    : m(std::make_unique<Machinery>(options, service))
{}

HttpListener::~HttpListener()
{
    // The order matters: the I/O context stops first, then each pool joins its workers while the
    // context they post replies to still exists.
    stop();
    m->pool.stop();
    m->hashingPool.stop();
}

int HttpListener::bind()
{
    const int port = m->open(m->acceptor, m->options.listenAddress, m->options.port);
    if (m->options.localPort)
        m->open(m->localAcceptor, "127.0.0.1", *m->options.localPort);
    // Accepting starts once both sockets are open, so a failure on the loopback one throws before
    // a connection is taken.
    m->accept(m->acceptor, m->tls.has_value());
    if (m->localAcceptor.is_open())
        m->accept(m->localAcceptor, false);
    return port;
}

int HttpListener::localPort() const
{
    return m->localAcceptor.is_open() ? m->localAcceptor.local_endpoint().port() : 0;
}

void HttpListener::serve()
{
    std::vector<std::thread> more;
    // Counts from 1 because the calling thread is the first: two I/O threads mean one extra here,
    // one means none.
    for (int i = 1; i < ioThreads(); ++i)
        more.emplace_back([this] { m->io.run(); });
    m->io.run();
    for (auto &thread : more)
        thread.join();
}

void HttpListener::stop() { m->io.stop(); }

} // namespace curavel::http
