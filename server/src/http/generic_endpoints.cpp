/*
 * Registers the generic record operations, each behind a login through operation().
 */
#include "http/generic_endpoints.h"

#include "camp/record_operations.h"

namespace curavel::http {

void addGenericEndpoints(EndpointTable &table)
{
    table["common/getAll"] = operation(camp::listRecords);
    table["common/getOne"] = operation(camp::findRecord);
    table["common/getMultipleAll"] = operation(camp::listRecordGroups);
    table["common/typeData"] = operation(camp::listFieldValues);
    table["common/insertOne"] = operation(camp::addRecord);
    // The one PUT in this group: a POST to it is answered with 405 by runEndpoint.
    table["common/updateOne"] = operation(camp::changeRecord, "PUT");
}

} // namespace curavel::http
