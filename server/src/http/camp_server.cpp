#include "http/camp_server.h"

#include "auth/signing_key.h"
#include "http/camp_endpoints.h"
#include "http/entry_endpoints.h"
#include "http/generic_endpoints.h"
#include "http/json_body.h"
#include "http/media_endpoints.h"
#include "media/media_files.h"

#include <cstdio>

namespace curavel::http {

namespace {

void send(httplib::Response &response, const Reply &reply)
{
    response.status = reply.status;
    response.set_content(
        Json{{"data", reply.data}, {"message", reply.message}}.dump(-1, ' ', false, Json::error_handler_t::replace),
        "application/json; charset=utf-8");
}

// Messages for failures that happen before any endpoint runs (no route, body too large, ...).
std::string messageForStatus(int status)
{
    switch (status) {
    case 400: return "NotAcceptableError: Bad Request";
    case 404: return "NotAcceptableError: Not Found";
    case 405: return "NotAcceptableError: Method Not Allowed";
    case 413: return "NotAcceptableError: Request Too Large";
    default: return status < 500 ? "NotAcceptableError: Request Refused" : "Something Went Wrong";
    }
}

std::filesystem::path prepareDataFolder(const std::filesystem::path &folder)
{
    if (folder.empty())
        throw std::runtime_error("no data folder given (--data DIR or CURAVEL_DATA)");
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    return folder;
}

std::unique_ptr<httplib::Server> makeListener(const ServerOptions &options)
{
    const bool tls = !options.tlsCertificate.empty() || !options.tlsPrivateKey.empty();
    if (!tls)
        return std::make_unique<httplib::Server>();
    if (options.tlsCertificate.empty() || options.tlsPrivateKey.empty())
        throw std::runtime_error("HTTPS needs both --tls-cert and --tls-key");
    auto server = std::make_unique<httplib::SSLServer>(options.tlsCertificate.c_str(), options.tlsPrivateKey.c_str());
    if (!server->is_valid())
        throw std::runtime_error("cannot load the TLS certificate " + options.tlsCertificate.string() + " or key " +
                                 options.tlsPrivateKey.string());
    return server;
}

} // namespace

CampServer::CampServer(ServerOptions options)
    : m_options(std::move(options)),
      m_registry(prepareDataFolder(m_options.dataFolder)),
      m_sessions(m_registry, auth::loadOrCreateSigningKey(m_options.dataFolder / "token-key"), m_options.tokenLifetime),
      m_signUp(m_registry, m_options.signUpEnabled),
      m_http(makeListener(m_options))
{
    addGenericEndpoints(m_endpoints);
    addEntryEndpoints(m_endpoints, m_sessions, m_signUp);
    addCampEndpoints(m_endpoints, m_options.version);
    addMediaUploadEndpoints(m_endpoints, m_registry, m_options.maxUploadBytes, m_options.mediaQuotaBytes);

    const int threads = std::max(1, m_options.workerThreads);
    m_http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The limit of the transport; JSON bodies get their own, smaller limit in answerApi.
    m_http->set_payload_max_length(std::max(m_options.maxJsonBytes, m_options.maxUploadBytes + 64 * 1024));
    // Replies go out at once instead of waiting for the client's delayed acknowledgement.
    m_http->set_tcp_nodelay(true);
    m_http->set_read_timeout(30);
    m_http->set_write_timeout(30);

    auto api = [this](const httplib::Request &request, httplib::Response &response) { answerApi(request, response); };
    m_http->Post("/curavel/_api/(.+)", api);
    m_http->Put("/curavel/_api/(.+)", api);
    m_http->Get(
        "/curavel/_media/([^/]+)/([^/]+)/([^/]+)",
        [this](const httplib::Request &request, httplib::Response &response) { answerMedia(request, response); });
    m_http->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            send(response, {nullptr, messageForStatus(response.status), response.status});
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_http->set_exception_handler([](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
        send(response, {nullptr, "Something Went Wrong", 500});
    });
    if (m_options.accessLog)
        m_http->set_logger([](const httplib::Request &request, const httplib::Response &response) {
            std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
        });
}

CampServer::~CampServer() { stop(); }

int CampServer::bind()
{
    const int port = m_options.port == 0
        ? m_http->bind_to_any_port(m_options.listenAddress)
        : (m_http->bind_to_port(m_options.listenAddress, m_options.port) ? m_options.port : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + m_options.listenAddress + ":" + std::to_string(m_options.port));
    return port;
}

bool CampServer::serve() { return m_http->listen_after_bind(); }

void CampServer::stop() { m_http->stop(); }

Reply CampServer::runEndpoint(const httplib::Request &request)
{
    const std::string name = request.matches[1];
    const auto found = m_endpoints.find(name);
    if (found == m_endpoints.end())
        throw Refusal(404, "NotAcceptableError: Unknown Endpoint " + name.substr(0, 80));
    const Endpoint &endpoint = found->second;
    if (request.method != endpoint.method)
        throw Refusal(405, "NotAcceptableError: " + name + " Needs " + endpoint.method);

    if (const auto *run = std::get_if<CallerHandler>(&endpoint.run)) {
        const camp::Caller caller = m_sessions.authenticate(request.get_header_value("Authorization"));
        return (*run)(caller, readRequest(request, endpoint.body));
    }
    return std::get<PublicHandler>(endpoint.run)(readRequest(request, endpoint.body));
}

ApiRequest CampServer::readRequest(const httplib::Request &request, Body body) const
{
    ApiRequest call{request, nullptr};
    if (body == Body::Upload) {
        if (!request.is_multipart_form_data())
            notAcceptable("Upload The Picture As A Multipart Form");
        return call;
    }
    call.body = readJsonBody(request.body, m_options.maxJsonBytes, m_options.maxJsonDepth);
    return call;
}

void CampServer::answerApi(const httplib::Request &request, httplib::Response &response)
{
    Reply reply;
    try {
        reply = runEndpoint(request);
    } catch (const Refusal &refusal) {
        reply = {nullptr, refusal.what(), refusal.status >= 400 && refusal.status <= 599 ? refusal.status : 500};
    } catch (const std::exception &error) {
        // The cause goes to the operator's log; the user only learns that it failed.
        std::fprintf(stderr, "internal error in %s: %s\n", request.path.c_str(), error.what());
        reply = {nullptr, "Something Went Wrong", 500};
    }
    send(response, reply);
}

void CampServer::answerMedia(const httplib::Request &request, httplib::Response &response)
{
    try {
        const camp::Caller caller = m_sessions.authenticate(request.get_header_value("Authorization"));
        const std::string newDbName = request.matches[1];
        // Another camp's pictures do not exist for this caller.
        const auto found = newDbName == caller.newDbName
            ? media::MediaFiles(m_registry.mediaFolder(newDbName)).find(request.matches[2], request.matches[3])
            : std::nullopt;
        if (!found)
            throw Refusal(404, "NotAcceptableError: Not Found");
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Cache-Control", "private, max-age=86400");
        sendFile(response, found->path, found->kind.contentType);
    } catch (const Refusal &refusal) {
        send(response, {nullptr, refusal.what(), refusal.status});
    } catch (const std::exception &error) {
        std::fprintf(stderr, "internal error in %s: %s\n", request.path.c_str(), error.what());
        send(response, {nullptr, "Something Went Wrong", 500});
    }
}

} // namespace curavel::http
