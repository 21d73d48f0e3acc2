#include "camp/record_operations.h"

#include "auth/sessions.h"
#include "camp/access_table.h"
#include "camp/cabin_accounts.h"
#include "camp/printed_correction.h"
#include "camp/record_rules.h"
#include "camp/request_fields.h"
#include "camp/window_lists.h"
#include "errors/refusal.h"
#include "query/query_document.h"

namespace curavel::camp {

namespace {

// The label the client puts in front of messages ("Patient Info" → "Patient Info Added Successfully").
std::string labelOf(const Json &body)
{
    // Without useMessage the word "Record" stands in, so an insert answers "Record Added
    // Successfully".
    const std::string useMessage = optionalText(body, "useMessage", 100);
    return useMessage.empty() ? "Record" : useMessage;
}

Json useDataOf(const Json &body)
{
    // A missing useData becomes null here and is refused like any other value that is not an
    // object.
    Json useData = body.value("useData", Json());
    if (!useData.is_object())
        notAcceptable("useData Must Be An Object");
    return useData;
}

// The window ("100", "200", "300") a print batch read is bounded to: its filter is {"printWindow": w}
// or a top-level $and with that member. "" for any other read.
std::string_view windowOfRead(const RecordQuery &query)
{
    if (query.model != "PrintBatch")
        return {};
    const Json where = query.document.value("useWhere", Json());
    auto named = [](const Json &member) {
        return windowCode(member.is_object() && member.size() == 1 ? member.value("printWindow", Json()) : Json());
    };
    if (const std::string_view window = named(where); !window.empty())
        return window;
    const Json members = where.is_object() && where.size() == 1 ? where.value("$and", Json()) : Json();
    if (members.is_array())
        for (const Json &member : members)
            if (const std::string_view window = named(member); !window.empty())
                return window;
    return {};
}

// What a read asks of the access table: the query as it is where the caller's level allows that,
// else, for a staff read, the cabin accounts only.
AccessRequest readAccess(const tenancy::Caller &caller, const RecordQuery &query)
{
    const bool staff = query.model == "AdminStaff";
    AccessRequest request{.subject = query.model,
                          .action = Action::Read,
                          .variant = windowOfRead(query),
                          .ownRecord =
                              staff && query.document.value("useWhere", Json()) == Json{{"_id", caller.staffId}}};
    if (staff && !isAllowed(caller.level, request))
        request.cabinAccountsOnly = true;
    return request;
}

// The query document as the caller may run it: narrowed to the cabin accounts where only they are
// readable.
Json readableDocument(const tenancy::Caller &caller, const RecordQuery &query)
{
    return readAccess(caller, query).cabinAccountsOnly ? cabinAccountsOnly(caller.store, query.document)
                                                       : query.document;
}

// Patients come in two forms with their own rules: new ones and old ones (folder cases and the old
// register).
std::string_view formOfNew(const std::string &model, const Json &useData)
{
    if (model != "Patient")
        return {};
    // The value is compared as JSON, so a missing or non-text patientType does not throw; it
    // counts as "NEW".
    return useData.value("patientType", Json()) == "OLD" ? "OLD" : "NEW";
}

// Takes the form from the stored patient, not from the change, so a body carrying patientType
// "NEW" cannot pick the rules that apply to an old patient. An id that finds nothing counts as
// "NEW".
std::string_view formOfStored(store::CampStore &store, const std::string &model, const std::string &id)
{
    if (model != "Patient")
        return {};
    const auto stored = store.findRaw("Patient", {{"_id", id}});
    return stored && stored->value("patientType", "") == "OLD" ? "OLD" : "NEW";
}

AccessRequest changeAccess(const tenancy::Caller &caller, const RecordChange &change)
{
    return {.subject = change.model,
            .action = change.isDelete ? Action::Delete : Action::Update,
            .variant = formOfStored(caller.store, change.model, change.id),
            .useData = &change.useData};
}

bool setsPassword(const Json &useData)
{
    // An empty or non-text staffPassword does not count as a new password, so it ends no logins.
    const Json password = useData.value("staffPassword", Json());
    return password.is_string() && !password.get<std::string>().empty();
}

} // namespace

RecordQuery RecordQuery::parse(const Json &body)
{
    return {std::string(query::modelOf(body).name), body, labelOf(body)};
}

std::vector<AccessRequest> RecordQuery::access(const tenancy::Caller &caller) const
{
    return {readAccess(caller, *this)};
}

RecordQueries RecordQueries::parse(const Json &body)
{
    const Json subQueries = body.value("useData", Json());
    if (!subQueries.is_array())
        notAcceptable("useData Must Be A List Of Queries");
    RecordQueries parsed;
    // An entry that is not an object is parsed as an empty one, so it meets the same checks as a
    // query with no keys.
    for (const Json &document : subQueries)
        parsed.queries.push_back(RecordQuery::parse(document.is_object() ? document : Json::object()));
    return parsed;
}

std::vector<AccessRequest> RecordQueries::access(const tenancy::Caller &caller) const
{
    std::vector<AccessRequest> reads;
    for (const RecordQuery &query : queries)
        reads.push_back(query.access(caller).front());
    return reads;
}

NewRecord NewRecord::parse(const Json &body)
{
    return {requiredText(body, "useModel", 40), useDataOf(body), labelOf(body)};
}

std::vector<AccessRequest> NewRecord::access(const tenancy::Caller &) const
{
    return {{.subject = model, .action = Action::Insert, .variant = formOfNew(model, useData), .useData = &useData}};
}

RecordChange RecordChange::parse(const Json &body)
{
    // The id is required text, so it is never empty. That matters because checkRecordRules takes
    // an empty id to mean an insert.
    RecordChange change{requiredText(body, "useModel", 40), requiredText(body, "useUpdateWhere", 64), useDataOf(body)};
    // A missing isDelete means false, but null or the text "true" is refused, not guessed at.
    const Json isDelete = body.value("isDelete", Json(false));
    if (!isDelete.is_boolean())
        notAcceptable("isDelete Must Be true Or false");
    change.isDelete = isDelete.get<bool>();
    change.label = labelOf(body);
    return change;
}

std::vector<AccessRequest> RecordChange::access(const tenancy::Caller &caller) const
{
    return {changeAccess(caller, *this)};
}

Outcome listRecords(const tenancy::Caller &caller, const RecordQuery &query)
{
    return {nullptr, query.label, caller.store.getAllText(readableDocument(caller, query))};
}

Outcome findRecord(const tenancy::Caller &caller, const RecordQuery &query)
{
    return {caller.store.getOne(readableDocument(caller, query)), query.label};
}

Outcome listRecordGroups(const tenancy::Caller &caller, const RecordQueries &queries)
{
    Json documents = Json::array();
    for (const RecordQuery &query : queries.queries)
        documents.push_back(readableDocument(caller, query));
    return {caller.store.getMultipleAll(documents), "Data"};
}

Outcome listFieldValues(const tenancy::Caller &caller, const RecordQuery &query)
{
    return {caller.store.typeData(readableDocument(caller, query)), query.label};
}

Outcome addRecord(const tenancy::Caller &caller, const NewRecord &record)
{
    const auto add = [&] {
        checkRecordRules(caller, record.model, "", record.useData, false);
        caller.store.insertOne(record.model, record.useData);
    };
    // Rules that read other records must hold in the state the insert is made in; otherwise the
    // insert's own transaction is all there is, and the writers behind it wait for nothing more.
    if (rulesReadRecords(record.model))
        caller.store.transaction(add);
    else
        add();
    return {nullptr, record.label + " Added Successfully"};
}

Outcome changeRecord(const tenancy::Caller &caller, const RecordChange &change)
{
    store::CampStore &store = caller.store;
    std::string queued;
    store.transaction([&] {
        // Checked again where no reset can turn the patient into an old one since the door.
        requireAccess(caller, changeAccess(caller, change));
        checkRecordRules(caller, change.model, change.id, change.useData, change.isDelete);
        queued = requeuingACorrectedSlip(caller, change.model, change.id, [&] {
            keepingAnAdministrator(caller, change.model,
                                   [&] { store.updateOne(change.model, change.id, change.useData, change.isDelete); });
        });
        if (change.model == "AdminStaff" && (change.isDelete || setsPassword(change.useData)))
            auth::Sessions::endSessions(store, change.id, change.id == caller.staffId ? caller.sessionId : "");
    });
    return {nullptr, change.label + (change.isDelete ? " Deleted Successfully" : " Updated Successfully") + queued};
}

} // namespace curavel::camp
