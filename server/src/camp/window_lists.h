#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>
#include <string_view>

namespace curavel::camp {

// custom/getWindowsData: the queue of one pharmacy window, or the videography queue, as the screen
// asks for it. The screen's own filter (search, window, queue flags) says which list it is: a member
// {"rxWindow": 100 | 200 | 300} names a window, {"isVideoGraphyRequired": true} the videography desk.
struct WindowListQuery
{
    std::string list; // "100", "200", "300" or "videography"
    Json document;    // the page request as sent

    static WindowListQuery parse(const Json &body);
    // Each list has its own access rules.
    std::string_view accessVariant() const { return list; }
};

// The window code ("100", "200" or "300", as print batches name their window) that `value` is, or "".
std::string_view windowCode(const Json &value);

// Who waits at a window ("100", "200", "300"): active, unprinted, not waiting for videography.
Json windowQueue(const std::string &window);

// One page of the list's patients, each with the prescription of his current visit as
// `patientPrescription`. Whatever the screen's filter says, the server's own queue rule bounds it: a
// window shows its active, unprinted patients not waiting for videography; the videography desk its
// active patients waiting for it. Only patients with a prescription are listed.
Outcome windowList(const tenancy::Caller &caller, const WindowListQuery &query);

} // namespace curavel::camp
