#pragma once

#include "audit/audit_entry.h"
#include "store/database.h"

#include <optional>
#include <vector>

namespace curavel::store {

// The audit trail of a camp: the AuditTrail table, which the engine's guards keep append-only.

// Creates the table and its guards (a migration step).
void createAuditTrail(Connection &connection);

// Appends `entry` (its seq, time and hash are filled here) inside the connection's open write
// transaction, so that it stands or falls with the change it records.
void appendAuditEntry(Connection &connection, audit::Entry entry);

std::vector<audit::Entry> readAuditEntries(Connection &connection, const audit::Query &query);

// The trail's last entry, none while it is empty.
std::optional<audit::Tail> lastAuditEntry(Connection &connection);

// Recomputes the chain from the first entry: an altered entry, a gap in the numbering or missing
// last entries are reported, and when `kept` (the tail kept apart) is given, a trail that ends
// before it or differs from it there.
audit::Check verifyAuditChain(Connection &connection, const std::optional<audit::Tail> &kept);

} // namespace curavel::store
