#include "http/generic_endpoints.h"

#include "camp/record_operations.h"

namespace curavel::http {

void addGenericEndpoints(EndpointTable &table)
{
    using enum camp::Action;
    table["common/getAll"] = onCollections(camp::listRecords, {Read});
    table["common/getOne"] = onCollections(camp::findRecord, {Read});
    table["common/getMultipleAll"] = onCollections(camp::listRecordGroups, {Read});
    table["common/typeData"] = onCollections(camp::listFieldValues, {Read});
    table["common/insertOne"] = onCollections(camp::addRecord, {Insert});
    table["common/updateOne"] = onCollections(camp::changeRecord, {Update, Delete}, "PUT");
}

} // namespace curavel::http
