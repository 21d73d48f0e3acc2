#pragma once

#include "audit/audit_entry.h"
#include "camp/outcome.h"
#include "query/query_document.h"
#include "tenancy/caller.h"

#include <string>

namespace curavel::camp {

// custom/getAuditTrail, for Administrators only: {"since": "yyyy-MM-dd" (optional), "recordId"
// (optional), "useLimit", "usePage", "verify": bool (optional)}.
struct AuditTrailRequest
{
    audit::Query query;
    query::Paging paging;
    bool verify = false;

    static AuditTrailRequest parse(const Json &body);
};

// A page of the camp's audit entries, newest first: {"docs": [...], "hasNextPage": bool, "nextPage"
// (when true)}, and with `verify` the state of the whole chain: "chain": {"entries", "intact",
// "problem" (when broken)}.
Outcome auditTrail(const tenancy::Caller &caller, const AuditTrailRequest &request);

// "yyyy-MM-dd" or an ISO time, as the first moment an audit query reads; "" stays "". Anything else
// is refused (406).
std::string auditSince(const std::string &text);

} // namespace curavel::camp
