#pragma once

#include "support/http_client.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace curavel::testing {

// Runs a shell command line; returns its standard output (and its exit status in `exitCode`).
std::string runCommand(const std::string &commandLine, int *exitCode = nullptr);

// The server program `binary` serving `dataFolder` on a free loopback port, as an operator starts it,
// in a process of its own; stopped (SIGTERM) with this object, which fails the running test when the
// server ended any other way.
class ServerProcess
{
public:
    // `options`: more flags of `serve`.
    ServerProcess(const std::string &binary, const std::filesystem::path &dataFolder,
                  const std::vector<std::string> &options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // The port it announced; 0 when it announced none in time (the log tells why).
    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    std::string log() const;
    HttpClient client() const { return HttpClient(m_port); }

private:
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace curavel::testing
