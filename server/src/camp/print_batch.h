#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <optional>
#include <string>
#include <string_view>

namespace curavel::camp {

// custom/createPrintBatch: a pharmacy window ("100", "200" or "300") prints its queue.
struct PrintBatchRequest
{
    std::string window;
    // How many slips the desk asked the pharmacist to print ("Print 20 Slips For Window 1?"); none
    // from a desk that does not ask.
    std::optional<std::size_t> slipCount;

    static PrintBatchRequest parse(const Json &body);
    // Each window has its own access rules.
    std::string_view accessVariant() const { return window; }
};

// Takes the window's whole queue (whatever the screen searched for), in token order, into a new
// print batch, all in one transaction: the batch keeps the patients, their prescriptions and the
// slips as printed, their number (`slipCount`) and the first patients' tokens (`firstTokens`); each
// patient is marked printed (`isPrinted`, `printBatch`, `printAt`) and leaves the queue. The slip of a
// patient corrected after printing is headed so. An empty queue is refused (406 "No Prescription To
// Print"), so a second press finds nothing; so is a queue that no longer holds the `slipCount` the
// pharmacist agreed to (another desk printed, or a prescription arrived, since the question), with a
// message naming both counts, and nothing is printed. Answers the batch's _id.
Outcome createPrintBatch(const tenancy::Caller &caller, const PrintBatchRequest &request);

} // namespace curavel::camp
