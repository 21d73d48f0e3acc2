#pragma once

#include <filesystem>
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

// What the listener serves: the body limit of a request once its header is known, whether it hashes
// a password (and so runs on the hashing workers), the answer to a whole request (called on a
// worker thread), and the reply to a request refused by the transport.
class HttpService
{
public:
    virtual ~HttpService() = default;
    virtual std::size_t bodyLimit(const HttpRequest &head) const = 0;
    virtual bool hashesPassword(const HttpRequest &head) const = 0;
    virtual HttpReply answer(const HttpRequest &request) = 0;
    virtual HttpReply refusal(int status) const = 0;
};

} // namespace curavel::http
