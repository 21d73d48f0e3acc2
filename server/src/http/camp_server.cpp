/*
 * Answers the HTTP requests of the desks: API calls, media files and the live feed. An API call
 * passes from answer() through answerApi() to runEndpoint(), which authenticates the caller,
 * parses the body, checks access and only then runs the operation; failures come back as
 * exceptions that answerApi() turns into replies. Committed writes travel the other way, from the
 * registry to the sessions, the feed's streams and, with a database configured, the relay to other
 * instances. The constructor wires these parts together and creates the listener last, once the
 * endpoint table is filled.
 */
#include "http/camp_server.h"

#include "audit/audit_scope.h"
#include "auth/signing_key.h"
#include "feed/readable_collections.h"
#include "http/camp_endpoints.h"
#include "http/entry_endpoints.h"
#include "http/generic_endpoints.h"
#include "http/json_body.h"
#include "http/media_endpoints.h"
#include "http/page_tag.h"
#include "media/media_files.h"
#include "store/database.h"
#include "store/postgres_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace curavel::http {

namespace {

constexpr std::string_view kApiPrefix = "/curavel/_api/";
constexpr std::string_view kMediaPrefix = "/curavel/_media/";
constexpr std::string_view kFeedPath = "/curavel/_feed";
// Room for the multipart framing around the largest picture.
constexpr std::size_t kUploadFraming = 64 * 1024;

HttpReply envelope(const Reply &reply)
{
    // A document goes out as it is, so its message and tag are not sent.
    if (!reply.documentType.empty())
        return {.status = reply.status, .contentType = reply.documentType, .body = reply.encodedData};
    HttpReply json;
    json.status = reply.status;
    if (!reply.tag.empty())
        json.headers = {{"ETag", reply.tag}, {"Cache-Control", "no-cache"}};
    // The tag headers are already set: a 304 carries them but neither a body nor a content type.
    if (reply.status == 304)
        return json;
    json.contentType = "application/json; charset=utf-8";
    if (reply.encodedData.empty()) {
        json.body = store::replyDump(Json{{"data", reply.data}, {"message", reply.message}});
        return json;
    }
    // The encoded data is a whole page: copied once, into a body of its final size.
    const std::string message = store::replyDump(Json(reply.message));
    // The 20 bytes are the fixed framing: 8 for the opening with "data", 11 for the "message" key
    // with its comma and colon, and 1 for the closing brace. The message is already dumped as
    // JSON, quotes included.
    json.body.reserve(reply.encodedData.size() + message.size() + 20);
    json.body.append("{\"data\":").append(reply.encodedData).append(",\"message\":").append(message) += '}';
    return json;
}

// While the database is away every request meets it: the operator's log gets one line a second.
void logUnavailable(const std::string &path, const std::exception &error)
{
    static std::atomic<std::int64_t> lastSecond{0};
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::int64_t last = lastSecond.load();
    // Of several threads that fail in the same second, one wins the exchange and prints; the
    // others find the second taken and stay silent.
    if (now != last && lastSecond.compare_exchange_strong(last, now))
        std::fprintf(stderr, "database unavailable in %s: %s\n", path.c_str(), error.what());
}

// Messages for failures that happen before any endpoint runs (no route, body too large, ...).
std::string messageForStatus(int status)
{
    switch (status) {
    case 400: return "NotAcceptableError: Bad Request";
    case 404: return "NotAcceptableError: Not Found";
    case 405: return "NotAcceptableError: Method Not Allowed";
    case 413: return "NotAcceptableError: Request Too Large";
    case 431: return "NotAcceptableError: Request Headers Too Large";
    case 503: return "NotAcceptableError: The Server Is Busy, Please Try Again";
    default: return status < 500 ? "NotAcceptableError: Request Refused" : "Something Went Wrong";
    }
}

std::filesystem::path prepareDataFolder(const std::filesystem::path &folder)
{
    if (folder.empty())
        throw std::runtime_error("no data folder given (--data DIR or CURAVEL_DATA)");
    std::filesystem::create_directories(folder);
    // Replaces the permissions at each start, so a folder that existed with wider ones ends up
    // open to its owner alone.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    return folder;
}

// The three segments <newDbName>/<folder>/<file> of a media path, none empty.
std::optional<std::array<std::string, 3>> mediaSegments(std::string_view rest)
{
    std::array<std::string, 3> segments;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::size_t slash = rest.find('/');
        const bool last = i + 1 == segments.size();
        // A slash must follow the first two segments and none may follow the third. "camp/photos"
        // fails at the second segment for want of a slash, and "a/b/c/d" at the third because one
        // is left.
        if ((slash == std::string_view::npos) != last)
            return std::nullopt;
        segments[i] = rest.substr(0, slash);
        if (segments[i].empty())
            return std::nullopt;
        rest.remove_prefix(last ? rest.size() : slash + 1);
    }
    return segments;
}

// The door of every logged-in endpoint: nothing runs that the caller's level does not allow.
void admit(const tenancy::Caller &caller, const Door &door, const ParsedCall &call)
{
    // An operation is checked as a whole, in the variant the call named; a refusal leaves by
    // exception, so returning means allowed.
    if (!door.operation.empty())
        camp::requireAccess(caller, {.subject = door.operation, .action = camp::Action::Run, .variant = call.variant});
    for (const camp::AccessRequest &access : call.collectionAccess) {
        // The collections come from the request, but the actions an endpoint may ask for are fixed
        // when it is registered. A mismatch is a mistake in the program, not of the caller, and
        // ends as a 500.
        if (std::find(door.collectionActions.begin(), door.collectionActions.end(), access.action) ==
            door.collectionActions.end())
            throw std::logic_error("an endpoint asked for an action its door does not name");
        camp::requireAccess(caller, access);
    }
}

} // namespace

// A databasePool of 0 means one connection per worker thread, and at least one. prepareDataFolder
// runs while m_sharedState is built, and other members use the same folder. C++ builds members in
// the order the class declares them, not the order of this list, so moving a declaration can
// change what is ready when.
CampServer::CampServer(ServerOptions options)
    : m_options(std::move(options)),
      m_databasePool(store::poolFor(
          m_options.database,
          m_options.databasePool ? m_options.databasePool : std::size_t(std::max(1, m_options.workerThreads)),
          m_options.preparedStatements ? store::Statements::Prepared : store::Statements::Unprepared)),
      m_sharedState(prepareDataFolder(m_options.dataFolder), m_databasePool),
      m_registry(m_options.dataFolder, m_databasePool),
      m_sessions(m_registry, m_sharedState,
                 m_options.tokenKeyFile.empty() ? auth::loadOrCreateSigningKey(m_options.dataFolder / "token-key")
                                                : auth::loadSharedSigningKey(m_options.tokenKeyFile),
                 m_options.tokenLifetime),
      m_signUp(m_registry, m_sharedState, m_options.signUpEnabled),
      m_feed({m_options.feedStreamsPerDesk, m_options.feedStreamsPerCamp, m_options.feedStreams},
             [this](const std::string &authorization) { return verifyDesk(authorization); })
{
    m_registry.anchorAuditTrails(m_sharedState);
    // The first callback treats another instance's writes like local ones but does not send them
    // on, so news does not circle between instances. The second gets no details of what changed,
    // so the accounts are forgotten and everything is published.
    if (!m_options.database.empty())
        m_relay = std::make_unique<feed::PostgresRelay>(
            m_options.database,
            [this](const std::string &newDbName, const store::CommittedWrites &written) {
                m_sessions.written(newDbName, written);
                m_feed.publish(newDbName, written);
            },
            [this] {
                m_sessions.forgetAccounts();
                m_feed.publishEverything();
            });
    // The sessions hear of a write before the feed does, so a desk that calls again on the news
    // meets sessions already told of it. m_relay stays null without a configured database.
    m_registry.setCommitListener([this](const std::string &newDbName, const store::CommittedWrites &written) {
        m_sessions.written(newDbName, written);
        m_feed.publish(newDbName, written);
        if (m_relay)
            m_relay->send(newDbName, written);
    });
    addGenericEndpoints(m_endpoints, m_sessions);
    addEntryEndpoints(m_endpoints, m_sessions, m_signUp);
    addCampEndpoints(m_endpoints, m_options.version);
    addMediaUploadEndpoints(m_endpoints, m_registry, m_options.maxUploadBytes, m_options.mediaQuotaBytes);
    m_listener = std::make_unique<HttpListener>(m_options, static_cast<HttpService &>(*this));
}

// What other instances tell is handed to the streams of this one's connections: it stops before they go.
CampServer::~CampServer()
{
    // The destructor's body runs before any member is destroyed, so the relay's callbacks still
    // find m_sessions and m_feed in place here.
    if (m_relay)
        m_relay->stopListening();
}

int CampServer::bind() { return m_listener->bind(); }

void CampServer::serve() { m_listener->serve(); }

void CampServer::stop() { m_listener->stop(); }

// The pointer leads into m_endpoints, which the constructor fills; map entries keep their address
// while others are added. Null stands for a path outside the API or an unknown name, and callers
// must test for it.
const Endpoint *CampServer::endpointOf(const HttpRequest &head) const
{
    if (!head.path.starts_with(kApiPrefix))
        return nullptr;
    const auto found = m_endpoints.find(head.path.substr(kApiPrefix.size()));
    return found == m_endpoints.end() ? nullptr : &found->second;
}

std::size_t CampServer::bodyLimit(const HttpRequest &head) const
{
    // The path alone decides, not the method. An upload endpoint gets the configured maximum plus
    // 65536 bytes of framing, so a limit of 5000000 admits a body of 5065536; anything else,
    // unknown paths included, falls under the JSON limit.
    const Endpoint *endpoint = endpointOf(head);
    return endpoint && endpoint->body == Body::Upload ? m_options.maxUploadBytes + kUploadFraming
                                                      : m_options.maxJsonBytes;
}

bool CampServer::hashesPassword(const HttpRequest &head) const
{
    const Endpoint *endpoint = endpointOf(head);
    return endpoint && endpoint->hashesPassword;
}

HttpReply CampServer::refusal(int status) const { return envelope({nullptr, messageForStatus(status), status}); }

HttpReply CampServer::answer(const HttpRequest &request)
{
    const std::string_view path = request.path;
    // The bare prefix without a name is a 404, and so is a GET below it. A POST to an endpoint
    // that needs PUT passes here and gets its 405 from runEndpoint().
    if (path.starts_with(kApiPrefix) && path.size() > kApiPrefix.size() &&
        (request.method == "POST" || request.method == "PUT"))
        return answerApi(request, std::string(path.substr(kApiPrefix.size())));
    // A path that does not split into exactly three segments falls through to the 404 below.
    if (path.starts_with(kMediaPrefix) && request.method == "GET")
        if (const auto segments = mediaSegments(path.substr(kMediaPrefix.size())))
            return answerMedia(request, (*segments)[0], (*segments)[1], (*segments)[2]);
    return refusal(404);
}

Reply CampServer::runEndpoint(const HttpRequest &request, const std::string &name)
{
    const auto found = m_endpoints.find(name);
    // The name comes from the request, so only its first 80 characters are repeated in the
    // message.
    if (found == m_endpoints.end())
        throw Refusal(404, "NotAcceptableError: Unknown Endpoint " + name.substr(0, 80));
    const Endpoint &endpoint = found->second;
    if (request.method != endpoint.method)
        throw Refusal(405, "NotAcceptableError: " + name + " Needs " + endpoint.method);

    if (const auto *prepare = std::get_if<CallerHandler>(&endpoint.run)) {
        // The order matters: the body is not parsed until the caller is known, and nothing runs
        // until admit() returns. The prepared call refers to caller and call, which live in this
        // frame, so it has to be run before this function returns. The audit scope stays open
        // around the run, so what happens in it can be put down to this caller.
        const tenancy::Caller caller = m_sessions.authenticate(request.authorization);
        const audit::Scope actor({caller.staffId, caller.staffName, caller.device, request.remoteAddress, name});
        const ApiRequest call = readRequest(request, endpoint.body);
        const ParsedCall parsed = (*prepare)(caller, call);
        admit(caller, endpoint.door, parsed);
        // Page reads branch off after admit(), so a 304 or a kept page also goes only to a caller
        // whose access was checked in this request.
        if (isPageRead(name))
            return runPageRead(request, name, parsed, caller, call);
        return parsed.run();
    }
    // A public call has no caller, so the audit scope knows just the address and the endpoint's
    // name.
    const audit::Scope actor({.address = request.remoteAddress, .action = name});
    return std::get<PublicHandler>(endpoint.run)(readRequest(request, endpoint.body));
}

// Any change of the camp (an access level's too) moves the change number, so a tag that still
// matches stands for the same reply the desk was given.
Reply CampServer::runPageRead(const HttpRequest &request, const std::string &name, const ParsedCall &parsed,
                              const tenancy::Caller &caller, const ApiRequest &call)
{
    Reply reply;
    // The change number given to the callback serves the tag, the lookup and the keeping of the
    // page, so they agree with one another. A return inside leaves the callback only; the result
    // travels out through reply.
    caller.store.readAtChangeNumber([&](std::int64_t changeNumber) {
        // The staff id is part of the tag, so two people who send the same query at the same
        // change number do not share a tag.
        const std::string tag = pageTag(name, call.body, caller.staffId, changeNumber);
        if (!request.ifNoneMatch.empty() && tagMatches(request.ifNoneMatch, tag)) {
            reply.status = 304;
            reply.tag = tag;
            return;
        }
        if (auto kept = m_pages.find(caller.newDbName, changeNumber, tag)) {
            reply = std::move(*kept);
            reply.tag = tag;
            return;
        }
        reply = parsed.run();
        // Replies with another status are neither tagged nor kept, and an exception from the run
        // skips this step, so a failure is not served again from the kept pages.
        if (reply.status == 200) {
            reply.tag = tag;
            m_pages.keep(caller.newDbName, changeNumber, tag, reply);
        }
    });
    return reply;
}

namespace {

// The authorization text travels with the desk because verifyDesk() needs it to check the login
// again.
feed::Desk deskOf(const tenancy::Caller &caller, const std::string &authorization)
{
    return {caller.newDbName, caller.staffId, caller.sessionId,
            caller.level.id,  authorization,  feed::readableCollections(caller.level),
            caller.expiresAt};
}

} // namespace

bool CampServer::isEventStream(const HttpRequest &head) const { return head.path == kFeedPath && head.method == "GET"; }

EventStreamOpening CampServer::openEventStream(const HttpRequest &request)
{
    // The result holds either a subscription or a reply to send in its place. When the feed gives
    // no subscription, the desk gets a 503 and is asked to wait five seconds.
    try {
        const tenancy::Caller caller = m_sessions.authenticate(request.authorization);
        if (auto subscription = m_feed.subscribe(deskOf(caller, request.authorization)))
            return {std::move(subscription), {}};
        HttpReply busy = refusal(503);
        busy.headers.emplace_back("Retry-After", "5");
        return {nullptr, std::move(busy)};
    } catch (const Refusal &refused) {
        return {nullptr, envelope({nullptr, refused.what(), refused.status})};
    }
}

void CampServer::closeEventStream(const std::shared_ptr<feed::Subscription> &subscription)
{
    m_feed.unsubscribe(subscription);
}

std::variant<feed::Desk, std::string> CampServer::verifyDesk(const std::string &authorization)
{
    // The feed's way to check a login: a desk built afresh, with its present level and readable
    // collections, or the refusal's message. Exceptions other than Refusal pass on to the feed.
    try {
        return deskOf(m_sessions.authenticate(authorization), authorization);
    } catch (const Refusal &refused) {
        return std::string(refused.what());
    }
}

ApiRequest CampServer::readRequest(const HttpRequest &request, Body body) const
{
    ApiRequest call{request.remoteAddress, nullptr, std::nullopt, request.accept};
    if (body == Body::Upload) {
        UploadPart part = readMultipartUpload(request.contentType, request.body);
        // A part of another name is not an error here: upload stays empty, which the endpoint has
        // to allow for.
        if (part.name == "mediaFile")
            call.upload = std::move(part);
        return call;
    }
    call.body = readJsonBody(request.body, m_options.maxJsonBytes, m_options.maxJsonDepth);
    return call;
}

HttpReply CampServer::answerApi(const HttpRequest &request, const std::string &name)
{
    Reply reply;
    long long retryAfter = 0;
    try {
        reply = runEndpoint(request, name);
    } catch (const Refusal &refusal) {
        // A refusal whose status is not an error status, such as 200, goes out as 500, so a
        // failure cannot look like a success.
        reply = {nullptr, refusal.what(), refusal.status >= 400 && refusal.status <= 599 ? refusal.status : 500};
        retryAfter = refusal.retryAfterSeconds;
    } catch (const store::DatabaseUnavailable &error) {
        // Down for a moment (a restart, a fail-over): the desk tries again, the operator learns why.
        logUnavailable(request.path, error);
        reply = {nullptr, messageForStatus(503), 503};
        retryAfter = 1;
    } catch (const std::exception &error) {
        // The cause goes to the operator's log; the user only learns that it failed.
        std::fprintf(stderr, "internal error in %s: %s\n", request.path.c_str(), error.what());
        reply = {nullptr, "Something Went Wrong", 500};
    }
    HttpReply json = envelope(reply);
    // Added after envelope(), which builds the headers; 0 means there is no advice on when to try
    // again.
    if (retryAfter > 0)
        json.headers.emplace_back("Retry-After", std::to_string(retryAfter));
    return json;
}

HttpReply CampServer::answerMedia(const HttpRequest &request, const std::string &newDbName, const std::string &folder,
                                  const std::string &file)
{
    try {
        const tenancy::Caller caller = m_sessions.authenticate(request.authorization);
        // Another camp's pictures do not exist for this caller.
        const auto found = newDbName == caller.newDbName
            ? media::MediaFiles(m_registry.mediaFolder(newDbName)).find(folder, file)
            : std::nullopt;
        // Another camp's name and a missing file end in the same 404, so the reply does not tell
        // whether the other camp has such a file.
        if (!found)
            throw Refusal(404, "NotAcceptableError: Not Found");
        // Medical documents are patients' records: who looked at which is kept.
        if (folder == "documents") {
            // Media paths have no entry in the endpoint table, so the audit scope gets a fixed
            // action name. It must be open before the read is recorded.
            const audit::Scope actor(
                {caller.staffId, caller.staffName, caller.device, request.remoteAddress, "common/media"});
            // Recorded before the reply is built: if recording throws, the document is not sent.
            caller.store.recordRead("fetch", "media/" + folder, file);
        }
        // The file is streamed from disk by the connection, piece by piece, its length given up front.
        HttpReply picture;
        picture.contentType = found->kind.contentType;
        picture.file = found->path;
        // The desk's own cache may keep a picture for 86400 seconds, which is one day, but shared
        // caches may not. "nosniff" holds the browser to the content type given here.
        picture.headers = {{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "private, max-age=86400"}};
        return picture;
    } catch (const Refusal &refusal) {
        return envelope({nullptr, refusal.what(), refusal.status});
    } catch (const store::DatabaseUnavailable &error) {
        logUnavailable(request.path, error);
        HttpReply busy = refusal(503);
        busy.headers.emplace_back("Retry-After", "1");
        return busy;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "internal error in %s: %s\n", request.path.c_str(), error.what());
        return refusal(500);
    }
}

} // namespace curavel::http
