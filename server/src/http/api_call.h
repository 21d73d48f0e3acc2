#pragma once

#include "camp/access_table.h"
#include "camp/outcome.h"
#include "http/multipart_upload.h"
#include "tenancy/caller.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace curavel::http {

using Json = store::Json;

// One call of an endpoint: who sent it, its JSON body (an object; null for uploads) and, for
// uploads, the part named "mediaFile".
struct ApiRequest
{
    std::string remoteAddress;
    Json body;
    std::optional<UploadPart> upload;
    std::string accept; // the request's Accept header
};

// The reply envelope {"data", "message"} with its status; `encodedData`, when not empty, is the
// data already as JSON text. A document answered as itself instead names its media type in
// `documentType`, its bytes in `encodedData`. `tag`: the entity tag of a page read (status 304: the
// desk's page is current, no envelope).
struct Reply
{
    Json data = nullptr;
    std::string message;
    int status = 200;
    std::string encodedData;
    std::string documentType;
    std::string tag = {};
};

inline Reply answer(camp::Outcome outcome)
{
    return {std::move(outcome.data), std::move(outcome.message), 200, std::move(outcome.encodedData)};
}

// A logged-in call once parsed: what it asks of the access table, and the operation, which runs
// only once the server has found all of that allowed (while the caller and the request live).
struct ParsedCall
{
    std::string_view variant;                          // an operation's form: "" unless its rules have forms
    std::vector<camp::AccessRequest> collectionAccess; // an endpoint on collections: each collection it uses
    std::function<Reply()> run;
};

// Endpoints open to anyone never see a caller; the others get the verified one.
using PublicHandler = std::function<Reply(const ApiRequest &)>;
using CallerHandler = std::function<ParsedCall(const tenancy::Caller &, const ApiRequest &)>;

enum class Body { JsonObject, Upload };

// The access subject of a logged-in endpoint, which the server checks before the endpoint runs:
// `operation`, the name its rules go by in the access table (run in the form the call names), or,
// when that is empty, the collection each call names, on which a call may take `collectionActions`.
struct Door
{
    std::string_view operation;
    std::vector<camp::Action> collectionActions;
};

struct Endpoint
{
    std::string method; // "POST" or "PUT"
    Body body;
    Door door; // empty for a PublicHandler
    std::variant<PublicHandler, CallerHandler> run;
    bool hashesPassword = false; // runs on the password-hashing workers (http/server_options.h)
};

// Endpoint name (as appended to /curavel/_api/) → endpoint.
using EndpointTable = std::map<std::string, Endpoint>;

inline Endpoint publicPost(PublicHandler run) { return {"POST", Body::JsonObject, {}, std::move(run)}; }

// A logged-in endpoint that the access table rules under its own `name`, in one form only.
inline void addNamed(EndpointTable &table, std::string_view name, Body body,
                     std::function<Reply(const tenancy::Caller &, const ApiRequest &)> run)
{
    CallerHandler prepare = [run = std::move(run)](const tenancy::Caller &caller, const ApiRequest &call) {
        return ParsedCall{.run = [run, &caller, &call] { return run(caller, call); }};
    };
    table[std::string(name)] = {"POST", body, {.operation = name}, std::move(prepare)};
}

// The parsed request is shared by the access the call asks for, which points into it, and the run.
template <class Request>
std::shared_ptr<const Request> parsed(const ApiRequest &call)
{
    return std::make_shared<const Request>(Request::parse(call.body));
}

// The camp operation `name`: the body parsed into the operation's request, whose accessVariant()
// (when it has one; given the caller when the form is that of a stored record) names the form its
// rules are checked in, the operation run, its outcome answered.
template <class Request>
void addOperation(EndpointTable &table, std::string_view name,
                  camp::Outcome (*run)(const tenancy::Caller &, const Request &))
{
    CallerHandler prepare = [run](const tenancy::Caller &caller, const ApiRequest &call) {
        auto request = parsed<Request>(call);
        ParsedCall prepared{.run = [run, &caller, request] { return answer(run(caller, *request)); }};
        if constexpr (requires { request->accessVariant(caller); })
            prepared.variant = request->accessVariant(caller);
        else if constexpr (requires { request->accessVariant(); })
            prepared.variant = request->accessVariant();
        return prepared;
    };
    table[std::string(name)] = {"POST", Body::JsonObject, {.operation = name}, std::move(prepare)};
}

// An endpoint of the generic data interface: the body parsed into a request that names the
// collections it uses (`access`), each with one of `actions`.
template <class Request>
Endpoint onCollections(std::function<camp::Outcome(const tenancy::Caller &, const Request &)> run,
                       std::vector<camp::Action> actions, std::string method = "POST")
{
    CallerHandler prepare = [run](const tenancy::Caller &caller, const ApiRequest &call) {
        auto request = parsed<Request>(call);
        return ParsedCall{.collectionAccess = request->access(caller),
                          .run = [run, &caller, request] { return answer(run(caller, *request)); }};
    };
    return {std::move(method), Body::JsonObject, {.collectionActions = std::move(actions)}, std::move(prepare)};
}

template <class Request>
Endpoint onCollections(camp::Outcome (*run)(const tenancy::Caller &, const Request &),
                       std::vector<camp::Action> actions, std::string method = "POST")
{
    return onCollections<Request>(std::function<camp::Outcome(const tenancy::Caller &, const Request &)>(run),
                                  std::move(actions), std::move(method));
}

} // namespace curavel::http
