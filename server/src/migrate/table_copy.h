#pragma once

#include "store/database.h"

#include <cstdint>
#include <map>
#include <string>

namespace curavel::migrate {

// Rows per table of one camp: each collection's table and the audit trail.
using RowCounts = std::map<std::string, std::int64_t>;

// Copies every row of every table of a camp from `from` into the empty tables of `to` (migrated to
// the same layout), each column as it is stored: ids, seq, timestamps, JSON texts, audit entries
// with their hashes. Runs inside a write transaction the caller holds on `to`; leaves the target's
// numbering and search index as if its own writes had added the rows. Returns the rows copied.
RowCounts copyTables(store::Connection &from, store::Connection &to);

// The rows per table that `connection` holds now.
RowCounts countRows(store::Connection &connection);

// The highest audit entry number given in the camp.
std::int64_t lastAuditNumber(store::Connection &connection);

} // namespace curavel::migrate
