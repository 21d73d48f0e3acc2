#pragma once

#include "auth/sessions.h"
#include "camp/camp_registry.h"
#include "camp/sign_up_desk.h"
#include "http/api_call.h"
#include "http/server_options.h"

#include <httplib.h>

#include <memory>

namespace curavel::http {

// The camp server: JSON endpoints under /curavel/_api/, pictures under /curavel/_media/, every
// reply in the envelope {"data", "message"}, every refusal a non-2xx status with a message a
// person can read, nothing internal in any reply.
class CampServer
{
public:
    explicit CampServer(ServerOptions options);
    ~CampServer();

    // Opens the listening socket and returns its port (the chosen one when the port is 0).
    // Throws when the address cannot be used or the TLS files cannot be loaded.
    int bind();
    // Serves on the bound socket until stop(); false when the listener failed.
    bool serve();
    void stop();

    camp::CampRegistry &registry() { return m_registry; }

private:
    void answerApi(const httplib::Request &request, httplib::Response &response);
    void answerMedia(const httplib::Request &request, httplib::Response &response);
    Reply runEndpoint(const httplib::Request &request);
    ApiRequest readRequest(const httplib::Request &request, Body body) const;

    ServerOptions m_options;
    camp::CampRegistry m_registry;
    auth::Sessions m_sessions;
    camp::SignUpDesk m_signUp;
    EndpointTable m_endpoints;
    std::unique_ptr<httplib::Server> m_http;
};

} // namespace curavel::http
