#pragma once

#include "feed/subscription.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace curavel::http {

// One request as the endpoints see it, whatever carried it.
struct HttpRequest
{
    std::string method;
    std::string path; // the target without its query
    std::string contentType;
    std::string authorization;
    std::string accept; // the media types the caller takes, as its Accept header lists them
    std::string remoteAddress;
    std::string ifNoneMatch; // the tag of the page the desk already has
    std::string body;
};

// One reply: a text body, or a file streamed from disk when `file` is set.
struct HttpReply
{
    int status = 200;
    std::string contentType;
    std::string body;
    std::filesystem::path file;
    std::vector<std::pair<std::string, std::string>> headers;
};

// A request for the event stream, opened: its subscription, or the reply that refuses it.
struct EventStreamOpening
{
    std::shared_ptr<feed::Subscription> subscription;
    HttpReply refusal;
};

// What the listener serves: the body limit of a request once its header is known, whether it hashes
// a password (and so runs on the hashing workers), the answer to a whole request (called on a
// worker thread), and the reply to a request refused by the transport.
// A request for the event stream (known from its header) is opened instead (on a worker thread),
// and closed when its connection ends.
class HttpService
{
public:
    virtual ~HttpService() = default;
    virtual std::size_t bodyLimit(const HttpRequest &head) const = 0;
    virtual bool hashesPassword(const HttpRequest &head) const = 0;
    virtual HttpReply answer(const HttpRequest &request) = 0;
    virtual HttpReply refusal(int status) const = 0;
    virtual bool isEventStream(const HttpRequest &head) const = 0;
    virtual EventStreamOpening openEventStream(const HttpRequest &request) = 0;
    virtual void closeEventStream(const std::shared_ptr<feed::Subscription> &subscription) = 0;
};

} // namespace curavel::http
