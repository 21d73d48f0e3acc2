#pragma once

#include <string>

namespace curavel::audit {

// Who is acting and through what, for the audit entries of the writes made meanwhile on this thread.
struct Actor
{
    std::string staffId;   // "" when nobody is signed in (sign-in, sign-up, the server's own work)
    std::string staffName; // as it was at the time
    std::string device;    // the device name the desk gave when it signed in
    std::string address;   // the network address of the request
    std::string action;    // the endpoint, or "server" for the server's own work
};

// Names the actor of everything the current thread writes while it lives; scopes nest, the inner one
// wins until it ends.
class Scope
{
public:
    explicit Scope(Actor actor);
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
    ~Scope();

    // The innermost actor of this thread, or the server itself when no scope is open.
    static const Actor &current();

private:
    Actor m_actor;
    const Scope *m_outer;
};

} // namespace curavel::audit
