/*
 * Maps the generic data endpoints to record operations, each registered with the actions it
 * involves. Only the single-record read needs more than its operation: it also consults the
 * sessions, held by reference, so they must outlive the table.
 */
#include "http/generic_endpoints.h"

#include "camp/record_operations.h"
#include "camp/sign_in_ceiling.h"

namespace curavel::http {

void addGenericEndpoints(EndpointTable &table, auth::Sessions &sessions)
{
    using enum camp::Action;
    table["common/getAll"] = onCollections(camp::listRecords, {Read});
    table["common/getOne"] = onCollections<camp::RecordQuery>(
        [&sessions](const tenancy::Caller &caller, const camp::RecordQuery &query) {
            camp::Outcome outcome = camp::findRecord(caller, query);
            // The ceiling is added to the finished lookup, and the sessions are asked only for
            // queries that call for it.
            if (camp::tellsSignInCeiling(caller, query))
                camp::addSignInCeiling(outcome, caller.store, sessions.accountsPastCeiling(caller.newDbName));
            return outcome;
        },
        {Read});
    table["common/getMultipleAll"] = onCollections(camp::listRecordGroups, {Read});
    table["common/typeData"] = onCollections(camp::listFieldValues, {Read});
    table["common/insertOne"] = onCollections(camp::addRecord, {Insert});
    // Carries both Update and Delete, as no separate delete endpoint is registered here.
    table["common/updateOne"] = onCollections(camp::changeRecord, {Update, Delete}, "PUT");
}

} // namespace curavel::http
