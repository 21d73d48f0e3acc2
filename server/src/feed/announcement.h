#pragma once

#include "store/committed_writes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace curavel::feed {

// What desks are told of a commit: which collections changed (a bit per collection of the schema, in
// its order) and, for patients, which queues they moved in (a bit per state of patientStateNames()).
// Announcements merge: a desk that has not yet been told one is told the union.
struct Announcement
{
    std::uint32_t collections = 0;
    std::uint32_t patientStates = 0;

    bool empty() const { return collections == 0; }
    Announcement &operator|=(const Announcement &other)
    {
        collections |= other.collections;
        patientStates |= other.patientStates;
        return *this;
    }
    // Only the collections in `readable`; no patient states when patients are not among them.
    Announcement readableBy(std::uint32_t readable) const;
};

// The patient queue states, in bit order: "registered", "tokened", "allocated", "inCabin",
// "prescribed", "videography", "printed", "edited".
const std::vector<std::string_view> &patientStateNames();

std::uint32_t collectionBit(std::string_view collection);

// The announcement of a committed transaction. Writes of secret fields alone (login sessions, a
// password) change no page and are not announced.
Announcement announcementOf(const store::CommittedWrites &written);

// The event stream's texts: the change event, the first event of a stream (with the heartbeat
// period, so the desk knows when a silent stream is gone), the last one (the reason the stream ends,
// as the reply to a request would give it) and the heartbeat comment.
std::string changeEvent(const Announcement &announcement);
std::string readyEvent(int heartbeatSeconds);
std::string endEvent(const std::string &message);
inline constexpr std::string_view heartbeatComment = ":\n";

} // namespace curavel::feed
