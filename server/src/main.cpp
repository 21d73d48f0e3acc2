#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    int port = 8080;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--port")
            port = std::atoi(argv[i + 1]);
    httplib::Server server;
    server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        res.set_content(nlohmann::json{{"data", nullptr}, {"message", "Not Available"}}.dump(),
                        "application/json");
    });
    std::cout << "listening on 127.0.0.1:" << port << std::endl;
    return server.listen("127.0.0.1", port) ? 0 : 1;
}
