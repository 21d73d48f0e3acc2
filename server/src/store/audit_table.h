#pragma once

#include "audit/audit_entry.h"
#include "store/database.h"

#include <vector>

namespace curavel::store {

// The audit trail of a camp: the AuditTrail table, which the engine's guards keep append-only.

// Creates the table and its guards (a migration step).
void createAuditTrail(Connection &connection);

// Appends `entry` (its seq, time and hash are filled here) inside the connection's open write
// transaction, so that it stands or falls with the change it records.
void appendAuditEntry(Connection &connection, audit::Entry entry);

std::vector<audit::Entry> readAuditEntries(Connection &connection, const audit::Query &query);

// Recomputes the chain from the first entry: an altered entry, a gap in the numbering or missing
// last entries are reported.
audit::Check verifyAuditChain(Connection &connection);

} // namespace curavel::store
