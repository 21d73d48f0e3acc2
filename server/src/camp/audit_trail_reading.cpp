#include "camp/audit_trail_reading.h"

#include "camp/request_fields.h"
#include "errors/refusal.h"
#include "store/timestamps.h"

namespace curavel::camp {

std::string auditSince(const std::string &text)
{
    if (text.empty() || store::isIsoTimestamp(text))
        return text;
    if (const auto day = store::dayToTimestamp(text))
        return *day;
    notAcceptable("since must be a day as yyyy-MM-dd, not " + quotedInput(text));
}

AuditTrailRequest AuditTrailRequest::parse(const Json &body)
{
    AuditTrailRequest request;
    request.query.since = auditSince(optionalText(body, "since", 40));
    request.query.recordId = optionalText(body, "recordId", 64);
    request.query.newestFirst = true;
    query::QueryLimits limits;
    request.paging = query::parsePaging(body, limits);
    if (request.paging.size <= 0 || request.paging.size > limits.defaultPageSize)
        request.paging = {request.paging.page, limits.defaultPageSize};
    request.verify = body.value("verify", false) == true;
    return request;
}

Outcome auditTrail(const tenancy::Caller &caller, const AuditTrailRequest &request)
{
    audit::Query query = request.query;
    // One more than the page tells whether another page follows.
    query.limit = request.paging.size + 1;
    query.offset = request.paging.offset();
    const auto entries = caller.store.auditEntries(query);
    Json data = Json::object();
    data["docs"] = Json::array();
    for (std::size_t i = 0; i < entries.size() && std::int64_t(i) < request.paging.size; ++i)
        data["docs"].push_back(audit::toJson(entries[i]));
    const bool more = std::int64_t(entries.size()) > request.paging.size;
    data["hasNextPage"] = more;
    if (more)
        data["nextPage"] = request.paging.page + 1;
    if (request.verify) {
        const audit::Check check = caller.store.verifyAudit();
        data["chain"] = {{"entries", check.entries}, {"intact", !check.problem}};
        if (check.problem)
            data["chain"]["problem"] = *check.problem;
    }
    return {std::move(data), "Audit Trail"};
}

} // namespace curavel::camp
