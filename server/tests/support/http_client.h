#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace curavel::testing {

using Json = nlohmann::ordered_json;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct Answer
{
    int status = 0; // 0: no reply at all
    Json body;      // the parsed reply (null when it is not JSON)
    std::string raw;
    std::string contentType;
    Headers headers;

    // The value of header `name` (any case), empty when absent.
    std::string header(const std::string &name) const;
};

// A client of the camp server on a loopback port, as the staff client speaks to it: one connection
// kept open between requests (opened again when the server has closed it). Over TLS when given the
// certificate to trust.
class HttpClient
{
public:
    struct Settings
    {
        std::filesystem::path trustedCertificate; // set: HTTPS, the server's certificate checked against it
        std::string localAddress;                 // set: the connection leaves from this address
    };

    explicit HttpClient(int port, Settings settings = {});
    ~HttpClient();
    HttpClient(HttpClient &&) noexcept;

    Answer request(const std::string &method, const std::string &target, const std::string &body = "",
                   const Headers &headers = {}, const std::string &contentType = "application/json");
    Answer post(const std::string &target, const std::string &body, const Headers &headers = {})
    {
        return request("POST", target, body, headers);
    }
    Answer get(const std::string &target, const Headers &headers = {}) { return request("GET", target, "", headers); }

private:
    struct Connection;
    std::unique_ptr<Connection> m;
};

// The Authorization header of a bearer token (none for an empty token).
Headers bearer(const std::string &token);

// A multipart/form-data body of one file part: the content type (with its boundary) and the body.
std::pair<std::string, std::string> multipartFile(const std::string &name, const std::string &bytes,
                                                  const std::string &fileName);

} // namespace curavel::testing
