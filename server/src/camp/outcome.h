#pragma once

#include "store/camp_store.h"

#include <string>

namespace curavel::camp {

// The camp operations read and answer the store's documents.
using Json = store::Json;

// What an operation answers: the reply's `data` and the `message` the client shows. Large lists
// give their data already as JSON text in `encodedData`, which then stands for `data`.
struct Outcome
{
    Json data = nullptr;
    std::string message;
    std::string encodedData;
};

} // namespace curavel::camp
