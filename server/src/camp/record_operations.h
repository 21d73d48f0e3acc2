#pragma once

#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>
#include <vector>

namespace curavel::camp {

// The camp's generic data interface: reads by query document and single-record writes, each
// allowed by the access table for the caller's level.

// A query document of common/getAll, getOne or typeData, with its collection.
struct RecordQuery
{
    std::string model;
    Json document;
    std::string label; // useMessage

    static RecordQuery parse(const Json &body);
};

// The sub-queries of common/getMultipleAll.
struct RecordQueries
{
    std::vector<RecordQuery> queries;

    static RecordQueries parse(const Json &body);
};

// common/insertOne: useModel and useData (the rest of the list document is not needed).
struct NewRecord
{
    std::string model;
    Json useData;
    std::string label;

    static NewRecord parse(const Json &body);
};

// common/updateOne: the one record `id` of `model` (never the list's useWhere), changed by useData or
// soft deleted.
struct RecordChange
{
    std::string model;
    std::string id;
    Json useData;
    bool isDelete = false;
    std::string label;

    static RecordChange parse(const Json &body);
};

Outcome listRecords(const tenancy::Caller &caller, const RecordQuery &query);
Outcome findRecord(const tenancy::Caller &caller, const RecordQuery &query);
Outcome listRecordGroups(const tenancy::Caller &caller, const RecordQueries &queries);
Outcome listFieldValues(const tenancy::Caller &caller, const RecordQuery &query);
Outcome addRecord(const tenancy::Caller &caller, const NewRecord &record);
// A deleted account, or one given a new password, loses its other logins at once; a member changing
// their own password stays logged in with this login.
Outcome changeRecord(const tenancy::Caller &caller, const RecordChange &change);

} // namespace curavel::camp
