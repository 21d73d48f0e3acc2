#pragma once

#include "http/http_exchange.h"
#include "http/server_options.h"

#include <memory>

namespace curavel::http {

// The listening socket and every connection on it (plain HTTP, or TLS when the options name a
// certificate and key), and the plain loopback socket when the options ask for one: a thread or two
// do all the reading and writing, a bounded pool of workers runs `service.answer`.
class HttpListener
{
public:
    // Throws when the TLS files are missing or cannot be loaded.
    HttpListener(const ServerOptions &options, HttpService &service);
    ~HttpListener();

    // Opens the listening socket and returns its port (the chosen one when the port is 0); with a local
    // port in the options, opens the plain loopback one too.
    int bind();
    // The port of the plain loopback socket once bound; 0 without one.
    int localPort() const;
    // Serves until stop().
    void serve();
    void stop();

private:
    struct Machinery;
    std::unique_ptr<Machinery> m;
};

} // namespace curavel::http
