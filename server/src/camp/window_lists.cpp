/*
 * Answers a pharmacy window's or the videography desk's request for its patients. Parsing works
 * out from the screen's filter which list is meant; windowList then joins that filter with the
 * server's own queue condition under $and, so the filter can narrow the queue but not widen it.
 */
#include "camp/window_lists.h"

#include "camp/request_fields.h"
#include "errors/refusal.h"

namespace curavel::camp {

namespace {

const char *const kVideography = "videography";

// The list a screen's filter names, from the members of its top-level $and.
std::string listNamed(const Json &where)
{
    const Json members = where.is_object() ? where.value("$and", Json()) : Json();
    if (members.is_array())
        for (const Json &member : members) {
            // A member with a second key names no list, so {"rxWindow": 100, "status": 1} is
            // passed over. The first member that does name one decides.
            if (!member.is_object() || member.size() != 1)
                continue;
            const Json window = member.value("rxWindow", Json());
            if (window == 100 || window == 200 || window == 300)
                return std::to_string(window.get<int>());
            if (member.value("isVideoGraphyRequired", Json()) == true)
                return kVideography;
        }
    notAcceptable("The List Must Name A Window (rxWindow 100, 200 Or 300) Or Videography");
}

// The server's own rule of who waits in a list.
Json queueOf(const std::string &list)
{
    if (list == kVideography)
        return {{"$and", {{{"isVideoGraphyRequired", true}}, {{"status", 1}}}}};
    return windowQueue(list);
}

} // namespace

std::string_view windowCode(const Json &value)
{
    // Compares with text, so the JSON number 100 gives an empty result; the filter of a list, in
    // contrast, carries its window as a number.
    for (std::string_view code : {"100", "200", "300"})
        if (value == code)
            return code;
    return {};
}

Json windowQueue(const std::string &window)
{
    return {{"$and",
             {{{"rxWindow", std::stoi(window)}},
              {{"status", 1}},
              {{"isVideoGraphyRequired", {{"$ne", true}}}},
              {{"isPrinted", {{"$ne", true}}}}}}};
}

WindowListQuery WindowListQuery::parse(const Json &body) { return {listNamed(body.value("useWhere", Json())), body}; }

Outcome windowList(const tenancy::Caller &caller, const WindowListQuery &query)
{
    Json document = query.document;
    document["useModel"] = "Patient";
    // Reading a key of the const document requires that it exists; parse ensures it, because a
    // body without useWhere names no list and is refused.
    document["useWhere"] = {{"$and", {query.document["useWhere"], queueOf(query.list)}}};
    const std::string label = optionalText(query.document, "useMessage", 100);
    return {caller.store.getAllJoined(document, {"currentPrescription", "Prescription", "patientPrescription"}),
            label.empty() ? "Patient Info" : label};
}

} // namespace curavel::camp
