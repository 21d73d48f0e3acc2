#include "camp/duplicate_patients.h"

#include "camp/request_fields.h"
#include "schema/name_key.h"

namespace curavel::camp {

namespace {

constexpr std::size_t kShown = 20;
// Matches read, newest first, to find the shown ones among: deleted patients are the few the
// status filter leaves out.
constexpr long long kRead = 200;

// The key as the store keeps it: null for an empty one.
Json storedKey(const std::string &text)
{
    const std::string key = schema::matchKey(text);
    return key.empty() ? Json() : Json(key);
}

Json shown(const Json &patient, const Json &matchedBy)
{
    Json row = Json::object();
    for (const char *key : {"_id", "patientName", "favourOf", "favourName", "contactNo", "district",
                            "allocatedNoDisplay", "tokenNoDisplay", "patientType"})
        row[key] = patient.value(key, Json(""));
    row["matchedBy"] = matchedBy;
    return row;
}

} // namespace

DuplicateCheckRequest DuplicateCheckRequest::parse(const Json &body)
{
    return {optionalText(body, "patientName"), optionalText(body, "favourName"), optionalText(body, "contactNo"),
            optionalText(body, "patientId", 64)};
}

Outcome findDuplicatePatients(const tenancy::Caller &caller, const DuplicateCheckRequest &request)
{
    const Json name = storedKey(request.patientName);
    const Json relative = storedKey(request.favourName);
    const Json contact = storedKey(request.contactNo);
    Json rules = Json::array();
    if (!name.is_null())
        rules.push_back({{"$and", {{{"patientNameKey", name}}, {{"favourNameKey", relative}}}}});
    if (!contact.is_null())
        rules.push_back({{"contactNoKey", contact}});
    Json rows = Json::array();
    if (!rules.empty()) {
        // The status is tested here rather than in the query: SQLite would read every active
        // patient by the status index instead of the two key indexes.
        Json where = {{"$or", rules}};
        if (!request.patientId.empty())
            where = {{"$and", {where, {{"_id", {{"$ne", request.patientId}}}}}}};
        for (const Json &patient : caller.store.findAllRaw("Patient", where, nullptr, kRead)) {
            if (patient.value("status", 0) != 1)
                continue;
            Json matchedBy = Json::array();
            if (!name.is_null() && patient.value("patientNameKey", Json()) == name &&
                patient.value("favourNameKey", Json()) == relative)
                matchedBy.push_back("name");
            if (!contact.is_null() && patient.value("contactNoKey", Json()) == contact)
                matchedBy.push_back("contact");
            rows.push_back(shown(patient, matchedBy));
            if (rows.size() == kShown)
                break;
        }
    }
    return {rows, rows.empty() ? "No Possible Duplicate" : "Possible Duplicate"};
}

} // namespace curavel::camp
