#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace curavel::camp {

// What an operation answers: the reply's `data` and the `message` the client shows.
struct Outcome
{
    nlohmann::ordered_json data = nullptr;
    std::string message;
};

} // namespace curavel::camp
