#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// custom/createPrintBatch: a pharmacy window ("100", "200" or "300") prints its queue.
struct PrintBatchRequest
{
    std::string window;

    static PrintBatchRequest parse(const Json &body);
};

// Takes the window's whole queue (whatever the screen searched for), in token order, into a new
// print batch, all in one transaction: the batch keeps the patients, their prescriptions and the
// slips as printed; each patient is marked printed (`isPrinted`, `printBatch`, `printAt`) and leaves
// the queue. An empty queue is refused (406 "No Prescription To Print"), so a second press finds
// nothing. Answers the batch's _id.
Outcome createPrintBatch(const tenancy::Caller &caller, const PrintBatchRequest &request);

} // namespace curavel::camp
