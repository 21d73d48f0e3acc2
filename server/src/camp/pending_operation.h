#pragma once

#include "camp/caller.h"
#include "camp/outcome.h"

#include <string>
#include <vector>

namespace curavel::camp {

// The camp operations this server does not offer yet, by endpoint name. Each one leaves this list
// when its own file in this folder implements it.
const std::vector<std::string> &pendingOperations();

// A request to one of them.
struct PendingRequest
{
    std::string operation;
    Json body;
};

// Refuses like the finished operation would when the caller may not run it, and otherwise answers
// 501 with a message for the user.
Outcome pendingOperation(const Caller &caller, const PendingRequest &request);

} // namespace curavel::camp
