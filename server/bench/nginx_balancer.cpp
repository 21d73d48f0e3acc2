/*
 * Runs an nginx process for the lifetime of one object, spreading requests over the given loopback
 * ports. The constructor picks a port, writes a configuration into the folder, spawns nginx with
 * it and polls the port until a connection is accepted. The destructor ends that same process by
 * the id kept in m_pid and waits for it to go.
 */
#include "nginx_balancer.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

extern char **environ;

namespace curavel::bench {

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

int freeLoopbackPort()
{
    asio::io_context context;
    // Port 0 lets the kernel choose; the acceptor closes on return, which frees the number for
    // nginx to listen on.
    tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

bool accepts(int port)
{
    asio::io_context context;
    tcp::socket socket(context);
    boost::system::error_code error;
    // With the error_code overload a refused connection is a false result, not an exception, so
    // this can be polled.
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
    return !error;
}

// Round robin over the instances, each with kept-alive connections, as a deployment would have it.
std::string configuration(const std::filesystem::path &folder, const std::vector<int> &ports, int port)
{
    std::string upstream;
    for (const int instance : ports)
        upstream += "    server 127.0.0.1:" + std::to_string(instance) + ";\n";
    const std::string f = folder.string();
    // With daemon and master_process off, nginx stays the one process that was spawned, so its id
    // is enough to stop it. Upstream keepalive needs HTTP/1.1 and an emptied Connection header.
    return "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + f + "/nginx.pid;\nerror_log " + f +
        "/error.log warn;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
        "  client_body_temp_path " +
        f + "/body;\n  proxy_temp_path " + f + "/proxy;\n  fastcgi_temp_path " + f + "/fastcgi;\n  uwsgi_temp_path " +
        f + "/uwsgi;\n  scgi_temp_path " + f + "/scgi;\n  client_max_body_size 16m;\n  upstream camp {\n" + upstream +
        "    keepalive 64;\n  }\n  server {\n    listen 127.0.0.1:" + std::to_string(port) +
        ";\n    location / {\n      proxy_pass http://camp;\n      proxy_http_version 1.1;\n"
        "      proxy_set_header Connection \"\";\n"
        "    }\n  }\n}\n";
}

} // namespace

NginxBalancer::NginxBalancer(const std::filesystem::path &folder, const std::vector<int> &ports)
    : m_port(freeLoopbackPort())
{
    std::filesystem::create_directories(folder);
    const auto config = folder / "nginx.conf";
    // The temporary stream is flushed and closed at the end of this statement, before nginx reads
    // the file.
    std::ofstream(config) << configuration(folder, ports, m_port);
    std::string program = kProgram, prefixFlag = "-p", prefix = folder.string(), configFlag = "-c",
                configPath = config.string();
    char *argv[] = {program.data(), prefixFlag.data(), prefix.data(), configFlag.data(), configPath.data(), nullptr};
    if (posix_spawn(&m_pid, kProgram, nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error(std::string("cannot start ") + kProgram);
    for (int i = 0; i < 200 && !accepts(m_port); ++i) {
        // A child that has already exited, say on a bad configuration, is reaped here and reported
        // at once.
        if (int status = 0; waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("nginx ended at start; see " + (folder / "error.log").string());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

NginxBalancer::~NginxBalancer()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

} // namespace curavel::bench
