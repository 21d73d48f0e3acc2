#pragma once

#include "camp/access_table.h"
#include "camp/outcome.h"
#include "tenancy/caller.h"

#include <string>
#include <vector>

namespace curavel::camp {

// The camp's generic data interface: reads by query document and single-record writes. Each request
// tells what it asks of the access table (`access`), which the server checks before it runs.

// A query document of common/getAll, getOne or typeData, with its collection.
struct RecordQuery
{
    std::string model;
    Json document;
    std::string label; // useMessage

    static RecordQuery parse(const Json &body);
    std::vector<AccessRequest> access(const tenancy::Caller &caller) const;
};

// The sub-queries of common/getMultipleAll.
struct RecordQueries
{
    std::vector<RecordQuery> queries;

    static RecordQueries parse(const Json &body);
    std::vector<AccessRequest> access(const tenancy::Caller &caller) const;
};

// common/insertOne: useModel and useData (the rest of the list document is not needed).
struct NewRecord
{
    std::string model;
    Json useData;
    std::string label;

    static NewRecord parse(const Json &body);
    std::vector<AccessRequest> access(const tenancy::Caller &caller) const;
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
    // A patient's rules are those of the form he is stored in.
    std::vector<AccessRequest> access(const tenancy::Caller &caller) const;
};

Outcome listRecords(const tenancy::Caller &caller, const RecordQuery &query);
Outcome findRecord(const tenancy::Caller &caller, const RecordQuery &query);
Outcome listRecordGroups(const tenancy::Caller &caller, const RecordQueries &queries);
Outcome listFieldValues(const tenancy::Caller &caller, const RecordQuery &query);
Outcome addRecord(const tenancy::Caller &caller, const NewRecord &record);
// A deleted account, or one given a new password, loses its other logins at once; a member changing
// their own password stays logged in with this login. A printed prescription whose slip the change
// alters goes back into its window's queue (camp/printed_correction.h).
Outcome changeRecord(const tenancy::Caller &caller, const RecordChange &change);

} // namespace curavel::camp
