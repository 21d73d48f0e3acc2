#pragma once

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace curavel::bench {

// Debian's nginx as a load balancer on a free loopback port in front of server instances on loopback
// `ports`, with its own configuration, logs and prefix in `folder` (never the system's). Stopped, by
// its process id, with this object.
class NginxBalancer
{
public:
    static constexpr const char *kProgram = "/usr/sbin/nginx";

    NginxBalancer(const std::filesystem::path &folder, const std::vector<int> &ports);
    ~NginxBalancer();
    NginxBalancer(const NginxBalancer &) = delete;
    NginxBalancer &operator=(const NginxBalancer &) = delete;

    int port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace curavel::bench
