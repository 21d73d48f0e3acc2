#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace curavel::camp {

// What an operation answers: the reply's `data` and the `message` the client shows. Large lists
// give their data already as JSON text in `encodedData`, which then stands for `data`.
struct Outcome
{
    nlohmann::ordered_json data = nullptr;
    std::string message;
    std::string encodedData;
};

} // namespace curavel::camp
