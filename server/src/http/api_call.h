#pragma once

#include "camp/outcome.h"
#include "http/multipart_upload.h"
#include "tenancy/caller.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace curavel::http {

using Json = store::Json;

// One call of an endpoint: who sent it, its JSON body (an object; null for uploads) and, for
// uploads, the part named "mediaFile".
struct ApiRequest
{
    std::string remoteAddress;
    Json body;
    std::optional<UploadPart> upload;
};

// The reply envelope {"data", "message"} with its status; `encodedData`, when not empty, is the
// data already as JSON text.
struct Reply
{
    Json data = nullptr;
    std::string message;
    int status = 200;
    std::string encodedData;
};

inline Reply answer(camp::Outcome outcome)
{
    return {std::move(outcome.data), std::move(outcome.message), 200, std::move(outcome.encodedData)};
}

// Endpoints open to anyone never see a caller; the others get the verified one.
using PublicHandler = std::function<Reply(const ApiRequest &)>;
using CallerHandler = std::function<Reply(const tenancy::Caller &, const ApiRequest &)>;

enum class Body { JsonObject, Upload };

struct Endpoint
{
    std::string method; // "POST" or "PUT"
    Body body;
    std::variant<PublicHandler, CallerHandler> run;
};

// Endpoint name (as appended to /curavel/_api/) → endpoint.
using EndpointTable = std::map<std::string, Endpoint>;

inline Endpoint publicPost(PublicHandler run) { return {"POST", Body::JsonObject, std::move(run)}; }

inline Endpoint loggedInPost(CallerHandler run) { return {"POST", Body::JsonObject, std::move(run)}; }

// A camp operation: the body parsed into the operation's request, the operation run, its outcome
// answered.
template <class Request>
Endpoint operation(camp::Outcome (*run)(const tenancy::Caller &, const Request &), std::string method = "POST")
{
    return {std::move(method), Body::JsonObject,
            CallerHandler([run](const tenancy::Caller &caller, const ApiRequest &call) {
                return answer(run(caller, Request::parse(call.body)));
            })};
}

} // namespace curavel::http
