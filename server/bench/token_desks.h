#pragma once

#include "store/camp_store.h"

#include <string>
#include <utility>
#include <vector>

namespace curavel::bench {

// A patient waiting at the outer reception: their id and their distance category's.
using WaitingPatient = std::pair<std::string, std::string>;

// `count` new patients waiting, half in each of two fresh categories with room for all of them: the
// series from `firstToken` and 10,000 above it. Several loads in one camp take series of their own.
std::vector<WaitingPatient> waitingPatients(store::CampStore &store, int count, long long firstToken = 10000);

struct DeskRun
{
    int assigned = 0;
    int refused = 0;
    double seconds = 0;
    double assignmentsPerSecond() const { return assigned / seconds; }
};

// `desks` outer-reception desks (threads, each with its own HTTP client) token `patients` through the
// server on loopback `port`, as the holder of `token`, the patients dealt round the desks.
DeskRun tokenAtDesks(int port, const std::string &token, const std::vector<WaitingPatient> &patients, int desks);

// How many of the patients' token numbers another of them holds too.
int duplicateTokens(store::CampStore &store, const std::vector<WaitingPatient> &patients);

} // namespace curavel::bench
