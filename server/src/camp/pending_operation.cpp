/*
 * Names the operations that are not offered yet and answers a request for one with a refusal,
 * never a result.
 */
#include "camp/pending_operation.h"

#include "camp/access_table.h"
#include "errors/refusal.h"

namespace curavel::camp {

const std::vector<std::string> &pendingOperations()
{
    static const std::vector<std::string> names = {"custom/assignedVideographyTokenNo",
                                                   "custom/saveDirectPrescription"};
    return names;
}

Outcome pendingOperation(const Caller &caller, const PendingRequest &request)
{
    // Access is checked first, so a caller without the right gets that refusal instead of the 501.
    requireAccess(caller, {.subject = request.operation, .action = Action::Run});
    throw Refusal(501, "NotAcceptableError: This Camp Operation Is Not Available On This Server Yet");
}

} // namespace curavel::camp
