#pragma once

#include "auth/sessions.h"
#include "store/camp_store.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace curavel::http {

using Json = store::Json;

// One call of an endpoint: the HTTP request, its JSON body (an object; null for uploads) and, for
// endpoints that need a login, the verified caller.
struct ApiCall
{
    const httplib::Request &request;
    Json body;
    std::optional<auth::Caller> caller;

    const auth::Caller &who() const { return *caller; }
};

// The reply envelope {"data", "message"} with its status.
struct Reply
{
    Json data = nullptr;
    std::string message;
    int status = 200;
};

enum class Access { Public, LoggedIn };
enum class Body { JsonObject, Upload };

struct Endpoint
{
    std::string method; // "POST" or "PUT"
    Access access;
    Body body;
    std::function<Reply(ApiCall &)> run;
};

// Endpoint name (as appended to /curavel/_api/) → endpoint.
using EndpointTable = std::map<std::string, Endpoint>;

// Shorthands for the common shapes.
inline Endpoint postJson(Access access, std::function<Reply(ApiCall &)> run)
{
    return {"POST", access, Body::JsonObject, std::move(run)};
}

} // namespace curavel::http
