#pragma once

#include "auth/sessions.h"
#include "camp/sign_up_desk.h"
#include "feed/change_feed.h"
#include "feed/postgres_relay.h"
#include "http/api_call.h"
#include "http/http_exchange.h"
#include "http/http_listener.h"
#include "http/page_cache.h"
#include "http/server_options.h"
#include "tenancy/camp_registry.h"

#include <memory>

namespace curavel::http {

// The camp server: JSON endpoints under /curavel/_api/, pictures under /curavel/_media/, every
// reply in the envelope {"data", "message"}, every refusal a non-2xx status with a message a
// person can read, nothing internal in any reply.
class CampServer : private HttpService
{
public:
    explicit CampServer(ServerOptions options);
    ~CampServer() override;

    // Opens the listening socket and returns its port (the chosen one when the port is 0).
    // Throws when the address cannot be used.
    int bind();
    // The plain loopback port for this computer's own desk once bound (0 without one).
    int localPort() const { return m_listener->localPort(); }
    // Serves on the bound socket until stop().
    void serve();
    void stop();

    tenancy::CampRegistry &registry() { return m_registry; }
    // What it answers under /curavel/_api/, each logged-in endpoint with its access subject.
    const EndpointTable &endpoints() const { return m_endpoints; }

private:
    const Endpoint *endpointOf(const HttpRequest &head) const;
    std::size_t bodyLimit(const HttpRequest &head) const override;
    bool hashesPassword(const HttpRequest &head) const override;
    HttpReply answer(const HttpRequest &request) override;
    HttpReply refusal(int status) const override;
    bool isEventStream(const HttpRequest &head) const override;
    EventStreamOpening openEventStream(const HttpRequest &request) override;
    void closeEventStream(const std::shared_ptr<feed::Subscription> &subscription) override;

    HttpReply answerApi(const HttpRequest &request, const std::string &name);
    HttpReply answerMedia(const HttpRequest &request, const std::string &newDbName, const std::string &folder,
                          const std::string &file);
    Reply runEndpoint(const HttpRequest &request, const std::string &name);
    Reply runPageRead(const HttpRequest &request, const std::string &name, const ParsedCall &parsed,
                      const tenancy::Caller &caller, const ApiRequest &call);
    std::variant<feed::Desk, std::string> verifyDesk(const std::string &authorization);
    ApiRequest readRequest(const HttpRequest &request, Body body) const;

    ServerOptions m_options;
    // The PostgreSQL connections that the shared state and every camp share; none on SQLite.
    std::shared_ptr<store::PostgresPool> m_databasePool;
    // Before the registry: a camp's store, as it closes, writes the end of its audit trail there.
    store::SharedState m_sharedState;
    tenancy::CampRegistry m_registry;
    auth::Sessions m_sessions;
    camp::SignUpDesk m_signUp;
    feed::ChangeFeed m_feed;
    // Several instances on one PostgreSQL database tell each other of their commits.
    std::unique_ptr<feed::PostgresRelay> m_relay;
    EndpointTable m_endpoints;
    PageCache m_pages{m_options.pageCacheBytesPerCamp};
    // Last: its connections and workers end before what they answer with.
    std::unique_ptr<HttpListener> m_listener;
};

} // namespace curavel::http
